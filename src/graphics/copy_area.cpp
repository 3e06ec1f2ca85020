/*
 * Works out, in 64-bit arithmetic, which source pixels of a placed rectangle reach the
 * destination. The rectangle is cut to the source first and to the destination second. Cuts at the
 * left and top move the placement and the source edge together, so the remaining pixels keep their
 * positions, while cuts at the right and bottom only shorten the rectangle.
 */
#include "graphics/copy_area.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

LONG Saturate(std::int64_t v) {
  return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

} // namespace

bool LxClipCopyArea(LONG destWidth, LONG destHeight, LONG sourceWidth, LONG sourceHeight,
                    POINT* point, const RECT* sourceRect, LxCopyArea* area) {
  using I64 = std::int64_t;
  I64 px = point ? point->x : 0, py = point ? point->y : 0;
  I64 l = 0, t = 0, r = static_cast<I64>(sourceWidth) - 1, b = static_cast<I64>(sourceHeight) - 1;
  if (sourceRect) {
    l = sourceRect->left;
    t = sourceRect->top;
    r = sourceRect->right;
    b = sourceRect->bottom;
  }
  const I64 wd = destWidth, hd = destHeight;
  if (px + (r - l) + 1 < 0 || px >= wd || py + (b - t) + 1 < 0 || py >= hd) return false;
  bool moved = false;
  if (l < 0) {
    px -= l;
    l = 0;
    moved = true;
  }
  if (t < 0) {
    py -= t;
    t = 0;
    moved = true;
  }
  if (moved && point) {
    point->x = Saturate(px);
    point->y = Saturate(py);
  }
  r = std::min<I64>(r, static_cast<I64>(sourceWidth) - 1);
  b = std::min<I64>(b, static_cast<I64>(sourceHeight) - 1);
  // A 4-pixel row placed at -2 loses its first two pixels: l becomes 2, px 0 and r stays 3. This
  // cut is not written back to the point.
  if (px < 0) {
    l -= px;
    px = 0;
  }
  if (py < 0) {
    t -= py;
    py = 0;
  }
  if (px + (r - l) > wd - 1) {
    r = l + (wd - 1 - px);
    if (r < l) return false;
  }
  if (py + (b - t) > hd - 1) {
    b = t + (hd - 1 - py);
    if (b < t) return false;
  }
  // Nothing left still answers true, with the default empty area.
  if (r < l || b < t) {
    *area = LxCopyArea{};
    return true;
  }
  *area = LxCopyArea{static_cast<LONG>(l), static_cast<LONG>(t),  static_cast<LONG>(r),
                     static_cast<LONG>(b), static_cast<LONG>(px), static_cast<LONG>(py)};
  return true;
}
