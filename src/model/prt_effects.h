#pragma once
// Colour effects of an object's or page's picture: a shift of hue, saturation and lightness,
// and a colour key that makes one colour (or the colours near it) transparent.

#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <memory>

class CPrtEffects : public CPropertyBase {
public:
  // State 0 for every owner.
  CPrtEffects(int ownerType = 0, int stateKind = 0);

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 colour key on, 2 key colour, 3 tolerance, 4 hue, 5 saturation and
  // 6 lightness shift.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  int IsEqual(const CPropertyBase* other) const override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;
  int ApplyChanges(const CPropertyBase* oldRecord, const CPropertyBase* newRecord) override;

  void CopyFrom(const CPrtEffects& other);
  bool IsDifferent(const CPrtEffects& other) const;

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
