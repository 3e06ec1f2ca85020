#pragma once
// What each RTF group carries and hands on to the groups it opens: the character and paragraph
// formatting in force, the destination its text goes to and the \uc count; with the words that
// change the formatting.

#include "platform/text/rtf_format.h"
#include "platform/text/rtf_keywords_p.h"

#include <QTextOption>
#include <vector>

namespace platform::rtf {

inline constexpr int kDefaultHalfPoints = 24; // 12 points, as RTF defines it
inline constexpr int kMaxHalfPoints = 3276;   // 1638 points, the largest size Windows keeps

struct CharState {
  int font = -1; // -1: the default font (\deff)
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool hidden = false;
  int underline = kUnderlineNone;
  int fore = 0; // colour table index; 0 is the automatic colour
  int back = 0;
  int vertical = 0; // 1 superscript, 2 subscript
  int field = -1;   // the field whose result this text is
  friend bool operator==(const CharState&, const CharState&) = default;
};

struct TabStop {
  int twips = 0;
  QTextOption::TabType type = QTextOption::LeftTab;
};

struct ParaState {
  int align = 0; // 0 left, 1 centre, 2 right, 3 justify
  int left = 0, right = 0, first = 0, before = 0, after = 0;
  int line = 0;
  bool lineMultiple = false;
  bool rtl = false;
  QTextOption::TabType nextTabType = QTextOption::LeftTab;
  std::vector<TabStop> tabs;
};

// Where the text of a group goes.
enum class Dest : unsigned char {
  Text,
  FontTable,
  FontAltName,
  ColorTable,
  Picture,
  FieldInstruction,
  Skip
};

struct GroupState {
  CharState ch;
  ParaState para;
  Dest dest = Dest::Text;
  int uc = 1;
  int fontEntry = -1; // the font table entry being read
  int field = -1;     // the field this group belongs to
  bool starred = false;
};

// Applies a character formatting word (\b, \fs, \ul, \plain, ...); false when the word is none.
bool ApplyCharacterWord(CharState& ch, const Keyword& keyword, bool hasParam, int param);
// Applies a paragraph formatting word (\qc, \li, \tx, \pard, ...); false when the word is none.
bool ApplyParagraphWord(ParaState& para, const Keyword& keyword, int param);

} // namespace platform::rtf
