#pragma once
// The area-averaging stretch (the HALFTONE mode of StretchBlt): every target pixel is the mean
// of the source pixels under it, each weighted by the area it covers there, rounded to the
// nearest value. The plain form, pixel by pixel with wide sums, is the reference; the fast form
// gives the same bytes for every input. Inside the gdi room only.

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/stretch_area_p.h"

#include <cstdint>
#include <vector>

namespace platform {

// One source column (or row) under a destination pixel and the length it covers there, in units
// of 1 / (destination size).
struct Tap {
  std::int64_t index;
  std::int64_t weight;
};

// For the destination pixels [first, last) of n over the source span [s0, s0 + sn): the source
// pixels each covers that lie inside the source bitmap [0, limit). Only the visible destination
// pixels and the source pixels that exist are visited, whatever the sizes asked.
std::vector<std::vector<Tap>> AreaTaps(std::int64_t first, std::int64_t last, std::int64_t n,
                                       std::int64_t s0, std::int64_t sn, std::int64_t limit);

// Draws the block a.i0..a.i1 x a.j0..a.j1 of the stretch from s onto d; a target pixel with no
// source pixel under it is left as it is. d and s may be the same bitmap.
void StretchHalftoneScalar(BitmapObject& d, const BitmapObject& s, const StretchArea& a);
void StretchHalftone(BitmapObject& d, const BitmapObject& s, const StretchArea& a);

} // namespace platform
