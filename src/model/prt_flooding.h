#pragma once
// The fill of an object or page: a solid colour or a two-colour gradient, at an opacity.

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

#include <memory>

// Fill kinds: 6 solid colour 1; 1 radial, 2 linear, 3 angular, 4 square mesh, 5 rectangle mesh.
inline constexpr int kFloodingSolid = 6;

class CPrtFlooding : public CFieldRecord<CPrtFlooding, kDrawingRecordTraits> {
public:
  // Defaults by owner: polyline, text and curve (2, 5, 45) off; sub-window (10) 0xF5F5F5;
  // outline text (12) a linear red-to-blue gradient; page (14) white; picture (15) off, white;
  // shaped button (38) 0xE7E7E7; any other 0xCDB398.
  CPrtFlooding(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtFlooding;
    v(1, &R::kind, FieldInt{});
    v(2, &R::color1, FieldColor{});
    v(3, &R::color2, FieldColor{});
    v(4, &R::opacity, FieldInt{});
    v(5, &R::midPoint, FieldInt{});
    v(6, &R::centerX, FieldInt{PropertyUnsetMarker::kOffset});
    v(7, &R::centerY, FieldInt{PropertyUnsetMarker::kOffset});
    v(8, &R::angle, FieldInt{});
    v(9, &R::size, FieldInt{});
  }

  // Paints the fill into the rectangle of the target (null: the whole target), when the record
  // is in state 1. The fill is made on a scratch bitmap one pixel larger on every side and copied
  // from its pixel (1, 1) to the rectangle's corner moved one pixel up and left, so the painted
  // block runs from (left - 1, top - 1) to (right - 1, bottom - 1); the target clips it.
  void Paint(HBITMAP target, const RECT* rect) const;

  int kind = kFloodingSolid;
  int opacity = 100;
  COLORREF color1 = 0xCDB398;
  COLORREF color2 = 0xE0FFFF;
  int midPoint = 50;
  int centerX = 0;
  int centerY = 0;
  int angle = 0;
  int size = 0;
};

// Registers the fill record with the property factory.
void RegisterFloodingRecords();
