#pragma once
// Regions: sets of pixels made of rectangles (right and bottom exclusive), behind handles that
// DeleteObject deletes.

#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"

#include <cstddef>
#include <vector>

namespace platform {

struct HRGN__;
using HRGN = HRGN__*;

inline constexpr DWORD RDH_RECTANGLES = 1;

inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Results of CombineRgn and GetRgnBox.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// The 32-byte header of region data; nCount rectangles of 16 bytes follow it.
struct RGNDATAHEADER {
  DWORD dwSize = 32;
  DWORD iType = RDH_RECTANGLES;
  DWORD nCount = 0;
  DWORD nRgnSize = 0;
  RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32, "region data header is 32 bytes");
static_assert(sizeof(RECT) == 16, "a region rectangle is 16 bytes");

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// The ellipse inscribed in the rectangle (right and bottom exclusive).
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// The rectangle with corners rounded by ellipses of the given width and height (each at most
// the rectangle's); a corner ellipse of no width or height gives the plain rectangle.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
// Fill modes of polygon regions.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
// The inside of the polygon through the points (closed from the last to the first), by the
// fill mode; null for no points.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// A region from region data: a header followed by its rectangles, within size bytes. Null when
// the data are not whole (header size, type, or rectangles past size). The transform must be
// null.
HRGN ExtCreateRegion(const void* transform, DWORD size, const void* data);
// dst = src1 op src2 (src2 unused for RGN_COPY); answers the kind of the result or RGN_ERROR.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
// The bounding box; answers the region kind or RGN_ERROR.
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
// The rectangles of the region in its banded form: sorted by top then left; rectangles of one
// band share their top and bottom, and bands of equal spans that touch are merged.
std::vector<RECT> GetRegionRects(HRGN region);

} // namespace platform

using platform::CombineRgn;
using platform::CreateEllipticRgn;
using platform::CreatePolygonRgn;
using platform::CreateRectRgn;
using platform::CreateRoundRectRgn;
using platform::ExtCreateRegion;
using platform::HRGN;
using platform::RGN_OR;
using platform::RGNDATAHEADER;
