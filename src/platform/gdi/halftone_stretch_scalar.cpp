// The plain form of the area-averaging stretch (halftone_stretch_p.h): each target pixel sums
// every source pixel under it with 128-bit sums. It is the reference the fast form is tested
// against, and the fast form hands it the inputs its narrower sums cannot hold.

#include "platform/gdi/halftone_stretch_p.h"
#include "platform/gdi/pixel_writer_p.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

std::vector<std::vector<Tap>> AreaTaps(std::int64_t first, std::int64_t last, std::int64_t n,
                                       std::int64_t s0, std::int64_t sn, std::int64_t limit) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(last - first));
  for (std::int64_t i = first; i < last; ++i) {
    const std::int64_t a = i * sn, b = (i + 1) * sn; // in units of 1 / n
    for (std::int64_t k = std::max(a / n, -s0); k * n < b && s0 + k < limit; ++k) {
      const std::int64_t lo = std::max(a, k * n), hi = std::min(b, (k + 1) * n);
      if (hi > lo) taps[static_cast<std::size_t>(i - first)].push_back({s0 + k, hi - lo});
    }
  }
  return taps;
}

namespace {

// The source pixels under one target pixel averaged by the area each covers; false when none
// of them exists.
bool AreaAverage(const BitmapObject& s, const std::vector<Tap>& rows, const std::vector<Tap>& cols,
                 DWORD* out) {
  // A weight is below 2^62 and so is their total; 255 times it needs wider sums.
  unsigned __int128 sum[4] = {0, 0, 0, 0};
  std::uint64_t total = 0;
  for (const Tap& ry : rows) {
    const BYTE* srow = s.Row(static_cast<LONG>(ry.index));
    for (const Tap& cx : cols) {
      const std::uint64_t wgt = static_cast<std::uint64_t>(ry.weight * cx.weight);
      const DWORD v = Convert(ReadPixel(s, srow, static_cast<LONG>(cx.index)), s);
      for (int c = 0; c < 4; ++c)
        sum[c] += static_cast<unsigned __int128>(wgt) * ((v >> (8 * c)) & 0xFF);
      total += wgt;
    }
  }
  if (total == 0) return false;
  *out = 0;
  for (int c = 0; c < 4; ++c) *out |= static_cast<DWORD>((sum[c] + total / 2) / total) << (8 * c);
  return true;
}

} // namespace

void StretchHalftoneScalar(BitmapObject& d, const BitmapObject& s, const StretchArea& a) {
  const PixelWriter writer(d);
  const auto colTaps = AreaTaps(a.i0, a.i1, a.w, a.sx, a.sw, s.width);
  const auto rowTaps = AreaTaps(a.j0, a.j1, a.h, a.sy, a.sh, s.height);
  for (std::int64_t j = a.j0; j < a.j1; ++j) {
    BYTE* drow = d.Row(static_cast<LONG>(a.y + j));
    const auto& rows = rowTaps[static_cast<std::size_t>(j - a.j0)];
    for (std::int64_t i = a.i0; i < a.i1; ++i) {
      DWORD v;
      if (AreaAverage(s, rows, colTaps[static_cast<std::size_t>(i - a.i0)], &v))
        writer.Write(drow, static_cast<LONG>(a.x + i), v);
    }
  }
}

} // namespace platform
