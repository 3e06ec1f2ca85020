/*
 * Turns formatting control words into changes to a group's character or paragraph state. Each
 * function switches on the kind of a looked-up keyword, changes the state in place and returns
 * true, or returns false with the state untouched when the kind is not its own. Lengths and sizes
 * are brought into range before they are stored.
 */
#include "platform/text/rtf_group_state_p.h"

#include <algorithm>

namespace platform::rtf {

namespace {

// Keeps a length within 126720 twips either way, which is 8448 pixels at 15 twips to the pixel.
// Negative values stay possible, as a hanging first line needs them.
int ClampTwips(int v) {
  return std::clamp(v, -31680 * 4, 31680 * 4);
}

} // namespace

bool ApplyCharacterWord(CharState& ch, const Keyword& keyword, bool hasParam, int param) {
  const bool on = !hasParam || param != 0; // toggles: no parameter or non-zero is on
  switch (keyword.kind) {
  case KeywordKind::Plain: {
    // The field must outlive the reset, or text after \plain inside a field result would no longer
    // belong to its field.
    const int field = ch.field;
    ch = CharState();
    ch.field = field;
    return true;
  }
  case KeywordKind::Font:
    ch.font = hasParam ? param : -1;
    return true;
  case KeywordKind::FontSize:
    // \fs0, a negative size or a bare \fs gives 24 half-points; \fs4000 is cut to 3276.
    ch.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
    return true;
  case KeywordKind::Toggle:
    switch (keyword.As<CharToggle>()) {
    case CharToggle::Bold:
      ch.bold = on;
      break;
    case CharToggle::Italic:
      ch.italic = on;
      break;
    case CharToggle::Strike:
      ch.strike = on;
      break;
    case CharToggle::Hidden:
      ch.hidden = on;
      break;
    }
    return true;
  case KeywordKind::Underline:
    ch.underline = on ? keyword.argument : kUnderlineNone;
    return true;
  case KeywordKind::ForeColor:
    ch.fore = std::max(param, 0);
    return true;
  case KeywordKind::BackColor:
    ch.back = std::max(param, 0);
    return true;
  case KeywordKind::Vertical:
    ch.vertical = keyword.argument;
    return true;
  default:
    return false;
  }
}

bool ApplyParagraphWord(ParaState& para, const Keyword& keyword, int param) {
  switch (keyword.kind) {
  case KeywordKind::ParagraphDefaults:
    para = ParaState();
    return true;
  case KeywordKind::Alignment:
    para.align = keyword.argument;
    return true;
  case KeywordKind::ParagraphLength: {
    const int twips = ClampTwips(param);
    switch (keyword.As<ParagraphLength>()) {
    case ParagraphLength::Left:
      para.left = twips;
      break;
    case ParagraphLength::Right:
      para.right = twips;
      break;
    case ParagraphLength::FirstLine:
      para.first = twips;
      break;
    case ParagraphLength::Before:
      para.before = twips;
      break;
    case ParagraphLength::After:
      para.after = twips;
      break;
    case ParagraphLength::Line:
      para.line = twips;
      break;
    }
    return true;
  }
  case KeywordKind::LineMultiple:
    para.lineMultiple = param != 0;
    return true;
  case KeywordKind::Direction:
    para.rtl = keyword.argument != 0;
    return true;
  case KeywordKind::TabKind:
    para.nextTabType = keyword.As<QTextOption::TabType>();
    return true;
  case KeywordKind::TabStop:
    if (para.tabs.size() < 64) para.tabs.push_back({ClampTwips(param), para.nextTabType});
    // A tab kind counts for one stop: \tqr\tx1440\tx2880 makes a right tab at 1440 and a left one
    // at 2880. The kind is used up even when 64 stops are already held and this one is dropped.
    para.nextTabType = QTextOption::LeftTab;
    return true;
  default:
    return false;
  }
}

} // namespace platform::rtf
