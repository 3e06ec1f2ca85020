#pragma once
// Direct access to the pixel memory of a bitmap, as every raster routine reads it.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

struct LxDibView {
  BYTE* bits = nullptr;
  LONG width = 0;
  LONG height = 0;
  LONG stride = 0;
  int bitsPerPixel = 0;

  BYTE* Row(LONG y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Reads the bitmap's geometry and memory; false when the query fails or the bitmap has no memory
// of its own (a device bitmap).
inline bool LxQueryDib(HBITMAP bitmap, LxDibView* view) {
  DIBSECTION ds;
  if (platform::GetDibSection(bitmap, &ds) != static_cast<int>(sizeof(DIBSECTION)) ||
      !ds.dsBm.bmBits)
    return false;
  view->bits = static_cast<BYTE*>(ds.dsBm.bmBits);
  view->width = ds.dsBm.bmWidth;
  view->height = ds.dsBm.bmHeight;
  view->stride = ds.dsBm.bmWidthBytes;
  view->bitsPerPixel = ds.dsBm.bmBitsPixel;
  return true;
}
