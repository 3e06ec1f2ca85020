#pragma once
// The object behind a bitmap handle. Used inside the platform layer only.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// Pixel memory of the bitmaps, zeroed. Large blocks given back are kept for a while and handed
// out again for bitmaps of the same size (zeroed anew), so that work bitmaps made and deleted
// for every page do not fault in fresh memory each time. Null when the memory cannot be had.
BYTE* AcquirePixelMemory(std::size_t size);
void ReleasePixelMemory(BYTE* memory, std::size_t size);

struct PixelMemoryDeleter {
  std::size_t size = 0;
  void operator()(BYTE* memory) const { ReleasePixelMemory(memory, size); }
};
using PixelMemory = std::unique_ptr<BYTE[], PixelMemoryDeleter>;

class BitmapObject final : public GdiObject {
public:
  int Type() const override { return OBJ_BITMAP; }

  LONG width = 0;
  LONG height = 0;
  int bitsPerPixel = 0;
  LONG stride = 0;
  PixelMemory bits;            // null for a device bitmap
  std::vector<RGBQUAD> colors; // colour table of depths up to 8 bpp
  BITMAPINFOHEADER header;

  BYTE* Row(LONG y) const { return bits.get() + static_cast<std::ptrdiff_t>(y) * stride; }
};

inline BitmapObject* LookupBitmap(HBITMAP handle) {
  return LookupGdiObjectAs<BitmapObject>(handle, OBJ_BITMAP);
}

} // namespace platform
