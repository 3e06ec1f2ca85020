#pragma once
// Bitmaps as QImage, for platform code where Qt draws into our pixel memory.

#include "platform/gdi/bitmap.h"

#include <QImage>

namespace platform {

// A QImage over the bitmap's own memory (no copy): 32 bpp as ARGB32 (straight alpha), 24 bpp as
// BGR888, 16 bpp as RGB555, 8 bpp as Grayscale8 with the grey table or Indexed8 with another,
// 1 bpp as Mono. A null QImage for 4 bpp, a device bitmap or a handle that is not a bitmap. The
// image must not outlive the bitmap.
QImage WrapDibAsQImage(HBITMAP bitmap);

} // namespace platform
