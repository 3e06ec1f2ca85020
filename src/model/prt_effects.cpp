/*
 * Applies a picture's colour shift and then its colour key to a bitmap in place, scaling the
 * stored amounts to a 65535 range first.
 */
#include "model/prt_effects.h"

#include "graphics/color_effects.h"
#include "model/property_factory.h"

#include <algorithm>
#include <cstdint>

namespace {

// value * 65535 / divisor, truncated toward zero, in 64 bits and kept within int.
int Scale(int value, int divisor) {
  // For example, a hue shift of 50 with divisor 200 gives 16383, and -1 with divisor 100 gives
  // -655.
  const std::int64_t scaled = std::int64_t{value} * 65535 / divisor;
  return static_cast<int>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX));
}

} // namespace

CPrtEffects::CPrtEffects(int ownerType, int stateKind) : CFieldRecord(PropertyTypeEffects) {
  (void)ownerType;
  InitStateForKind(stateKind, PropertyStateOff);
}

void CPrtEffects::Apply(HBITMAP bitmap) const {
  if (!IsSet()) return;
  const int dH = Scale(hueShift, 200);
  const int dS = Scale(saturationShift, 100);
  const int dL = Scale(lightnessShift, 100);
  // Runs before the colour key, so keyColor is compared with the shifted colours. Lightness is
  // passed ahead of saturation.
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
