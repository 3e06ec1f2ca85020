/*
 * Shifts a region by rebuilding it from its moved rectangles and copying the result into the
 * caller's handle, which therefore stays valid.
 */
#include "player/region_offset.h"

#include "objects/owned_region.h"

#include <vector>

bool OffsetRegion(HRGN region, int dx, int dy) {
  RECT box;
  if (!region || platform::GetRgnBox(region, &box) == platform::RGN_ERROR) return false;
  if (dx == 0 && dy == 0) return true;
  const std::vector<RECT> rects = platform::GetRegionRects(region);
  // Starts empty, so a region without rectangles is still empty after the copy.
  const OwnedRegion moved(platform::CreateRectRgn(0, 0, 0, 0));
  for (const RECT& r : rects) {
    const OwnedRegion part(
        platform::CreateRectRgn(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy));
    platform::CombineRgn(moved.get(), moved.get(), part.get(), platform::RGN_OR);
  }
  return platform::CombineRgn(region, moved.get(), nullptr, platform::RGN_COPY) !=
         platform::RGN_ERROR;
}
