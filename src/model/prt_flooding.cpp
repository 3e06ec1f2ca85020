#include "model/prt_flooding.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/gradient.h"
#include "graphics/lx_dib.h"
#include "model/opacity.h"
#include "model/property_factory.h"

CPrtFlooding::CPrtFlooding(int ownerType, int stateKind) : CPropertyBase(PropertyTypeFlooding) {
  int state = PropertyStateSet;
  switch (ownerType) {
  case 2:
  case 5:
  case 45:
    state = PropertyStateOff;
    break;
  case 10:
    color1 = 0xF5F5F5;
    break;
  case 12:
    kind = 2;
    color1 = 0x0000FF;
    color2 = 0xFF0000;
    break;
  case 14:
    color1 = 0xFFFFFF;
    color2 = 0x808080;
    break;
  case 15:
    state = PropertyStateOff;
    color1 = 0xFFFFFF;
    color2 = 0x808080;
    break;
  case 38:
    color1 = 0xE7E7E7;
    break;
  default:
    break;
  }
  InitStateForKind(stateKind, state);
}

std::unique_ptr<CPropertyBase> CPrtFlooding::Clone() const {
  auto copy = std::make_unique<CPrtFlooding>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtFlooding::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(kind);
    record.SelectKey(2).WriteColor(color1);
    record.SelectKey(3).WriteColor(color2);
    record.SelectKey(4).WriteInt32(opacity);
    record.SelectKey(5).WriteInt32(midPoint);
    record.SelectKey(6).WriteInt32(centerX);
    record.SelectKey(7).WriteInt32(centerY);
    record.SelectKey(8).WriteInt32(angle);
    record.SelectKey(9).WriteInt32(size);
  } else {
    record.SelectKey(1).ReadInt32(kind);
    record.SelectKey(2).ReadColor(color1);
    record.SelectKey(3).ReadColor(color2);
    record.SelectKey(4).ReadInt32(opacity);
    record.SelectKey(5).ReadInt32(midPoint);
    record.SelectKey(6).ReadInt32(centerX);
    record.SelectKey(7).ReadInt32(centerY);
    record.SelectKey(8).ReadInt32(angle);
    record.SelectKey(9).ReadInt32(size);
  }
  return 1;
}

bool CPrtFlooding::IsDifferent(const CPrtFlooding& other) const {
  return IsStateDifferent(other) || kind != other.kind || opacity != other.opacity ||
         color1 != other.color1 || color2 != other.color2 || midPoint != other.midPoint ||
         centerX != other.centerX || centerY != other.centerY || angle != other.angle ||
         size != other.size;
}

int CPrtFlooding::IsEqual(const CPropertyBase* other) const {
  auto* fill = dynamic_cast<const CPrtFlooding*>(other);
  return fill && !IsDifferent(*fill) ? 1 : 0;
}

void CPrtFlooding::CopyFrom(const CPrtFlooding& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(kind, other.kind, PropertyUnsetMarker::kInt);
  CopyField(opacity, other.opacity, PropertyUnsetMarker::kInt);
  CopyField(color1, other.color1, PropertyUnsetMarker::kColor);
  CopyField(color2, other.color2, PropertyUnsetMarker::kColor);
  CopyField(midPoint, other.midPoint, PropertyUnsetMarker::kInt);
  CopyField(centerX, other.centerX, PropertyUnsetMarker::kOffset);
  CopyField(centerY, other.centerY, PropertyUnsetMarker::kOffset);
  CopyField(angle, other.angle, PropertyUnsetMarker::kInt);
  CopyField(size, other.size, PropertyUnsetMarker::kInt);
}

void CPrtFlooding::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtFlooding>(other);
}

void CPrtFlooding::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* fill = dynamic_cast<CPrtFlooding*>(other);
  if (!fill) return;
  MergeField(kind, fill->kind, PropertyUnsetMarker::kInt);
  MergeField(opacity, fill->opacity, PropertyUnsetMarker::kInt);
  MergeField(color1, fill->color1, PropertyUnsetMarker::kColor);
  MergeField(color2, fill->color2, PropertyUnsetMarker::kColor);
  MergeField(midPoint, fill->midPoint, PropertyUnsetMarker::kInt);
  MergeField(centerX, fill->centerX, PropertyUnsetMarker::kOffset);
  MergeField(centerY, fill->centerY, PropertyUnsetMarker::kOffset);
  MergeField(angle, fill->angle, PropertyUnsetMarker::kInt);
  MergeField(size, fill->size, PropertyUnsetMarker::kInt);
}

int CPrtFlooding::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtFlooding*>(oldRecord);
  auto* after = dynamic_cast<const CPrtFlooding*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(kind, before->kind, after->kind, changed);
  ApplyField(opacity, before->opacity, after->opacity, changed);
  ApplyField(color1, before->color1, after->color1, changed);
  ApplyField(color2, before->color2, after->color2, changed);
  ApplyField(midPoint, before->midPoint, after->midPoint, changed);
  ApplyField(centerX, before->centerX, after->centerX, changed);
  ApplyField(centerY, before->centerY, after->centerY, changed);
  ApplyField(angle, before->angle, after->angle, changed);
  ApplyField(size, before->size, after->size, changed);
  return changed;
}

void CPrtFlooding::Paint(HBITMAP target, const RECT* rect) const {
  if (!IsSet()) return;
  RECT r{};
  if (rect) {
    r = *rect;
  } else {
    LxGetBitmapBounds(&r, target);
  }
  // The scratch is one pixel larger on every side.
  const RECT s{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  const int w = s.right - s.left;
  const int h = s.bottom - s.top;
  CLxDib scratch(LxCreateDib24(nullptr, w, h));
  if (scratch.IsNull()) return;
  if (kind == kFloodingSolid) {
    const RECT whole{0, 0, w, h};
    LxFillRect(scratch, &whole, color1);
  } else {
    LxGradientFill(scratch, kind, color1, color2, midPoint, centerX, centerY, angle, size);
  }
  // Scratch pixel (1, 1) lands on (s.left, s.top), one pixel up and left of the rectangle.
  POINT point{s.left, s.top};
  const RECT source{1, 1, w - 1, h - 1};
  if (opacity >= 100) {
    LxCopyBitmapRect(target, &point, scratch, &source);
  } else {
    LxBlendBitmapRect(target, &point, scratch, &source, OpacityToAlpha(opacity));
  }
}

void RegisterFloodingRecords() {
  RegisterPropertyType(PropertyTypeFlooding, &MakePropertyRecord<CPrtFlooding>);
}

namespace {
[[maybe_unused]] const bool kFloodingRegistered = (RegisterFloodingRecords(), true);
}
