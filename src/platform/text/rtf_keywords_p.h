#pragma once
// The control words the RTF reader knows, each with its kind and an argument that gives the
// kind its meaning (the character a symbol word stands for, the alignment a paragraph word
// sets, ...). Each destination reads the kinds that mean something in it and ignores the rest;
// a word that is not in the table means nothing anywhere. \bin is no entry: the tokenizer takes
// its data.

#include <string_view>

namespace platform::rtf {

enum class KeywordKind : unsigned char {
  Destination, // argument: DestinationWord
  // Document.
  CharacterSet, // \ansi, \mac, \pc, \pca; argument: the code page they stand for
  CodePage,     // \ansicpg: the parameter is the code page
  DefaultFont,  // \deff
  DefaultTab,   // \deftab
  UnicodeSkip,  // \uc
  Unicode,      // \u
  // Character formatting.
  Plain,     // \plain
  Font,      // \f: the font of the text; in the font table, the entry that follows
  FontSize,  // \fs
  Toggle,    // argument: CharToggle
  Underline, // argument: UnderlineKind (rtf_format.h)
  ForeColor, // \cf
  BackColor, // \cb, \highlight, \chcbpat
  Vertical,  // argument: 0 on the line, 1 superscript, 2 subscript
  // Paragraph formatting.
  ParagraphDefaults, // \pard
  Alignment,         // argument: 0 left, 1 centre, 2 right, 3 justified
  ParagraphLength,   // argument: ParagraphLength; the parameter is in twips
  LineMultiple,      // \slmult
  Direction,         // argument: 1 right to left, 0 left to right
  TabKind,           // argument: the QTextOption::TabType of the next tab stop
  TabStop,           // \tx
  // Breaks and characters.
  Break,     // \par and the words that end a paragraph as it does
  Character, // argument: the character the word stands for
  // Font table.
  FontCharset,  // \fcharset
  FontCodePage, // \cpg
  FontPitch,    // \fprq
  FontFamily,   // argument: FontFamilyClass (rtf_format.h)
  // Colour table.
  ColorComponent, // argument: 0 red, 1 green, 2 blue
  // Pictures.
  PictureKind, // argument: EmbeddedPictureKind (imaging/embedded_picture.h)
  PictureSize  // argument: PictureSize
};

enum class DestinationWord : int {
  FontTable,
  ColorTable,
  Picture,
  Field,
  FieldInstruction,
  FieldResult,
  FontAltName,  // \fname and \falt, read when starred inside a font entry
  ShapePicture, // \shppict, whose picture is read (its \nonshppict twin is ignored)
  Ignored       // a destination whose content is not shown
};

enum class CharToggle : int { Bold, Italic, Strike, Hidden };

enum class ParagraphLength : int { Left, Right, FirstLine, Before, After, Line };

enum class PictureSize : int { Width, Height, GoalWidth, GoalHeight, ScaleX, ScaleY };

struct Keyword {
  std::string_view word;
  KeywordKind kind;
  int argument = 0;

  template <typename E> E As() const { return static_cast<E>(argument); }
};

// The entry of the word; null when the word is not one the reader knows.
const Keyword* FindKeyword(std::string_view word);

// The word of the entry with this kind and argument; empty when there is none. Words are
// NUL-terminated literals.
std::string_view KeywordOf(KeywordKind kind, int argument);

} // namespace platform::rtf
