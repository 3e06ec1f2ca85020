#pragma once
// The soft drop shadow of a drawn object (CPrtShadow) and of a caption (CPrtTextShadow): a
// colour, a direction, a blur, a distance and an opacity.

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <memory>

class CPrtShadow : public CFieldRecord<CPrtShadow, kDrawingRecordTraits> {
public:
  // A stored blur below 0 counts as 0 and one above this many tenths of the Gaussian sigma as
  // this, so that a damaged record cannot size a shadow beyond reason.
  static constexpr int kMaxBlur = 1000;

  // State 0, blur 30; text (5) blur 15; outline text (12) state 1, blur 20.
  CPrtShadow(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtShadow;
    v(1, &R::color, FieldColor{});
    v(2, &R::angle, FieldInt{});
    v(3, &R::blur, FieldInt{});
    v(4, &R::distance, FieldInt{PropertyUnsetMarker::kOffset});
    v(5, &R::opacity, FieldInt{});
  }

  // The blur in tenths of sigma as the painters use it: the stored blur within 0..kMaxBlur.
  int GetUsableBlur() const;
  // The margin the blur adds on every side: (LxGaussKernelSize(blur / 10) + 1) / 2.
  int GetBlurRadius() const;
  // The shadow's offset: (round(cos a * distance), -round(sin a * distance)).
  POINT GetOffset() const;
  // The rectangle, moved by the offset and grown by the blur radius when the record is in
  // state 1; unchanged otherwise.
  RECT GetShadowRect(const RECT& rect) const;
  // A new 32-bpp bitmap holding the shadow of the bitmap alone, grown by the blur radius on every
  // side (the caller owns it); null when the bitmap is null, the record is not in state 1 or the
  // bitmap cannot be made.
  [[nodiscard]] HBITMAP MakeShadowDib(HBITMAP bitmap) const;
  // The shadow of the bitmap and, with combine, the bitmap on top of it, in a new 32-bpp bitmap
  // covering both; the bitmap itself sits at the offset that the union moved it by. With combine
  // the bitmap is consumed (deleted) and the new one answered in its place.
  // Not in state 1, or no bitmap: the bitmap with combine, else null. When the new bitmap cannot
  // be made the caller's bitmap is answered untouched with combine, and null without.
  [[nodiscard]] HBITMAP Render(HBITMAP bitmap, int combine) const;

  COLORREF color = 0x373737;
  int angle = 315;
  int blur = 30;
  int distance = 2;
  int opacity = 75;
};

// A caption's shadow: a shadow record under type id 7 with blur 15 and distance 2, state 0.
class CPrtTextShadow : public CPrtShadow {
public:
  CPrtTextShadow(int ownerType = 0, int stateKind = 0);

  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
};

// Registers the shadow and text-shadow records with the property factory.
void RegisterShadowRecords();
