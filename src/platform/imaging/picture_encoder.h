#pragma once
// Pictures written from bitmaps: a 24- or 32-bit bitmap (with its alpha channel) encoded in a
// picture format.

#include "platform/gdi/bitmap.h"
#include "platform/imaging/imaging.h"

#include <vector>

namespace platform {

// Encodes the bitmap as BMP, PNG, JPEG or TIFF into out; false for a null or unreadable bitmap,
// another format, or a failed encoding (out then empty).
bool EncodeBitmap(HBITMAP bitmap, ImageFormat format, std::vector<BYTE>& out);

} // namespace platform
