#pragma once
// The nearest-pixel stretch between bitmaps of different formats: each target pixel takes the
// source pixel nearest to its centre, read and written as pixel_writer_p.h does. The plain form,
// pixel by pixel, is the reference; the fast form finds the source columns once, converts whole
// rows with the SIMD kernels of format_rows_p.h and copies a row that repeats the one before, for
// sources of 8, 16, 24 or 32 bpp onto targets of 8, 16, 24 or 32 bpp (every other pair goes
// through the plain form).

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/stretch_area_p.h"

#include <cstdint>

namespace platform {

void StretchNearestConvertedScalar(BitmapObject& d, const BitmapObject& s, const StretchArea& a);
void StretchNearestConverted(BitmapObject& d, const BitmapObject& s, const StretchArea& a);

// The copy of the block offsets [i0, i1) x [j0, j1) from (sx, sy) of the source to (x, y) of the
// target (all inside both bitmaps), converted as the stretch converts: the nearest-pixel stretch
// of a block onto one of its own size, with the rows taken in order.
void CopyConverted(BitmapObject& d, const BitmapObject& s, std::int64_t x, std::int64_t y,
                   std::int64_t sx, std::int64_t sy, std::int64_t i0, std::int64_t i1,
                   std::int64_t j0, std::int64_t j1);

} // namespace platform
