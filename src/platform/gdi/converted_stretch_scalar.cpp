// The plain form of the nearest-pixel stretch between formats: one pixel at a time.

#include "platform/gdi/converted_stretch_p.h"
#include "platform/gdi/nearest_stretch_p.h"
#include "platform/gdi/pixel_writer_p.h"

namespace platform {

void StretchNearestConvertedScalar(BitmapObject& d, const BitmapObject& s, const StretchArea& a) {
  const PixelWriter writer(d);
  ForEachNearestPixel(d, s, a, [&](BYTE* drow, std::int64_t x, const BYTE* srow, std::int64_t sx) {
    writer.Write(drow, static_cast<LONG>(x), Convert(ReadPixel(s, srow, static_cast<LONG>(sx)), s));
  });
}

} // namespace platform
