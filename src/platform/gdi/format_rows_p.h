#pragma once
// Rows of packed pixels changed between a bitmap depth and BGRA dwords (blue in the low byte,
// alpha in the high byte), as pixel_writer_p.h reads and writes them one at a time: the plain form,
// which is the reference, and the SIMD form (Highway, chosen at run time).

#include "platform/base/types.h"
#include "platform/gdi/bitmap.h"

#include <cstddef>

namespace platform {

// The n pixels of s, of 8 (indexes into the 256 dwords of table), 16 or 24 bits, to the
// dwords of out, with alpha 0.
void ExpandRowScalar(BYTE* out, const BYTE* s, std::size_t n, int bitsPerPixel, const DWORD* table);
void ExpandRow(BYTE* out, const BYTE* s, std::size_t n, int bitsPerPixel, const DWORD* table);

// The n dwords of in to the pixels of d, of 16 or 24 bits or 8 bits indexing a grey ramp (the
// entry (r + g + b + 1) / 3).
void NarrowRowScalar(BYTE* d, const BYTE* in, std::size_t n, int bitsPerPixel);
void NarrowRow(BYTE* d, const BYTE* in, std::size_t n, int bitsPerPixel);

// The n dwords of in to the entries of d in a colour table of count entries (at most 256)
// nearest to them, as NearestTableEntry (pixel_writer_p.h) finds them.
void NearestEntryRowScalar(BYTE* d, const BYTE* in, std::size_t n, const RGBQUAD* colors,
                           std::size_t count);
void NearestEntryRow(BYTE* d, const BYTE* in, std::size_t n, const RGBQUAD* colors,
                     std::size_t count);

} // namespace platform
