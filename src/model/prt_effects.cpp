#include "model/prt_effects.h"

#include "graphics/color_effects.h"
#include "model/property_factory.h"

#include <algorithm>
#include <cstdint>

namespace {

// value * 65535 / divisor, truncated toward zero, in 64 bits and kept within int.
int Scale(int value, int divisor) {
  const std::int64_t scaled = std::int64_t{value} * 65535 / divisor;
  return static_cast<int>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX));
}

} // namespace

CPrtEffects::CPrtEffects(int ownerType, int stateKind) : CPropertyBase(PropertyTypeEffects) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtEffects::Clone() const {
  auto copy = std::make_unique<CPrtEffects>(0, 0);
  copy->CopyFrom(*this);
  return copy;
}

int CPrtEffects::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(colorKeyOn);
    record.SelectKey(2).WriteColor(keyColor);
    record.SelectKey(3).WriteInt32(tolerance);
    record.SelectKey(4).WriteInt32(hueShift);
    record.SelectKey(5).WriteInt32(saturationShift);
    record.SelectKey(6).WriteInt32(lightnessShift);
  } else {
    record.SelectKey(1).ReadInt32(colorKeyOn);
    record.SelectKey(2).ReadColor(keyColor);
    record.SelectKey(3).ReadInt32(tolerance);
    record.SelectKey(4).ReadInt32(hueShift);
    record.SelectKey(5).ReadInt32(saturationShift);
    record.SelectKey(6).ReadInt32(lightnessShift);
  }
  return 1;
}

bool CPrtEffects::IsDifferent(const CPrtEffects& other) const {
  return IsStateDifferent(other) || colorKeyOn != other.colorKeyOn || keyColor != other.keyColor ||
         tolerance != other.tolerance || hueShift != other.hueShift ||
         saturationShift != other.saturationShift || lightnessShift != other.lightnessShift;
}

int CPrtEffects::IsEqual(const CPropertyBase* other) const {
  auto* effects = dynamic_cast<const CPrtEffects*>(other);
  return effects && !IsDifferent(*effects) ? 1 : 0;
}

void CPrtEffects::CopyFrom(const CPrtEffects& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(colorKeyOn, other.colorKeyOn, PropertyUnsetMarker::kInt);
  CopyField(keyColor, other.keyColor, static_cast<COLORREF>(PropertyUnsetMarker::kInt));
  CopyField(tolerance, other.tolerance, PropertyUnsetMarker::kInt);
  CopyField(hueShift, other.hueShift, PropertyUnsetMarker::kEffectAmount);
  CopyField(saturationShift, other.saturationShift, PropertyUnsetMarker::kEffectAmount);
  CopyField(lightnessShift, other.lightnessShift, PropertyUnsetMarker::kEffectAmount);
}

void CPrtEffects::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtEffects>(other);
}

void CPrtEffects::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* effects = dynamic_cast<CPrtEffects*>(other);
  if (!effects) return;
  MergeField(colorKeyOn, effects->colorKeyOn, PropertyUnsetMarker::kInt);
  MergeField(keyColor, effects->keyColor, static_cast<COLORREF>(PropertyUnsetMarker::kInt));
  MergeField(tolerance, effects->tolerance, PropertyUnsetMarker::kInt);
  MergeField(hueShift, effects->hueShift, PropertyUnsetMarker::kEffectAmount);
  MergeField(saturationShift, effects->saturationShift, PropertyUnsetMarker::kEffectAmount);
  MergeField(lightnessShift, effects->lightnessShift, PropertyUnsetMarker::kEffectAmount);
}

int CPrtEffects::ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) {
  auto* before = dynamic_cast<const CPrtEffects*>(oldRecord);
  auto* after = dynamic_cast<const CPrtEffects*>(newRecord);
  if (!before || !after) return 0;
  int changed = 0;
  ApplyField(colorKeyOn, before->colorKeyOn, after->colorKeyOn, changed);
  ApplyField(keyColor, before->keyColor, after->keyColor, changed);
  ApplyField(tolerance, before->tolerance, after->tolerance, changed);
  ApplyField(hueShift, before->hueShift, after->hueShift, changed);
  ApplyField(saturationShift, before->saturationShift, after->saturationShift, changed);
  ApplyField(lightnessShift, before->lightnessShift, after->lightnessShift, changed);
  return changed;
}

void CPrtEffects::Apply(HBITMAP bitmap) const {
  if (!IsSet()) return;
  const int dH = Scale(hueShift, 200);
  const int dS = Scale(saturationShift, 100);
  const int dL = Scale(lightnessShift, 100);
  if (dH != 0 || dS != 0 || dL != 0) LxAdjustHls(bitmap, dH, dL, dS);
  if (colorKeyOn) {
    if (tolerance != 0) {
      LxClearAlphaNearColor(bitmap, keyColor, static_cast<BYTE>(tolerance & 0xFF));
    } else {
      LxClearAlphaForColor(bitmap, keyColor);
    }
  }
}

void RegisterEffectsRecords() {
  RegisterPropertyType(PropertyTypeEffects, &MakePropertyRecord<CPrtEffects>);
}

namespace {
[[maybe_unused]] const bool kEffectsRegistered = (RegisterEffectsRecords(), true);
}
