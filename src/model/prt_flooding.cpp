#include "model/prt_flooding.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/gradient.h"
#include "graphics/lx_dib.h"
#include "model/object_type_id.h"
#include "model/opacity.h"
#include "model/property_factory.h"

CPrtFlooding::CPrtFlooding(int ownerType, int stateKind) : CFieldRecord(PropertyTypeFlooding) {
  int state = PropertyStateSet;
  switch (ownerType) {
  case ObjectTypePolyline:
  case ObjectTypeText:
  case ObjectTypeCurve:
    state = PropertyStateOff;
    break;
  case ObjectTypeSubwindow:
    color1 = 0xF5F5F5;
    break;
  case ObjectTypeCoolText:
    kind = 2;
    color1 = 0x0000FF;
    color2 = 0xFF0000;
    break;
  case ObjectTypePage:
    color1 = 0xFFFFFF;
    color2 = 0x808080;
    break;
  case ObjectTypeImage:
    state = PropertyStateOff;
    color1 = 0xFFFFFF;
    color2 = 0x808080;
    break;
  case ObjectTypeCoolButton:
    color1 = 0xE7E7E7;
    break;
  default:
    break;
  }
  InitStateForKind(stateKind, state);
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
  if (w <= 0 || h <= 0) return;
  const int depth = LxGetBitsPerPixel(target);
  if (kind == kFloodingSolid && opacity >= 100 && (depth == 24 || depth == 32)) {
    // What the copy of a solid scratch leaves is the colour (opaque on 32 bpp) on the inclusive
    // block from one pixel up and left of the rectangle, cut to the target: filled directly.
    const RECT block{s.left, s.top, s.right - 2, s.bottom - 2};
    const COLORREF pixel = (color1 & 0xFFFFFFu) | (depth == 32 ? 0xFF000000u : 0u);
    LxFillRect(target, &block, pixel);
    return;
  }
  CLxDib scratch(LxCreateDib24(nullptr, w, h));
  if (scratch.IsNull()) return;
  if (kind == kFloodingSolid) {
    const RECT whole{0, 0, w, h};
    LxFillRect(scratch.GetHandle(), &whole, color1);
  } else {
    LxGradientFill(scratch.GetHandle(), kind, color1, color2, midPoint, centerX, centerY, angle, size);
  }
  // Scratch pixel (1, 1) lands on (s.left, s.top), one pixel up and left of the rectangle.
  POINT point{s.left, s.top};
  const RECT source{1, 1, w - 1, h - 1};
  if (opacity >= 100) {
    LxCopyBitmapRect(target, &point, scratch.GetHandle(), &source);
  } else {
    LxBlendBitmapRect(target, &point, scratch.GetHandle(), &source, OpacityToAlpha(opacity));
  }
}

void RegisterFloodingRecords() {
  RegisterPropertyType(PropertyTypeFlooding, &MakePropertyRecord<CPrtFlooding>);
}
