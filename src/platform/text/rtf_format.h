#pragma once
// What the RTF reader and writer share: the format properties the reader leaves on a
// QTextDocument for what Qt's formats do not hold (so the writer can put it back), the underline
// kinds and the character-set to code-page table. Platform code only.

#include <QTextFormat>

namespace platform::rtf {

// Properties on QTextCharFormat / QTextImageFormat.
enum Property : int {
  kCharset = QTextFormat::UserProperty + 0x5200, // int: the font's \fcharset
  kFontFamilyClass,                              // int: FontFamilyClass
  kFontPitch,                                    // int: the font's \fprq
  kUnderlineKind,                                // int: UnderlineKind
  kPictureKind,  // QString: the keyword of a picture's kind as read ("pngblip", "wmetafile8")
  kPictureData,  // QByteArray: the picture's stored bytes as read
  kPictureWidth, // int: its \picw
  kPictureHeight // int: its \pich
};

// \fnil, \froman, \fswiss, \fmodern, \fscript, \fdecor, \ftech, \fbidi.
enum FontFamilyClass : int {
  kFamilyNil,
  kFamilyRoman,
  kFamilySwiss,
  kFamilyModern,
  kFamilyScript,
  kFamilyDecor,
  kFamilyTech,
  kFamilyBidi
};

// The underline kinds RTF names (UnderlineKeyword gives the word of each).
enum UnderlineKind : int {
  kUnderlineNone,
  kUnderlineSingle,
  kUnderlineDotted,
  kUnderlineDash,
  kUnderlineDashDot,
  kUnderlineDashDotDot,
  kUnderlineDouble,
  kUnderlineThick,
  kUnderlineWords,
  kUnderlineWave,
  kUnderlineHeavyWave,
  kUnderlineDoubleWave,
  kUnderlineThickDotted,
  kUnderlineThickDash,
  kUnderlineLongDash,
  kUnderlineThickLongDash,
  kUnderlineThickDashDot,
  kUnderlineThickDashDotDot,
  kUnderlineKindCount
};

// The control word of an underline kind ("ul", "uldb", ...); "ulnone" for kUnderlineNone.
const char* UnderlineKeyword(int kind);
// Qt's nearest underline style for a kind.
QTextCharFormat::UnderlineStyle UnderlineStyleOf(int kind);

// Sizes are laid out at 96 dots per inch: 1440 twips per inch make a twip 1/15 pixel.
inline constexpr double kTwipsPerPixel = 15.0;

// Code page number that stands for the symbol character set: byte b is the character U+F000 + b.
inline constexpr unsigned kSymbolCodePage = 42;

// The code page of a font character set as Windows maps them; DEFAULT_CHARSET (1) and unknown
// sets give documentCodePage.
unsigned CodePageFromCharset(int charset, unsigned documentCodePage);

} // namespace platform::rtf
