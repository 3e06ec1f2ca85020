/*
 * Checks that a Picture's buffers match its sizes and copies its colour into a new DIB section.
 * Both HasAlpha and CreateDibFromPicture rely on IsValid first.
 */
#include "platform/imaging/picture.h"

#include <cstring>

namespace platform {

// Larger buffers pass as well; only too few bytes fail.
bool Picture::IsValid() const {
  if (width <= 0 || height <= 0) return false;
  const LONG stride = Stride(width);
  return stride > 0 &&
         pixels.size() >= static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
}

bool Picture::HasAlpha() const {
  return IsValid() &&
         alpha.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

HBITMAP CreateDibFromPicture(const Picture& picture) {
  if (!picture.IsValid()) return nullptr;
  BITMAPINFOHEADER header;
  header.biWidth = picture.width;
  // A negative height makes the DIB top-down like the picture, so one memcpy covers all rows.
  header.biHeight = -picture.height;
  header.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &header, nullptr, &bits);
  if (!bitmap || !bits) return bitmap;
  std::memcpy(bits, picture.pixels.data(),
              static_cast<std::size_t>(Picture::Stride(picture.width)) * picture.height);
  return bitmap;
}

} // namespace platform
