#pragma once
// The part of a stretching copy that one clip block draws. Inside the gdi room only.

#include <cstdint>

namespace platform {

// A stretch of the source block (sx, sy, sw, sh) onto the target block (x, y, w, h), of which
// the offsets [i0, i1) x [j0, j1) lie inside the target bitmap.
struct StretchArea {
  std::int64_t x, y, w, h, sx, sy, sw, sh;
  std::int64_t i0, i1, j0, j1;
};

} // namespace platform
