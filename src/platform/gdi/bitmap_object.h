#pragma once
// The object behind a bitmap handle. Used inside the platform layer only.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"

#include <memory>
#include <vector>

namespace platform {

class BitmapObject final : public GdiObject {
public:
  int Type() const override { return OBJ_BITMAP; }

  LONG width = 0;
  LONG height = 0;
  int bitsPerPixel = 0;
  LONG stride = 0;
  std::unique_ptr<BYTE[]> bits; // null for a device bitmap
  std::vector<RGBQUAD> colors;  // colour table of depths up to 8 bpp
  BITMAPINFOHEADER header;

  BYTE* Row(LONG y) const { return bits.get() + static_cast<std::ptrdiff_t>(y) * stride; }
};

inline BitmapObject* LookupBitmap(HBITMAP handle) {
  return LookupGdiObjectAs<BitmapObject>(handle, OBJ_BITMAP);
}

} // namespace platform
