#include "model/prt_font.h"

#include "model/prt_text.h"

#include <cstring>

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
  const long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

bool SameDouble(double a, double b) {
  return a == b || std::memcmp(&a, &b, sizeof(double)) == 0;
}

} // namespace

int CPrtFont::PointsToHeight(int points) {
  return -MulDiv(points, ScreenLogPixelsY(), 72);
}

CPrtFont::CPrtFont(int ownerType, int stateKind) : CPropertyBase(PropertyTypeFont) {
  int points = 12;
  int state = PropertyStateSet;
  switch (ownerType) {
  case 12: // outline text
    face = u"Comic Sans MS";
    bold = 1;
    points = 26;
    break;
  case 22: // edit box
    points = 10;
    state = PropertyStateOff;
    break;
  case 30: // push button
  case 31: // check box
  case 32: // radio button
    points = 10;
    break;
  case 41: // simple text
    points = 14;
    break;
  default:
    break;
  }
  height = PointsToHeight(points);
  InitStateForKind(stateKind, state);
}

std::unique_ptr<CPropertyBase> CPrtFont::Clone() const {
  auto copy = std::make_unique<CPrtFont>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtFont::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(2).WriteWString(face);
    record.SelectKey(5).WriteInt32(bold);
    record.SelectKey(6).WriteInt32(italic);
    record.SelectKey(7).WriteInt32(underline);
    record.SelectKey(8).WriteInt32(height);
    record.SelectKey(10).WriteColor(color);
    record.SelectKey(13).WriteDouble(spacing);
  } else {
    record.SelectKey(2).ReadWString(face);
    record.SelectKey(5).ReadInt32(bold);
    record.SelectKey(6).ReadInt32(italic);
    record.SelectKey(7).ReadInt32(underline);
    record.SelectKey(8).ReadInt32(height);
    record.SelectKey(10).ReadColor(color);
    record.SelectKey(13).ReadDouble(spacing);
  }
  return 1;
}

bool CPrtFont::IsDifferent(const CPrtFont& other) const {
  return IsStateDifferent(other) || face != other.face || bold != other.bold ||
         italic != other.italic || underline != other.underline || height != other.height ||
         color != other.color || !SameDouble(spacing, other.spacing);
}

int CPrtFont::IsEqual(const CPropertyBase* other) const {
  auto* font = dynamic_cast<const CPrtFont*>(other);
  return font && !IsDifferent(*font) ? 1 : 0;
}

void CPrtFont::CopyFrom(const CPrtFont& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(face, other.face, std::u16string());
  CopyField(bold, other.bold, PropertyUnsetMarker::kInt);
  CopyField(italic, other.italic, PropertyUnsetMarker::kInt);
  CopyField(underline, other.underline, PropertyUnsetMarker::kInt);
  CopyField(height, other.height, 0);
  CopyField(color, other.color, static_cast<COLORREF>(PropertyUnsetMarker::kInt));
  CopyDoubleField(spacing, other.spacing);
}

void CPrtFont::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtFont>(other);
}

void CPrtFont::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* font = dynamic_cast<CPrtFont*>(other);
  if (!font) return;
  MergeField(face, font->face, std::u16string());
  MergeField(bold, font->bold, PropertyUnsetMarker::kInt);
  MergeField(italic, font->italic, PropertyUnsetMarker::kInt);
  MergeField(underline, font->underline, PropertyUnsetMarker::kInt);
  MergeField(height, font->height, 0);
  MergeField(color, font->color, static_cast<COLORREF>(PropertyUnsetMarker::kInt));
  MergeDoubleField(spacing, font->spacing);
}

int CPrtFont::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtFont*>(oldRecord);
  auto* after = dynamic_cast<const CPrtFont*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(face, before->face, after->face, changed);
  ApplyField(bold, before->bold, after->bold, changed);
  ApplyField(italic, before->italic, after->italic, changed);
  ApplyField(underline, before->underline, after->underline, changed);
  ApplyField(height, before->height, after->height, changed);
  ApplyField(color, before->color, after->color, changed);
  if (SameDouble(spacing, before->spacing) && !SameDouble(after->spacing, before->spacing)) {
    spacing = after->spacing;
    changed = 1;
  }
  return changed;
}

CaptionFont CPrtFont::GetCaptionFont(const CPrtFont* record) {
  CaptionFont font;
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
