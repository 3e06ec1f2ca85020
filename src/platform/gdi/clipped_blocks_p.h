#pragma once
// The parts of a drawing block that a context's clip region lets through. Inside the gdi room
// only.

#include "platform/gdi/qt_region.h"

#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform {

// The block is the offsets [i0, i1) x [j0, j1) from (x, y) on the context's bitmap. f(i0, i1,
// j0, j1) is called for each non-empty part of it inside one rectangle of the clip region, or
// once for the whole block when the context has no clip region. A routine whose pixels depend
// only on their own offsets draws the same pixels inside the clip as without it.
template <class F>
void ForEachClippedBlock(HDC dc, std::int64_t x, std::int64_t y, std::int64_t i0, std::int64_t i1,
                         std::int64_t j0, std::int64_t j1, F&& f) {
  const std::optional<QRegion> clip = DcClipRegion(dc);
  if (!clip) {
    f(i0, i1, j0, j1);
    return;
  }
  for (const QRect& r : *clip) {
    const std::int64_t ci0 = std::max<std::int64_t>(i0, std::int64_t{r.left()} - x);
    const std::int64_t ci1 = std::min<std::int64_t>(i1, std::int64_t{r.right()} + 1 - x);
    const std::int64_t cj0 = std::max<std::int64_t>(j0, std::int64_t{r.top()} - y);
    const std::int64_t cj1 = std::min<std::int64_t>(j1, std::int64_t{r.bottom()} + 1 - y);
    if (ci1 > ci0 && cj1 > cj0) f(ci0, ci1, cj0, cj1);
  }
}

} // namespace platform
