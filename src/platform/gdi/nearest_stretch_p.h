#pragma once
// The source pixels nearest to the centres of the target pixels of a stretching copy (the stretch
// mode COLORONCOLOR), walked by row or by pixel. Inside the gdi room only.

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/stretch_area_p.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

// The source columns nearest to the centres of the target columns [i0, i1) that lie inside a
// source of the given width. They rise with the target column, so those inside the source form
// one run, which starts at the target offset *first.
inline std::vector<std::int32_t> NearestColumns(const StretchArea& a, LONG sourceWidth,
                                                std::int64_t* first) {
  std::vector<std::int32_t> columns;
  *first = a.i1;
  for (std::int64_t i = a.i0; i < a.i1; ++i) {
    const std::int64_t srcX = a.sx + ((2 * i + 1) * a.sw) / (2 * a.w);
    if (srcX < 0 || srcX >= sourceWidth) continue;
    if (columns.empty()) *first = i;
    columns.push_back(static_cast<std::int32_t>(srcX));
  }
  return columns;
}

// f(target row, target x, source row, source x) for each target pixel whose nearest source pixel
// lies inside the source, one at a time.
template <class F>
void ForEachNearestPixel(BitmapObject& d, const BitmapObject& s, const StretchArea& a, F&& f) {
  for (std::int64_t j = a.j0; j < a.j1; ++j) {
    const std::int64_t srcY = a.sy + ((2 * j + 1) * a.sh) / (2 * a.h);
    if (srcY < 0 || srcY >= s.height) continue;
    BYTE* drow = d.Row(static_cast<LONG>(a.y + j));
    const BYTE* srow = s.Row(static_cast<LONG>(srcY));
    for (std::int64_t i = a.i0; i < a.i1; ++i) {
      const std::int64_t srcX = a.sx + ((2 * i + 1) * a.sw) / (2 * a.w);
      if (srcX < 0 || srcX >= s.width) continue;
      f(drow, a.x + i, srow, srcX);
    }
  }
}

// For each target row whose nearest source row lies inside the source: row(out, source row)
// writes the n pixels from the target offset `first` on (of a target of 8 bpp or more), and a
// row that takes the same source row as the one before is a copy of that row.
template <class F>
void ForEachNearestRow(BitmapObject& d, const BitmapObject& s, const StretchArea& a,
                       std::int64_t first, std::size_t n, F&& row) {
  const int bytes = d.bitsPerPixel / 8;
  const BYTE* previous = nullptr;
  std::int64_t previousY = -1;
  for (std::int64_t j = a.j0; j < a.j1; ++j) {
    const std::int64_t srcY = a.sy + ((2 * j + 1) * a.sh) / (2 * a.h);
    if (srcY < 0 || srcY >= s.height) continue;
    BYTE* out = d.Row(static_cast<LONG>(a.y + j)) + (a.x + first) * bytes;
    if (previous && srcY == previousY)
      std::memcpy(out, previous, n * static_cast<std::size_t>(bytes));
    else
      row(out, s.Row(static_cast<LONG>(srcY)));
    previous = out;
    previousY = srcY;
  }
}

} // namespace platform
