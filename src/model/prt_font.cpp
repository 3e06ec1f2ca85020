/*
 * Sets a caption font's defaults by owner type and converts the record into the CaptionFont used
 * for drawing. Sizes are chosen in points and stored as negative pixel heights for the screen's
 * resolution.
 */
#include "model/prt_font.h"

#include "model/object_type_id.h"
#include "model/prt_text.h"

namespace {

// Font heights are measured on a screen of this resolution.
int ScreenLogPixelsY() {
  return CPrtTextRTF::GetScreenLogPixelsY();
}

// a * b / c rounded half away from zero, in 64 bits.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long half = (c < 0 ? -c : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  // Adding half the divisor before dividing rounds to nearest: 10 points at 96 dpi is (960 + 36) /
  // 72 = 13, so PointsToHeight gives -13.
  const long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

int CPrtFont::PointsToHeight(int points) {
  return -MulDiv(points, ScreenLogPixelsY(), 72);
}

CPrtFont::CPrtFont(int ownerType, int stateKind) : CFieldRecord(PropertyTypeFont) {
  int points = 12;
  int state = PropertyStateSet;
  switch (ownerType) {
  case ObjectTypeCoolText:
    face = u"Comic Sans MS";
    bold = 1;
    points = 26;
    break;
  case ObjectTypeEditCtrl:
    points = 10;
    state = PropertyStateOff;
    break;
  case ObjectTypeButtonCtrl:
  case ObjectTypeCheckCtrl:
  case ObjectTypeRadioCtrl:
    points = 10;
    break;
  case ObjectTypeSimpleText:
    points = 14;
    break;
  default:
    break;
  }
  // Converted once after the switch, so each case only has to pick a point size.
  height = PointsToHeight(points);
  InitStateForKind(stateKind, state);
}

CaptionFont CPrtFont::GetCaptionFont(const CPrtFont* record) {
  CaptionFont font;
  // A record in the inherit state also gets this fallback, at 10 points rather than the
  // constructor's usual 12.
  if (!record || !record->IsSet()) {
    font.height = PointsToHeight(10);
    return font;
  }
  font.face = record->face;
  font.height = record->height;
  font.weight = record->bold ? 700 : 400;
  font.italic = record->italic != 0;
  font.underline = record->underline != 0;
  return font;
}
