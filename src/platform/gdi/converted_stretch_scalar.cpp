// The plain form of the nearest-pixel stretch between formats: one pixel at a time.

#include "platform/gdi/converted_stretch_p.h"
#include "platform/gdi/pixel_writer_p.h"

namespace platform {

void StretchNearestConvertedScalar(BitmapObject& d, const BitmapObject& s, const StretchArea& a) {
  const PixelWriter writer(d);
  for (std::int64_t j = a.j0; j < a.j1; ++j) {
    const std::int64_t srcY = a.sy + ((2 * j + 1) * a.sh) / (2 * a.h);
    if (srcY < 0 || srcY >= s.height) continue;
    BYTE* drow = d.Row(static_cast<LONG>(a.y + j));
    const BYTE* srow = s.Row(static_cast<LONG>(srcY));
    for (std::int64_t i = a.i0; i < a.i1; ++i) {
      const std::int64_t srcX = a.sx + ((2 * i + 1) * a.sw) / (2 * a.w);
      if (srcX < 0 || srcX >= s.width) continue;
      writer.Write(drow, static_cast<LONG>(a.x + i),
                   Convert(ReadPixel(s, srow, static_cast<LONG>(srcX)), s));
    }
  }
}

} // namespace platform
