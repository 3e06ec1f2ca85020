/*
 * Shades rectangles and triangles straight into the pixel rows of a device context's bitmap.
 * GradientFill checks the arguments and mesh indices, loads the vertices with 64-bit coordinates
 * and blue-first channels, and hands them to FillRect or FillTriangle. A rectangle interpolates in
 * integers along one axis; a triangle gets the covered span of a row from its three edges and
 * mixes colours in doubles.
 */
#include "platform/gdi/gradient_fill.h"

#include "platform/gdi/clip_keeper_p.h"

#include "platform/gdi/bitmap_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Coordinates held to this bound differ by at most 2^29, so a product of two differences stays
// within 2^58 and the sums in Edge and FillTriangle fit in 64 bits.
constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 28;

std::int64_t Clamp(LONG v) {
  return std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit);
}

struct Vertex {
  std::int64_t x, y;
  unsigned c[4]; // blue, green, red, alpha on 0..65535
};

Vertex Load(const TRIVERTEX& v) {
  return Vertex{Clamp(v.x), Clamp(v.y), {v.Blue, v.Green, v.Red, v.Alpha}};
}

// Writes one pixel from 16-bit channels.
inline void Put(BYTE* p, int bytes, const unsigned c[4]) {
  p[0] = static_cast<BYTE>(c[0] >> 8);
  p[1] = static_cast<BYTE>(c[1] >> 8);
  p[2] = static_cast<BYTE>(c[2] >> 8);
  if (bytes == 4) p[3] = static_cast<BYTE>(c[3] >> 8);
}

// Integer division cuts toward zero, so a negative inexact quotient is lowered by one: -7 / 2
// gives -3 and becomes -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { // b > 0
  std::int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { // b > 0
  std::int64_t q = a / b;
  if ((a % b != 0) && (a > 0)) ++q;
  return q;
}

void FillRect(BitmapObject& bmp, const Vertex& v1, const Vertex& v2, bool horizontal) {
  const int bytes = bmp.bitsPerPixel / 8;
  // The vertex at the smaller coordinate along the shading gives the first colour.
  const bool firstIsV1 = horizontal ? v1.x <= v2.x : v1.y <= v2.y;
  const Vertex& a = firstIsV1 ? v1 : v2;
  const Vertex& b = firstIsV1 ? v2 : v1;
  const std::int64_t left = std::min(v1.x, v2.x), right = std::max(v1.x, v2.x);
  const std::int64_t top = std::min(v1.y, v2.y), bottom = std::max(v1.y, v2.y);
  // Only the loops are cut to the bitmap; start and span below keep the full rectangle, so a part
  // outside does not shift the shading.
  const std::int64_t x0 = std::max<std::int64_t>(left, 0);
  const std::int64_t x1 = std::min<std::int64_t>(right, bmp.width);
  const std::int64_t y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t y1 = std::min<std::int64_t>(bottom, bmp.height);
  if (x1 <= x0 || y1 <= y0) return;
  const std::int64_t start = horizontal ? left : top;
  // One less than the number of columns or rows, so that the last one gets the full colour of b.
  // With left 10 and right 15, span is 4, and column 12 (k = 2) mixes 0 and 65280 to 32640,
  // written as 127. A single column or row has span 0 and takes the colour of a, without a
  // division by zero.
  const std::int64_t span = (horizontal ? right - left : bottom - top) - 1;
  auto colourAt = [&](std::int64_t pos, unsigned out[4]) {
    const std::int64_t k = pos - start;
    for (int c = 0; c < 4; ++c)
      out[c] =
          span <= 0 ? a.c[c] : static_cast<unsigned>((a.c[c] * (span - k) + b.c[c] * k) / span);
  };
  if (horizontal) {
    std::vector<unsigned> row(static_cast<std::size_t>(x1 - x0) * 4);
    for (std::int64_t x = x0; x < x1; ++x) colourAt(x, &row[static_cast<std::size_t>(x - x0) * 4]);
    for (std::int64_t y = y0; y < y1; ++y) {
      BYTE* p = bmp.Row(static_cast<LONG>(y)) + x0 * bytes;
      for (std::int64_t x = x0; x < x1; ++x, p += bytes)
        Put(p, bytes, &row[static_cast<std::size_t>(x - x0) * 4]);
    }
  } else {
    for (std::int64_t y = y0; y < y1; ++y) {
      unsigned c[4];
      colourAt(y, c);
      BYTE* p = bmp.Row(static_cast<LONG>(y)) + x0 * bytes;
      for (std::int64_t x = x0; x < x1; ++x, p += bytes) Put(p, bytes, c);
    }
  }
}

// One edge a -> b of a triangle oriented so that its inside is where every edge function is
// positive: E(x, y) = dx * (y - a.y) - dy * (x - a.x).
struct Edge {
  std::int64_t ax, ay, dx, dy;
  bool inclusive; // top or left edge: points on it belong to the triangle

  // y grows downward and the inside is positive, so an edge going up has the inside on its right
  // and is a left edge; a level edge going right has it below and is a top edge.
  Edge(const Vertex& a, const Vertex& b)
      : ax(a.x), ay(a.y), dx(b.x - a.x), dy(b.y - a.y), inclusive(dy < 0 || (dy == 0 && dx > 0)) {}

  std::int64_t At(std::int64_t x, std::int64_t y) const { return dx * (y - ay) - dy * (x - ax); }

  // Narrows [xmin, xmax] to the columns of row y on the inner side; false when none is.
  bool Narrow(std::int64_t y, std::int64_t& xmin, std::int64_t& xmax) const {
    const std::int64_t k = dx * (y - ay) + dy * ax; // E = k - dy * x
    if (dy == 0) return inclusive ? k >= 0 : k > 0;
    if (dy > 0) {
      // E > 0 means x < k / dy: with dy = 4, k = 10 gives 2 as the last column, and k = 8 gives 1,
      // since column 2 lies on the edge.
      xmax = std::min(xmax, inclusive ? FloorDiv(k, dy) : CeilDiv(k, dy) - 1);
    } else {
      const std::int64_t m = -dy; // E = k + m * x
      // Here x >= -k / m: with m = 4, k = -10 gives 3 as the first column, and k = -8 gives 2, the
      // point on the edge included.
      xmin = std::max(xmin, inclusive ? CeilDiv(-k, m) : FloorDiv(-k, m) + 1);
    }
    return xmin <= xmax;
  }
};

void FillTriangle(BitmapObject& bmp, Vertex a, Vertex b, Vertex c) {
  std::int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // Corners on one line cover nothing, and the division by area below needs it non-zero.
  if (area == 0) return;
  if (area < 0) {
    // Swapping two corners reverses the orientation, which makes the edge functions positive
    // inside; the colours move with their corners.
    std::swap(b, c);
    area = -area;
  }
  const Edge ab(a, b), bc(b, c), ca(c, a);
  const int bytes = bmp.bitsPerPixel / 8;
  const std::int64_t y0 = std::max<std::int64_t>({std::min({a.y, b.y, c.y}), 0});
  const std::int64_t y1 = std::min<std::int64_t>(std::max({a.y, b.y, c.y}), bmp.height - 1);
  const std::int64_t left = std::max<std::int64_t>(std::min({a.x, b.x, c.x}), 0);
  const std::int64_t right = std::min<std::int64_t>(std::max({a.x, b.x, c.x}), bmp.width - 1);
  const double inverse = 1.0 / static_cast<double>(area);
  double db[4], dc[4];
  for (int k = 0; k < 4; ++k) {
    // Colour change per unit of weight. The three weights add up to area, so a needs no term of
    // its own: at b, wb equals area and wc is 0, which gives the colour of b.
    db[k] = (static_cast<double>(b.c[k]) - a.c[k]) * inverse;
    dc[k] = (static_cast<double>(c.c[k]) - a.c[k]) * inverse;
  }
  for (std::int64_t y = y0; y <= y1; ++y) {
    std::int64_t xmin = left, xmax = right;
    if (!ab.Narrow(y, xmin, xmax) || !bc.Narrow(y, xmin, xmax) || !ca.Narrow(y, xmin, xmax))
      continue;
    BYTE* p = bmp.Row(static_cast<LONG>(y)) + xmin * bytes;
    // Weights of b and c: the edge functions of the edges facing them, exact integers that
    // change by a constant step along the row.
    std::int64_t wb = ca.At(xmin, y), wc = ab.At(xmin, y);
    for (std::int64_t x = xmin; x <= xmax; ++x, p += bytes, wb -= ca.dy, wc -= ab.dy) {
      const double fb = static_cast<double>(wb), fc = static_cast<double>(wc);
      for (int k = 0; k < bytes; ++k) {
        const double v = a.c[k] + fb * db[k] + fc * dc[k];
        // Rounding may carry v slightly out of range, and casting a negative double to unsigned is
        // undefined, so both ends are tested before the cast.
        p[k] = static_cast<BYTE>(v <= 0 ? 0 : v >= 65535 ? 255 : static_cast<unsigned>(v) >> 8);
      }
    }
  }
}

} // namespace

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG nVertex, const void* mesh, ULONG nMesh,
                  ULONG mode) {
  BitmapObject* bmp = LookupBitmap(GetCurrentBitmap(dc));
  if (!bmp || !bmp->bits || (bmp->bitsPerPixel != 24 && bmp->bitsPerPixel != 32)) return FALSE;
  if ((!vertices && nVertex != 0) || (!mesh && nMesh != 0)) return FALSE;
  const ClipKeeper clip(dc);
  switch (mode) {
  case GRADIENT_FILL_RECT_H:
  case GRADIENT_FILL_RECT_V: {
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    // The whole mesh is checked before the first fill, so a bad index fails the call with nothing
    // drawn.
    for (ULONG i = 0; i < nMesh; ++i)
      if (rects[i].UpperLeft >= nVertex || rects[i].LowerRight >= nVertex) return FALSE;
    for (ULONG i = 0; i < nMesh; ++i)
      FillRect(*bmp, Load(vertices[rects[i].UpperLeft]), Load(vertices[rects[i].LowerRight]),
               mode == GRADIENT_FILL_RECT_H);
    return TRUE;
  }
  case GRADIENT_FILL_TRIANGLE: {
    const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    for (ULONG i = 0; i < nMesh; ++i)
      if (tris[i].Vertex1 >= nVertex || tris[i].Vertex2 >= nVertex || tris[i].Vertex3 >= nVertex)
        return FALSE;
    for (ULONG i = 0; i < nMesh; ++i)
      FillTriangle(*bmp, Load(vertices[tris[i].Vertex1]), Load(vertices[tris[i].Vertex2]),
                   Load(vertices[tris[i].Vertex3]));
    return TRUE;
  }
  default:
    return FALSE;
  }
}

} // namespace platform
