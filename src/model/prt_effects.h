#pragma once
// Colour effects of an object's or page's picture: a shift of hue, saturation and lightness,
// and a colour key that makes one colour (or the colours near it) transparent.

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <memory>

class CPrtEffects : public CFieldRecord<CPrtEffects, kDrawingRecordTraits> {
public:
  // State 0 for every owner.
  CPrtEffects(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtEffects;
    v(1, &R::colorKeyOn, FieldInt{});
    v(2, &R::keyColor, FieldColor{});
    v(3, &R::tolerance, FieldInt{});
    v(4, &R::hueShift, FieldInt{PropertyUnsetMarker::kEffectAmount});
    v(5, &R::saturationShift, FieldInt{PropertyUnsetMarker::kEffectAmount});
    v(6, &R::lightnessShift, FieldInt{PropertyUnsetMarker::kEffectAmount});
  }

  // In state 1: shifts the colours of the bitmap (24 or 32 bpp) in place (200 hue units are a
  // full turn, saturation and lightness in percent of the full scale), then clears the alpha of
  // the key colour (exactly, or within the tolerance's low byte), which needs 32 bpp.
  void Apply(HBITMAP bitmap) const;

  int colorKeyOn = 0;
  COLORREF keyColor = 0xFFFFFF;
  int tolerance = 2;
  int hueShift = 0;
  int saturationShift = 0;
  int lightnessShift = 0;
};

// Registers the effects record with the property factory.
void RegisterEffectsRecords();
