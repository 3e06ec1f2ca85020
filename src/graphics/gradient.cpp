/*
 * Paints two-colour gradients, either straight into the rows of a 24-bpp bitmap or as rectangles
 * and triangles handed to a gradient-fill call. LxGradientFill checks the bitmap and picks the
 * route: the per-pixel shapes take their colours from Ramp, while the others go on to
 * LxGradientFillGdi, which works through a memory context. Both routes start from the same average
 * colour and treat a gradient as two parts that meet at it. The functions at the end draw into a
 * caller's device context instead, and the two banded fills there stack calls of
 * LxGradientRectOnDc.
 */
#include "graphics/gradient.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/hls.h"
#include "graphics/pixel_ops.h"
#include "graphics/selected_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Pi and its parts in single precision, as the fills measure angles.
constexpr double kPi = 3.1415927410125732;
constexpr double kPiQuarter = 0.7853981852531433;
constexpr double kPiThreeQuarters = 2.356194496154785;
constexpr double kPiThreeHalves = 4.71238899230957;
constexpr double kTwoPi = 6.2831854820251465;

// Conversions to integers that never see a NaN or an infinity: such a value gives 0, and
// anything else is held within +-2^30 before converting.
constexpr double kIntLimit = 1073741824.0;

// The cast drops the fraction toward zero: 19.8 gives 19 and -19.8 gives -19. The limit also keeps
// later 64-bit sums such as 2 * cx - y far from overflow.
std::int64_t Trunc(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int64_t>(std::clamp(v, -kIntLimit, kIntLimit));
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, so mesh corners on opposite sides of the
// centre round alike.
std::int64_t Round(double v) {
  if (!std::isfinite(v)) return 0;
  return Trunc(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

BYTE ToByte(std::int64_t v) {
  return static_cast<BYTE>(std::clamp<std::int64_t>(v, 0, 255));
}

// A colour as blue, green, red integers, the order of the pixel bytes.
struct Bgr {
  int c[3];
  explicit Bgr(COLORREF color) : c{GetBValue(color), GetGValue(color), GetRValue(color)} {}
  Bgr() : c{0, 0, 0} {}
};

// The order of the colours matters by one step when their difference is odd: from 0 to 255 gives
// 127, from 255 to 0 gives 128. Callers therefore compute it once, from colour 1 to colour 2,
// before any swapping.
Bgr Average(const Bgr& a, const Bgr& b) {
  Bgr out;
  for (int k = 0; k < 3; ++k) out.c[k] = a.c[k] + (b.c[k] - a.c[k]) / 2; // truncates toward zero
  return out;
}

COLORREF ToColor(const Bgr& v) {
  return RGB(static_cast<BYTE>(v.c[2]), static_cast<BYTE>(v.c[1]), static_cast<BYTE>(v.c[0]));
}

inline void Put(BYTE* p, const Bgr& v) {
  p[0] = static_cast<BYTE>(v.c[0]);
  p[1] = static_cast<BYTE>(v.c[1]);
  p[2] = static_cast<BYTE>(v.c[2]);
}

// start + trunc(x * slope) per channel, or start itself where the slope is not finite (its
// part has no length, so only its first point reaches here). Within a part the product stays
// within the difference of its two colours.
inline void Ramp(BYTE* p, const Bgr& start, double x, const double slope[3], bool finite) {
  if (!finite) {
    Put(p, start);
    return;
  }
  // Truncating the offset rounds toward the start colour whether the channel rises or falls: start
  // 200, slope -1.5 and x 3 give an offset of -4 and the value 196.
  for (int k = 0; k < 3; ++k) p[k] = ToByte(start.c[k] + Trunc(x * slope[k]));
}

// The centre may lie outside the bitmap, since its percentages are not limited here; code that
// uses cx or cy as an index has to check it first.
struct Geometry {
  LONG w, h;
  std::int64_t cx, cy;
  double l; // 1 - mid / 100: the share of the reach at which the average colour lies
};

Geometry Measure(const LxDibView& v, int mid, int centerX, int centerY) {
  Geometry g;
  g.w = v.width;
  g.h = v.height;
  g.cx = Trunc(v.width * 0.5 + (static_cast<double>(centerX) * v.width) / 100.0);
  // The vertical shift loses its fraction before the half height is added, the horizontal one only
  // afterwards. At 50 percent, a width of 101 gives cx = 101, but a height of 101 gives cy = 100.
  const std::int64_t rows = static_cast<std::int64_t>(centerY) * v.height / 100; // truncated
  g.cy = Trunc(v.height * 0.5 + static_cast<double>(rows));
  g.l = 1 - mid / 100.0;
  return g;
}

// Shades by distance from the centre in three zones: colour 2 to the average up to inner, the
// average to colour 1 up to outer, and plain colour 1 beyond.
void Radial(const LxDibView& v, const Geometry& g, const Bgr& c1, const Bgr& c2, const Bgr& avg,
            int mid, int size) {
  // The farthest corner sets the full radius, so with size 0 the gradient reaches the whole bitmap
  // wherever the centre is.
  double far = 0;
  for (const auto& corner : {std::pair<std::int64_t, std::int64_t>{0, 0},
                             {g.w - 1, 0},
                             {0, g.h - 1},
                             {g.w - 1, g.h - 1}}) {
    const double dx = static_cast<double>(corner.first - g.cx);
    const double dy = static_cast<double>(corner.second - g.cy);
    far = std::max(far, std::sqrt(dx * dx + dy * dy));
  }
  // With far = 100, size = 20 and mid = 50, outer is 80 and inner is 40: the average colour lies
  // at radius 40, and colour 1 is solid from 80 on.
  const double outer = far - far * size / 100;
  const double inner = outer - mid * outer / 100;
  double slope1[3], slope2[3];
  for (int k = 0; k < 3; ++k) {
    // At mid 100 inner is 0, and at mid 0 outer equals inner, so one of the divisions yields an
    // infinity or a NaN. The flags below detect this and make Ramp paint the start colour of that
    // part.
    slope1[k] = (avg.c[k] - c2.c[k]) / inner;
    slope2[k] = (c1.c[k] - avg.c[k]) / (outer - inner);
  }
  const bool innerFinite = inner != 0 && std::isfinite(slope1[0]) && std::isfinite(slope1[1]) &&
                           std::isfinite(slope1[2]);
  const bool outerFinite =
      std::isfinite(slope2[0]) && std::isfinite(slope2[1]) && std::isfinite(slope2[2]);
  auto shade = [&](BYTE* p, double r) {
    if (r <= inner) {
      Ramp(p, c2, r, slope1, innerFinite);
    } else if (r <= outer) {
      Ramp(p, avg, r - inner, slope2, outerFinite);
    } else {
      Put(p, c1);
    }
  };
  // The colour depends on the distance only: a row mirrored about the centre row repeats an
  // earlier one, and the columns left of the centre repeat those right of it.
  const std::size_t rowBytes = static_cast<std::size_t>(g.w) * 3;
  // Columns from split on are computed and those before it are copied where possible. The clamp
  // keeps both loops inside the row when the centre is off the bitmap.
  const std::int64_t split = std::clamp<std::int64_t>(g.cx, 0, g.w);
  for (LONG y = 0; y < g.h; ++y) {
    BYTE* row = v.Row(y);
    // With cy = 50, row 60 copies row 40. The test mirror < y guarantees that the source row is
    // already finished, and mirror >= 0 that it exists; other rows are computed.
    const std::int64_t mirror = 2 * g.cy - y;
    if (mirror >= 0 && mirror < y) {
      std::memcpy(row, v.Row(static_cast<LONG>(mirror)), rowBytes);
      continue;
    }
    const double dy = static_cast<double>(y - g.cy);
    // The right side has to come first, because the loop after it copies pixels from here.
    for (std::int64_t x = split; x < g.w; ++x) {
      const double dx = static_cast<double>(x - g.cx);
      shade(row + 3 * x, std::sqrt(dx * dx + dy * dy));
    }
    for (std::int64_t x = 0; x < split; ++x) {
      // With cx = 30, column 10 takes its pixel from column 50. When the centre is right of the
      // middle, the partner can fall past the row's end, and the pixel is then computed.
      const std::int64_t m = 2 * g.cx - x;
      if (m < g.w) {
        std::memcpy(row + 3 * x, row + 3 * m, 3);
      } else {
        const double dx = static_cast<double>(x - g.cx);
        shade(row + 3 * x, std::sqrt(dx * dx + dy * dy));
      }
    }
  }
}

// Shades by the angle between a pixel's direction and the reference, from 0 to half a turn. The
// first mid percent of that half turn runs from colour 1 to the average, the rest on to colour 2,
// equally on both sides.
void Angular(const LxDibView& v, const Geometry& g, const Bgr& c1, const Bgr& c2, const Bgr& avg,
             int mid, int angle) {
  const double part1 = (mid / 100.0) * kPi;
  const double part2 = (1 - mid / 100.0) * kPi;
  double slopeA[3], slopeB[3];
  for (int k = 0; k < 3; ++k) {
    slopeA[k] = (avg.c[k] - c1.c[k]) / part1;
    slopeB[k] = (c2.c[k] - avg.c[k]) / part2;
  }
  const bool finiteA = part1 != 0 && std::isfinite(slopeA[0]) && std::isfinite(slopeA[1]) &&
                       std::isfinite(slopeA[2]);
  const bool finiteB = part2 != 0 && std::isfinite(slopeB[0]) && std::isfinite(slopeB[1]) &&
                       std::isfinite(slopeB[2]);
  // The reference is the direction of colour 1, in the same measure as phi. For angle 90 it is 270
  // degrees, which points down, so colour 2 ends up at the top.
  const double reference =
      static_cast<double>(angle == 0 ? 0 : 360 - static_cast<std::int64_t>(angle)) * kPi / 180;
  for (LONG y = 0; y < g.h; ++y) {
    BYTE* p = v.Row(y);
    for (LONG x = 0; x < g.w; ++x, p += 3) {
      // Direction measured from the left, turning toward the top; the centre looks down.
      const double phi = (x == g.cx && y == g.cy) ? kPiThreeHalves
                                                  : kPi - std::atan2(static_cast<double>(g.cy - y),
                                                                     static_cast<double>(x - g.cx));
      // The shorter way round counts: directions of 350 and 10 degrees differ by 340, which
      // becomes 20. One wrap is enough for angles from 0 to 360.
      double delta = std::fabs(phi - reference);
      if (delta > kPi) delta = kTwoPi - delta;
      if (delta <= part1)
        Ramp(p, c1, delta, slopeA, finiteA);
      else
        Ramp(p, avg, delta - part1, slopeB, finiteB);
    }
  }
}

// Projects each pixel onto the gradient's direction, scaled so that one column counts 1 and one
// row counts t. LxGradientFill sends multiples of 90 degrees elsewhere, so the tangent is not
// taken at its poles.
void LinearTilted(const LxDibView& v, const Bgr& c1, const Bgr& c2, const Bgr& avg, int mid,
                  int angle, int size) {
  const double w = v.width, h = v.height;
  const double t = std::fabs(std::tan(angle * kPi / 180));
  // Above 180 degrees the same slope is walked from the other end, so the colours swap and the
  // average moves to 1 - mid / 100. Angle 225 with mid 30 starts at colour 2 and has q = 0.7.
  const bool forward = angle <= 180;
  const Bgr& start = forward ? c1 : c2;
  const Bgr& end = forward ? c2 : c1;
  const double q = forward ? mid / 100.0 : 1 - mid / 100.0;
  const double sx = w * size / 100.0, sy = h * size / 100.0;
  // a1 and a2 are the lengths of the two parts after the solid ends are cut off. At 45 degrees on
  // a 100 by 100 bitmap with mid 50 and size 0, each is 100.
  const double a1 = (w * q - sx) + t * (h * q - sy);
  const double a2 = (w * (1 - q) - sx) + t * (h * (1 - q) - sy);
  double slope1[3], slope2[3];
  for (int k = 0; k < 3; ++k) {
    slope1[k] = (avg.c[k] - start.c[k]) / a1;
    slope2[k] = (end.c[k] - avg.c[k]) / a2;
  }
  const bool finite1 =
      a1 != 0 && std::isfinite(slope1[0]) && std::isfinite(slope1[1]) && std::isfinite(slope1[2]);
  const bool finite2 =
      a2 != 0 && std::isfinite(slope2[0]) && std::isfinite(slope2[1]) && std::isfinite(slope2[2]);
  // The projection grows toward the top right. Directions that fall along the other diagonal count
  // the columns from the right instead, which saves a second formula.
  const bool mirrored = (angle > 90 && angle < 180) || (angle >= 271 && angle <= 359);
  const double total = a1 + a2;
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* row = v.Row(y);
    // This is the row's share of the projection, zero at the bottom left before the solid part is
    // taken off. In the 45 degree example, pixel (0, 0) has the value 100, exactly the average
    // colour.
    const double base = t * (h - sy - y) - sx;
    for (LONG k = 0; k < v.width; ++k) {
      BYTE* p = row + 3 * static_cast<std::ptrdiff_t>(mirrored ? v.width - 1 - k : k);
      const double value = k + base;
      if (value < 0)
        Put(p, start);
      else if (value > total)
        Put(p, end);
      else if (value <= a1)
        Ramp(p, start, value, slope1, finite1);
      else
        Ramp(p, avg, value - a1, slope2, finite2);
    }
  }
}

// Clamping comes before the narrowing to LONG, so a far-off point stays on its side instead of
// wrapping round to the other.
TRIVERTEX MakeVertex(std::int64_t x, std::int64_t y, const Bgr& color) {
  TRIVERTEX v;
  v.x = static_cast<LONG>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX));
  v.y = static_cast<LONG>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX));
  // TRIVERTEX channels have 16 bits with the colour byte in the upper half: 255 becomes 0xFF00.
  v.Red = static_cast<COLOR16>(color.c[2] << 8);
  v.Green = static_cast<COLOR16>(color.c[1] << 8);
  v.Blue = static_cast<COLOR16>(color.c[0] << 8);
  v.Alpha = 0;
  return v;
}

// Draws two rectangles that meet at the average colour, with optional solid bands at the ends. The
// bitmap must already be selected into dc, because the bands go to the bitmap and the gradient to
// the context.
void GdiLinear(HBITMAP target, HDC dc, const LxDibView& v, const Bgr& c1, const Bgr& c2,
               const Bgr& avg, int mid, int angle, int size) {
  const std::int64_t w = v.width, h = v.height;
  const GRADIENT_RECT rects[2] = {{0, 1}, {2, 3}};
  if (angle == 0 || angle == 180) {
    const Bgr& left = angle == 0 ? c1 : c2;
    const Bgr& right = angle == 0 ? c2 : c1;
    const double share = angle == 0 ? mid / 100.0 : 1 - mid / 100.0;
    // For w = 200, size 10 and mid 50 at angle 0, band is 20 and pos is 80, so the vertices stand
    // at columns 20, 100 and 180.
    const std::int64_t band = Trunc(static_cast<double>(w * size) / 100.0);
    const std::int64_t pos = Trunc(share * static_cast<double>(w - 2 * band));
    // The bands are painted before the gradient, which then covers the line where they overlap.
    // The limits keep the band rectangles from growing past the bitmap when size exceeds 100.
    if (band != 0) {
      const RECT leftBand{0, 0, static_cast<LONG>(std::min(band, w)), static_cast<LONG>(h - 1)};
      const RECT rightBand{static_cast<LONG>(std::max<std::int64_t>(w - band - 1, -1)), 0,
                           static_cast<LONG>(w - 1), static_cast<LONG>(h - 1)};
      LxFillRect(target, &leftBand, ToColor(left));
      LxFillRect(target, &rightBand, ToColor(right));
    }
    const TRIVERTEX vertices[4] = {MakeVertex(band, 0, left), MakeVertex(band + pos, h, avg),
                                   MakeVertex(band + pos, 0, avg), MakeVertex(w - band, h, right)};
    platform::GradientFill(dc, vertices, 4, rects, 2, GRADIENT_FILL_RECT_H);
  } else if (angle == 90 || angle == 270) {
    // Angle 90 points up, so colour 2 is on top and the share is measured from that end.
    const Bgr& top = angle == 90 ? c2 : c1;
    const Bgr& bottom = angle == 90 ? c1 : c2;
    const double share = angle == 90 ? 1 - mid / 100.0 : mid / 100.0;
    const std::int64_t band = Trunc(static_cast<double>(h * size) / 100.0);
    const std::int64_t pos = Trunc(share * static_cast<double>(h - 2 * band));
    if (band != 0) {
      const RECT topBand{0, 0, static_cast<LONG>(w - 1), static_cast<LONG>(std::min(band, h))};
      const RECT bottomBand{0, static_cast<LONG>(std::max<std::int64_t>(h - band - 1, -1)),
                            static_cast<LONG>(w - 1), static_cast<LONG>(h - 1)};
      LxFillRect(target, &topBand, ToColor(top));
      LxFillRect(target, &bottomBand, ToColor(bottom));
    }
    const TRIVERTEX vertices[4] = {MakeVertex(0, band, top), MakeVertex(w, band + pos, avg),
                                   MakeVertex(0, band + pos, avg), MakeVertex(w, h - band, bottom)};
    platform::GradientFill(dc, vertices, 4, rects, 2, GRADIENT_FILL_RECT_V);
  }
}

// The 16 triangles of both meshes over their 13 vertices: 0 the centre, 1 to 4 the outer box
// (bottom right, bottom left, top left, top right), 5 to 12 the inner box (bottom middle,
// bottom right, bottom left, top middle, top left, top right, right middle, left middle).
constexpr GRADIENT_TRIANGLE kMesh[16] = {
    {1, 2, 5},  {1, 6, 5},  {2, 5, 7},   {0, 6, 7},  {3, 8, 4},  {3, 9, 8},  {8, 10, 4}, {0, 10, 9},
    {1, 4, 11}, {6, 1, 11}, {10, 11, 4}, {0, 6, 10}, {2, 12, 3}, {2, 7, 12}, {3, 12, 9}, {0, 9, 7}};

// Corners are added up in 64 bits and narrowed only in MakeVertex.
struct Point64 {
  std::int64_t x, y;
};

// The position in p decides the colour: 0 is the centre, 1 to 4 the outer box and 5 to 12 the
// inner one. Callers must keep the vertex order that kMesh expects, or triangles will join the
// wrong points.
void DrawMesh(HDC dc, const Point64 p[13], const Bgr& outer, const Bgr& avg, const Bgr& centre) {
  TRIVERTEX vertices[13];
  for (int i = 0; i < 13; ++i)
    vertices[i] = MakeVertex(p[i].x, p[i].y, i == 0 ? centre : (i <= 4 ? outer : avg));
  platform::GradientFill(dc, vertices, 13, kMesh, 16, GRADIENT_FILL_TRIANGLE);
}

void RectangleMesh(HDC dc, const Geometry& g, const Bgr& c1, const Bgr& c2, const Bgr& avg,
                   int size) {
  const std::int64_t w = g.w, h = g.h, cx = g.cx, cy = g.cy;
  const double s2 = 2.0 * size;
  // Each side is cut by twice size percent of its own distance from the centre, so size 50 shrinks
  // the mesh to the centre. With w = 200, cx = 100 and size 10, a is 19, c is 20 and xr is 180.
  const std::int64_t a = Trunc(s2 * static_cast<double>(w - cx - 1) / 100.0);
  const std::int64_t b = Trunc(s2 * static_cast<double>(h - cy - 1) / 100.0);
  const std::int64_t c = Trunc(s2 * static_cast<double>(cx) / 100.0);
  const std::int64_t d = Trunc(s2 * static_cast<double>(cy) / 100.0);
  // The right and bottom edges stop at the centre, so a large size cannot turn those sides of the
  // box inside out.
  const std::int64_t xr = std::max(w - a - 1, cx);
  const std::int64_t yb = std::max(h - b - 1, cy);
  // e, f, gg and k are the distances from the centre to the inner box: right, left, down and up.
  // In the same example with mid 50, e and f are both 40, so the box spans columns 60 to 140.
  const std::int64_t e = Trunc(g.l * static_cast<double>(w - a - cx - 1));
  const std::int64_t f = Trunc(g.l * static_cast<double>(cx - c));
  const std::int64_t gg = Trunc(g.l * static_cast<double>(h - b - cy - 1));
  const std::int64_t k = Trunc(g.l * static_cast<double>(cy - d));
  const Point64 p[13] = {{cx, cy},     {xr, yb},         {c, yb},           {c, d},
                         {xr, d},      {cx, cy + gg},    {cx + e, cy + gg}, {cx - f, cy + gg},
                         {cx, cy - k}, {cx - f, cy - k}, {cx + e, cy - k},  {cx + e, cy},
                         {cx - f, cy}};
  DrawMesh(dc, p, c1, avg, c2);
}

// Works out two neighbouring corners of the turned square relative to the centre and gets the
// other two by negating them. The inner points are the same shape scaled by g.l.
void SquareMesh(HDC dc, const Geometry& g, const Bgr& c1, const Bgr& c2, const Bgr& avg, int angle,
                int size) {
  const std::int64_t w = g.w, h = g.h, cx = g.cx, cy = g.cy;
  const std::int64_t iw = Trunc(static_cast<double>(w * size) / 100.0),
                     jh = Trunc(static_cast<double>(h * size) / 100.0);
  // The farther edge counts on each axis, so an off-centre square still reaches it.
  const std::int64_t rx = std::max(cx - iw, w - cx - iw - 1);
  const std::int64_t ry = std::max(cy - jh, h - cy - jh - 1);
  const double big = static_cast<double>(std::max(rx, ry));
  const double small = static_cast<double>(std::min(rx, ry));
  // A square looks the same after a quarter turn, so the angle is reduced to the range -44 to 45:
  // 30 gives -30 and 60 gives 30. This assumes an angle that is not negative.
  const std::int64_t turn = 45 - ((static_cast<std::int64_t>(angle) + 45) % 90);
  const double alpha = static_cast<double>(turn) * kPi / 180;
  const double t0 = std::tan(alpha), t1 = std::tan(alpha + kPiQuarter),
               t2 = std::tan(alpha + kPiThreeQuarters);
  // The side is a line with slope t0 that crosses the vertical axis at reach. This height makes it
  // pass through the corner (small, big) of the area to cover; with a turn of at most 45 degrees,
  // the other corners lie within the square too.
  const double reach = big + std::fabs(t0) * small;
  // p1 and p2 are where that side meets the square's two diagonals. Without a turn t0 is 0 and the
  // diagonals have slopes 1 and -1, so a reach of 100 gives (100, 100) and (-100, 100).
  const Point64 p1{Round(-reach / (t0 - t1)), Trunc(reach - reach * t0 / (t0 - t1))};
  const Point64 p2{Round(-reach / (t0 - t2)), Trunc(reach - reach * t0 / (t0 - t2))};
  const double l = g.l;
  const Point64 m1{Round(l * static_cast<double>(p1.x)), Round(l * static_cast<double>(p1.y))};
  const Point64 m2{Round(l * static_cast<double>(p2.x)), Round(l * static_cast<double>(p2.y))};
  // mm is the scaled middle of the side from p1 to p2. hs is the middle of the side from p1 to
  // -p2, hence the difference.
  const Point64 mm{Trunc(l * static_cast<double>(p1.x + p2.x) / 2),
                   Trunc(l * static_cast<double>(p1.y + p2.y) / 2)};
  const Point64 hs{Trunc(l * static_cast<double>(p1.x - p2.x) / 2),
                   Trunc(l * static_cast<double>(p1.y - p2.y) / 2)};
  auto plus = [&](const Point64& o) { return Point64{cx + o.x, cy + o.y}; };
  auto minus = [&](const Point64& o) { return Point64{cx - o.x, cy - o.y}; };
  const Point64 p[13] = {{cx, cy}, plus(p1),  plus(p2),  minus(p1), minus(p2), plus(mm), plus(m1),
                         plus(m2), minus(mm), minus(m1), minus(m2), plus(hs),  minus(hs)};
  DrawMesh(dc, p, c1, avg, c2);
}

// The depth is read only after the query has succeeded, and the caller's view is filled in
// passing.
bool Is24BitDib(HBITMAP target, LxDibView* v) {
  return LxQueryDib(target, v) && v->bitsPerPixel == 24;
}

} // namespace

int LxGradientFill(HBITMAP target, int mode, COLORREF color1, COLORREF color2, int mid, int centerX,
                   int centerY, int angle, int size) {
  LxDibView v;
  if (!Is24BitDib(target, &v)) return 0;
  // This test must come before LinearTilted can be reached, since a tangent at 90 or 270 degrees
  // would spoil its lengths.
  if (mode == 4 || mode == 5 || (mode == 2 && angle % 90 == 0))
    return LxGradientFillGdi(target, mode, color1, color2, mid, centerX, centerY, angle, size);
  const Bgr c1(color1), c2(color2), avg = Average(c1, c2);
  const Geometry g = Measure(v, mid, centerX, centerY);
  switch (mode) {
  case 1:
    Radial(v, g, c1, c2, avg, mid, size);
    break;
  case 2:
    LinearTilted(v, c1, c2, avg, mid, angle, size);
    break;
  case 3:
    Angular(v, g, c1, c2, avg, mid, angle);
    break;
  default:
    break;
  }
  return 1;
}

int LxGradientFillGdi(HBITMAP target, int mode, COLORREF color1, COLORREF color2, int mid,
                      int centerX, int centerY, int angle, int size) {
  if (mode != 2 && mode != 4 && mode != 5) return 0;
  LxDibView v;
  if (!Is24BitDib(target, &v)) return 0;
  const Bgr c1(color1), c2(color2), avg = Average(c1, c2);
  const Geometry g = Measure(v, mid, centerX, centerY);
  LxSelectedBitmap dc(target);
  if (mode == 2) {
    GdiLinear(target, dc, v, c1, c2, avg, mid, angle, size);
    return 1;
  }
  // Colour 1 goes down first because a shrunken mesh leaves the area outside its outer box
  // unpainted.
  LxFillRect(target, nullptr, color1);
  if (mode == 5)
    RectangleMesh(dc, g, c1, c2, avg, size);
  else
    SquareMesh(dc, g, c1, c2, avg, angle, size);
  return 1;
}

// --- Gradients into a device context ------------------------------------------------------------

MyGradientFill::MyGradientFill() : entry_(&platform::GradientFill) {}

// The instance is created on the first call and shared by its callers, so a change to entry_
// affects all later fills through it.
MyGradientFill& LxGetGradientFill() {
  static MyGradientFill instance;
  return instance;
}

int MyGradientFill::Fill(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, int type,
                         int percent) {
  if (!entry_) return 0;
  const Bgr c1(color1), c2(color2), avg = Average(c1, c2);
  const std::int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  const std::int64_t w = right - left, h = bottom - top;
  const GRADIENT_RECT rects[2] = {{0, 1}, {2, 3}};
  switch (type) {
  case 0: {
    // A rectangle from 10 to 110 at 25 percent puts the average colour at column 35.
    const std::int64_t mx = left + Round(static_cast<double>(w) * percent / 100.0);
    const TRIVERTEX vertices[4] = {MakeVertex(left, top, c1), MakeVertex(mx, bottom, avg),
                                   MakeVertex(mx, top, avg), MakeVertex(right, bottom, c2)};
    entry_(dc, vertices, 4, rects, 2, GRADIENT_FILL_RECT_H);
    break;
  }
  case 1: {
    const std::int64_t my = top + Round(static_cast<double>(h) * percent / 100.0);
    const TRIVERTEX vertices[4] = {MakeVertex(left, top, c1), MakeVertex(right, my, avg),
                                   MakeVertex(left, my, avg), MakeVertex(right, bottom, c2)};
    entry_(dc, vertices, 4, rects, 2, GRADIENT_FILL_RECT_V);
    break;
  }
  case 2:
  case 3: {
    // Dividing by 200 gives each side half of the percentage: at width 200 and 50 percent the
    // inset is 50 and the inner box is 100 wide. At 100 percent the box closes in on the centre.
    const std::int64_t ix = Trunc(static_cast<double>(w) * percent / 200.0);
    const std::int64_t iy = Trunc(static_cast<double>(h) * percent / 200.0);
    const std::int64_t cx = left + w / 2, cy = top + h / 2;
    const std::int64_t il = left + ix, ir = right - ix, it = top + iy, ib = bottom - iy;
    // This is the vertex order of kMesh, the same as in the bitmap meshes.
    const Point64 p[13] = {{cx, cy}, {right, bottom}, {left, bottom}, {left, top}, {right, top},
                           {cx, ib}, {ir, ib},        {il, ib},       {cx, it},    {il, it},
                           {ir, it}, {ir, cy},        {il, cy}};
    const Bgr& outer = type == 2 ? c1 : c2;
    const Bgr& centre = type == 2 ? c2 : c1;
    TRIVERTEX vertices[13];
    for (int i = 0; i < 13; ++i)
      vertices[i] = MakeVertex(p[i].x, p[i].y, i == 0 ? centre : (i <= 4 ? outer : avg));
    entry_(dc, vertices, 13, kMesh, 16, GRADIENT_FILL_TRIANGLE);
    break;
  }
  default:
    break;
  }
  return 1;
}

int LxGradientRectOnDc(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2,
                       bool horizontal) {
  // Equal colours make a solid fill.
  const Bgr c1(color1), c2(color2);
  const TRIVERTEX vertices[2] = {MakeVertex(rect.left, rect.top, c1),
                                 MakeVertex(rect.right, rect.bottom, c2)};
  const GRADIENT_RECT one{0, 1};
  return platform::GradientFill(dc, vertices, 2, &one, 1,
                                horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V)
             ? 1
             : 0;
}

void LxBandedGradient(HDC dc, int left, int top, int right, int bottom, COLORREF color1,
                      COLORREF color2) {
  // For 70 rows l is 20 and the bands end at rows 20, 47, 50 and 70. At 7 rows l is 2 and the
  // second band is empty, as it would run from 2 to 2.
  const int l = static_cast<int>(static_cast<std::int64_t>(bottom - top) * 2 / 7);
  const COLORREF middle = LxMixColors(color1, color2, 60);
  LxGradientRectOnDc(dc, RECT{left, top, right, top + l}, color1, middle, false);
  LxGradientRectOnDc(dc, RECT{left, top + l, right, bottom - l - 3}, middle, middle, false);
  LxGradientRectOnDc(dc, RECT{left, bottom - l - 3, right, bottom - l}, middle, color2, false);
  LxGradientRectOnDc(dc, RECT{left, bottom - l, right, bottom}, color2, color2, false);
}

// The bands share their edges, so they leave no gap and follow in order while 2 * g + 3 does not
// exceed the height. With 100 rows and 30 percent they end at rows 30, 67, 70 and 100.
void LxGlassGradient(HDC dc, int left, int top, int right, int bottom, COLORREF color,
                     int percent) {
  const int g = static_cast<int>(static_cast<std::int64_t>(bottom - top) * percent / 100);
  LxHlsRecord light(color);
  light.ScaleLightness(1.07, 0);
  // The deeper shade starts again from the original colour, so the lightening above does not
  // affect it.
  LxHlsRecord deep(color);
  deep.ScaleSaturation(1.4, 0);
  deep.ScaleLightness(0.91, 0);
  const COLORREF lighter = light.ToRgb(), deeper = deep.ToRgb();
  LxGradientRectOnDc(dc, RECT{left, top, right, top + g}, lighter, color, false);
  LxGradientRectOnDc(dc, RECT{left, top + g, right, bottom - g - 3}, color, color, false);
  LxGradientRectOnDc(dc, RECT{left, bottom - g - 3, right, bottom - g}, color, deeper, false);
  LxGradientRectOnDc(dc, RECT{left, bottom - g, right, bottom}, deeper, deeper, false);
}
