/*
 * Copies the bitmap's whole pixel memory before drawing and, at the end of the object's scope,
 * writes back the rectangles outside the clip, so the bitmap must outlive the object.
 */
#include "platform/gdi/clip_keeper_p.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/qt_region.h"

#include <cstring>

namespace platform {

ClipKeeper::ClipKeeper(HDC dc) {
  const std::optional<QRegion> clip = DcClipRegion(dc);
  BitmapObject* bitmap = LookupBitmap(GetCurrentBitmap(dc));
  if (!clip || !bitmap || !bitmap->bits || bitmap->bitsPerPixel < 8) return;
  outside_ = QRegion(0, 0, bitmap->width, bitmap->height) - *clip;
  // A clip that covers the whole bitmap leaves nothing outside, so bitmap_ stays null and the
  // destructor does nothing.
  if (outside_.isEmpty()) return;
  bitmap_ = bitmap;
  const auto bytes = static_cast<std::size_t>(bitmap->stride) * static_cast<std::size_t>(bitmap->height);
  saved_.assign(bitmap->bits.get(), bitmap->bits.get() + bytes);
}

ClipKeeper::~ClipKeeper() {
  if (!bitmap_) return;
  const int pixel = bitmap_->bitsPerPixel / 8;
  for (const QRect& r : outside_) {
    const auto offset = static_cast<std::size_t>(r.left() * pixel);
    const auto length = static_cast<std::size_t>(r.width() * pixel);
    // QRect's bottom() is the last row inside, hence <=.
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap_->stride);
      std::memcpy(bitmap_->Row(y) + offset, saved_.data() + row + offset, length);
    }
  }
}

} // namespace platform
