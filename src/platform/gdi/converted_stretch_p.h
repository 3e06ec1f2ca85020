#pragma once
// The nearest-pixel stretch between bitmaps of different formats: each target pixel takes the
// source pixel nearest to its centre, read and written as pixel_writer_p.h does. The plain form,
// pixel by pixel, is the reference; the fast form finds the source columns once, converts whole
// rows with the SIMD kernels of format_rows_p.h and copies a row that repeats the one before, for
// sources of 8, 16, 24 or 32 bpp onto targets of 8, 16, 24 or 32 bpp (every other pair goes
// through the plain form).

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/stretch_area_p.h"

namespace platform {

void StretchNearestConvertedScalar(BitmapObject& d, const BitmapObject& s, const StretchArea& a);
void StretchNearestConverted(BitmapObject& d, const BitmapObject& s, const StretchArea& a);

} // namespace platform
