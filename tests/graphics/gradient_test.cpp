/*
 * Checks gradient fills by reading back chosen pixels and comparing them with colours worked out
 * by hand. Most tests go through LxGradientFill, which shades a whole 24-bpp bitmap by mode: 1
 * radial, 2 linear, 3 angular, 4 square mesh, 5 rectangle mesh. Others call platform::GradientFill
 * with explicit vertices, or the helpers that draw on a device context. In the shaped fills colour
 * 1 and colour 2 meet at their average, and mid decides where that average falls. Snapshots taken
 * before a call show that a refused or unknown request leaves the bitmap as it was.
 */
#include "graphics/gradient.h"

#include "graphics/dib.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "graphics/pixel_ops.h"
#include "platform/gdi/gradient_fill.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

using raster_test::Fill;
using raster_test::Held;
using raster_test::Px;
using Bytes = std::vector<BYTE>;

namespace {

class GradientTest : public raster_test::NoLeakTest {};

constexpr COLORREF kC1 = RGB(0, 128, 255);
constexpr COLORREF kC2 = RGB(255, 64, 0);
// The two directions truncate differently: red is 0 + 127 = 127, but blue is 255 - 127 = 128. Both
// halves of a gradient start from this colour, so an average rounded another way would shift many
// of the expected values below.
constexpr COLORREF kAverage = RGB(127, 96, 128); // c1 + (c2 - c1) / 2, truncated toward zero

// Px returns the bytes in memory order, blue first, so they are swapped to build a COLORREF. A
// fourth byte, if there is one, is ignored.
COLORREF At(HBITMAP bitmap, int x, int y) {
  const Bytes p = Px(bitmap, x, y);
  return RGB(p[2], p[1], p[0]);
}

struct Point {
  int x, y;
  COLORREF expected;
};

// One row of the table: the bitmap size, the arguments of LxGradientFill in the order it takes
// them, and the pixels to check. The rows are filled by position, so a new or moved field means
// changing each of them.
struct Shape {
  const char* name;
  int w, h, mode;
  COLORREF c1, c2;
  // mid, the centre offsets and size are percentages, and angle is in degrees. The offsets count
  // from the middle in terms of width and height: 25 and -20 on a 41 x 31 bitmap move the centre
  // by 10 and -6, from (20, 15) to (30, 9). Size widens the plain colour: at 10, a linear fill 101
  // wide keeps colour 1 up to x = 10 and colour 2 from x = 90.
  int mid, centerX, centerY, angle, size;
  std::vector<Point> points;
};

// Radial colours depend on the distance from the centre against a reach that ends at the corner.
// For 41 x 31 the reach is the length of (20, 15), which is 25. The pixel (30, 15) is 10 away, or
// 0.4 of the way from colour 2 to colour 1: red is 255 - 102 = 153, green 64 + 25 = 89 and blue
// 102. With mid 100 the second part starts at the centre from the average, so one pixel out red is
// 127 - 127 / 25 = 122.
TEST_F(GradientTest, ColoursAtChosenPointsOfEachShape) {
  // Angles turn counter-clockwise on screen. A linear fill at 0 runs from left to right, at 90
  // from bottom to top and at 45 from the bottom left corner to the top right. The angular fill
  // starts with colour 1 on the left and reaches colour 2 on the right through both halves alike:
  // (30, 5) lies 135 of the 180 degrees round, so red is 0.75 * 255 = 191.
  const Shape shapes[] = {
      {"radial",
       41,
       31,
       1,
       kC1,
       kC2,
       50,
       0,
       0,
       0,
       0,
       {{20, 15, kC2},
        {21, 15, RGB(245, 66, 10)},
        {30, 15, RGB(153, 89, 102)},
        {20, 0, RGB(102, 102, 153)},
        {0, 0, kC1},
        {40, 30, kC1}}},
      // Mid 100: the mid radius is 0, so only the centre takes colour 2.
      {"radial mid 100",
       41,
       31,
       1,
       kC1,
       kC2,
       100,
       0,
       0,
       0,
       0,
       {{20, 15, kC2}, {21, 15, RGB(122, 97, 133)}, {0, 0, kC1}}},
      {"radial moved",
       41,
       31,
       1,
       kC1,
       kC2,
       30,
       25,
       -20,
       0,
       20,
       {{30, 9, kC2},
        {35, 5, RGB(216, 73, 39)},
        {10, 20, RGB(94, 104, 161)},
        {0, 30, kC1},
        // Mirrored about the centre (30, 9) in both directions.
        {25, 12, RGB(219, 73, 36)},
        {35, 6, RGB(219, 73, 36)},
        {25, 6, RGB(219, 73, 36)},
        {12, 3, RGB(137, 93, 118)}}},
      {"angular",
       41,
       31,
       3,
       kC1,
       kC2,
       50,
       0,
       0,
       0,
       0,
       {{0, 15, kC1},
        {40, 15, RGB(254, 65, 1)},
        {20, 0, kAverage},
        {20, 30, kAverage},
        {20, 15, kAverage}, // the centre looks straight down
        {30, 5, RGB(191, 80, 64)}}},
      {"angular 90",
       41,
       31,
       3,
       kC1,
       kC2,
       50,
       0,
       0,
       90,
       0,
       {{20, 0, RGB(254, 65, 1)}, {20, 30, kC1}, {0, 15, kAverage}, {40, 15, RGB(127, 97, 128)}}},
      {"linear 45",
       41,
       31,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       45,
       0,
       {{0, 30, RGB(3, 128, 252)},
        {40, 0, RGB(251, 65, 4)},
        {20, 15, kAverage},
        {10, 20, RGB(74, 110, 181)},
        {30, 3, RGB(205, 77, 50)}}},
      // 135 runs each row from the right: nearly the mirror of 45.
      {"linear 135",
       41,
       31,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       135,
       0,
       {{40, 30, RGB(3, 128, 252)},
        {0, 0, RGB(251, 65, 4)},
        {20, 15, RGB(126, 97, 129)},
        {30, 20, RGB(74, 110, 181)},
        {10, 3, RGB(205, 77, 50)}}},
      // Past 180 the colours swap ends and mid counts from the other side.
      {"linear 225",
       41,
       31,
       2,
       kC1,
       kC2,
       40,
       0,
       0,
       225,
       10,
       {{0, 30, kC2}, {40, 0, kC1}, {20, 15, RGB(153, 89, 102)}, {10, 20, RGB(206, 76, 49)}}},
      // The band path: c1 at the left edge, the average at trunc(0.5 * w), c2 at the right.
      {"linear 0",
       101,
       3,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       0,
       0,
       {{0, 1, kC1}, {25, 1, RGB(64, 111, 190)}, {50, 1, kAverage}, {100, 1, kC2}}},
      {"linear 180",
       101,
       3,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       180,
       0,
       {{0, 1, kC2}, {50, 1, kAverage}, {100, 1, kC1}}},
      {"linear 0 mid 20", 101, 3, 2, kC1, kC2, 20, 0, 0, 0, 0, {{20, 0, kAverage}, {0, 2, kC1}}},
      {"linear 0 bands",
       101,
       3,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       0,
       10,
       {{5, 1, kC1}, {10, 1, kC1}, {50, 1, kAverage}, {90, 1, kC2}, {95, 1, kC2}}},
      {"linear 90",
       3,
       101,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       90,
       0,
       {{1, 0, kC2}, {1, 50, kAverage}, {1, 100, kC1}}},
      {"linear 270",
       3,
       101,
       2,
       kC1,
       kC2,
       50,
       0,
       0,
       270,
       0,
       {{1, 0, kC1}, {1, 50, kAverage}, {1, 100, kC2}}},
      // Meshes: colour 1 outside, the average on the inner box, colour 2 at the centre.
      {"rectangle mesh",
       41,
       31,
       5,
       kC1,
       kC2,
       50,
       0,
       0,
       0,
       0,
       {{20, 15, kC2},
        {30, 15, kAverage},
        {30, 22, kAverage},
        {10, 8, kAverage},
        {25, 15, RGB(191, 80, 64)},
        {0, 0, kC1},
        {40, 30, kC1}}},
      {"square mesh",
       41,
       31,
       4,
       kC1,
       kC2,
       50,
       0,
       0,
       0,
       0,
       {{20, 15, kC2}, {30, 15, kAverage}, {20, 25, kAverage}, {30, 25, kAverage}}},
  };
  for (const Shape& s : shapes) {
    CLxDib target(LxCreateDib24(nullptr, s.w, s.h));
    // A shape that cannot be drawn ends the test here, since its pixels would tell nothing. A
    // wrong pixel only records a failure, and the remaining points are still checked.
    ASSERT_EQ(
        LxGradientFill(target.GetHandle(), s.mode, s.c1, s.c2, s.mid, s.centerX, s.centerY, s.angle, s.size), 1)
        << s.name;
    for (const Point& p : s.points)
      EXPECT_EQ(At(target.GetHandle(), p.x, p.y), p.expected) << s.name << " at " << p.x << "," << p.y;
  }
}

TEST_F(GradientTest, WholeBitmapCases) {
  // Radial with size 100: colour 1 everywhere but the centre pixel.
  CLxDib radial(LxCreateDib24(nullptr, 9, 7));
  // Size 100 shrinks the reach to 0, so no pixel is left for shading and colour 2 remains only at
  // distance 0.
  LxGradientFill(radial.GetHandle(), 1, kC1, kC2, 50, 0, 0, 0, 100);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(At(radial.GetHandle(), x, y), x == 4 && y == 3 ? kC2 : kC1) << x << "," << y;
  // The rectangle mesh with size 50 collapses onto the centre: colour 1 everywhere.
  CLxDib mesh(LxCreateDib24(nullptr, 9, 7));
  LxGradientFill(mesh.GetHandle(), 5, kC1, kC2, 50, 0, 0, 0, 50);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(At(mesh.GetHandle(), x, y), kC1);
  // The square mesh is the same at 0, 90, 180 and 270 degrees and stands on a corner at 45.
  CLxDib square0(LxCreateDib24(nullptr, 41, 31));
  LxGradientFill(square0.GetHandle(), 4, kC1, kC2, 50, 0, 0, 0, 0);
  // The angles below must match this copy byte for byte, even though the bitmap is wider than it
  // is high. The square is therefore laid out from one side length, not from width and height
  // separately.
  const raster_test::LxDibViewCopy straight(square0.GetHandle());
  for (int angle : {90, 180, 270}) {
    CLxDib turned(LxCreateDib24(nullptr, 41, 31));
    LxGradientFill(turned.GetHandle(), 4, kC1, kC2, 50, 0, 0, angle, 0);
    EXPECT_TRUE(straight.Same(turned.GetHandle())) << angle;
  }
  CLxDib diamond(LxCreateDib24(nullptr, 41, 31));
  LxGradientFill(diamond.GetHandle(), 4, kC1, kC2, 50, 0, 0, 45, 0);
  EXPECT_FALSE(straight.Same(diamond.GetHandle()));
  EXPECT_EQ(At(diamond.GetHandle(), 20, 15), kC2);
  // Along the axis the diamond is nearer its edge than the square is.
  EXPECT_NE(At(diamond.GetHandle(), 30, 15), kAverage);
}

TEST_F(GradientTest, DegenerateCasesTakeAnEndColourExactly) {
  // A 1 x 1 radial fill: reach 0, so the centre pixel is colour 2.
  CLxDib one(LxCreateDib24(nullptr, 1, 1));
  EXPECT_EQ(LxGradientFill(one.GetHandle(), 1, kC1, kC2, 50, 0, 0, 0, 0), 1);
  EXPECT_EQ(At(one.GetHandle(), 0, 0), kC2);
  // A linear fill whose first part has no length (2 x 2, size 50, mid 50): the pixel at its
  // start takes colour 1.
  CLxDib axis(LxCreateDib24(nullptr, 2, 2));
  // With size 50 and mid 50 there is no distance left between the start and the average, so a
  // plain ratio would divide zero by zero. The end colours must then be chosen by comparison.
  EXPECT_EQ(LxGradientFill(axis.GetHandle(), 2, kC1, kC2, 50, 0, 0, 30, 50), 1);
  EXPECT_EQ(At(axis.GetHandle(), 1, 1), kC1);
  EXPECT_EQ(At(axis.GetHandle(), 0, 1), kC1);
  EXPECT_EQ(At(axis.GetHandle(), 1, 0), kC2);
  // Every shape over small and degenerate sizes and parameters stays within its two colours'
  // channels (nothing out of a division by zero).
  const int sizes[][2] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {7, 4}};
  // Runs 2700 fills: 5 sizes, 5 modes, 2 mids, 3 sizes of the plain part, 6 angles and 3 centres.
  // The values sit at the ends of their ranges, where radii and lengths tend to become zero.
  for (const auto& wh : sizes)
    for (int mode = 1; mode <= 5; ++mode)
      for (int mid : {0, 100})
        for (int size : {0, 50, 100})
          for (int angle : {0, 30, 90, 135, 200, 300})
            for (int centre : {-100, 0, 100}) {
              CLxDib t(LxCreateDib24(nullptr, wh[0], wh[1]));
              ASSERT_EQ(LxGradientFill(t.GetHandle(), mode, RGB(0, 0, 0), RGB(200, 200, 200), mid, centre,
                                       centre, angle, size),
                        1);
              for (int y = 0; y < wh[1]; ++y)
                for (int x = 0; x < wh[0]; ++x) {
                  const Bytes p = Px(t.GetHandle(), x, y);
                  // Both colours are grey with equal channels, so each blend must be grey too and
                  // no brighter than 200. A channel that wraps round or comes from an invalid
                  // number is likely to break one of the two conditions.
                  EXPECT_TRUE(p[0] <= 200 && p[0] == p[1] && p[1] == p[2])
                      << mode << " " << mid << " " << size << " " << angle << " " << centre;
                }
            }
}

TEST_F(GradientTest, TargetsOtherThan24BitAreRefused) {
  CLxDib t32(LxCreateDib32(nullptr, 4, 4, 9)), t8(LxCreateDib8Gray(nullptr, 4, 4, nullptr));
  // The copies are taken before the loop and compared once after it, so they cover the refusals of
  // all five modes together.
  const raster_test::LxDibViewCopy before32(t32.GetHandle()), before8(t8.GetHandle());
  for (int mode = 1; mode <= 5; ++mode) {
    EXPECT_EQ(LxGradientFill(t32.GetHandle(), mode, kC1, kC2, 50, 0, 0, 0, 0), 0);
    EXPECT_EQ(LxGradientFill(t8.GetHandle(), mode, kC1, kC2, 50, 0, 0, 0, 0), 0);
  }
  EXPECT_EQ(LxGradientFill(nullptr, 1, kC1, kC2, 50, 0, 0, 0, 0), 0);
  EXPECT_TRUE(before32.Same(t32.GetHandle()));
  EXPECT_TRUE(before8.Same(t8.GetHandle()));
  // Unknown modes paint nothing but succeed; the rectangle form knows only 2, 4 and 5.
  CLxDib t24(LxCreateDib24(nullptr, 4, 4));
  const raster_test::LxDibViewCopy before24(t24.GetHandle());
  // Here 1 means that the target was acceptable, not that anything was drawn; only the comparison
  // with the snapshot shows that nothing was.
  EXPECT_EQ(LxGradientFill(t24.GetHandle(), 0, kC1, kC2, 50, 0, 0, 0, 0), 1);
  EXPECT_EQ(LxGradientFill(t24.GetHandle(), 6, kC1, kC2, 50, 0, 0, 0, 0), 1);
  EXPECT_EQ(LxGradientFill(t24.GetHandle(), 2, kC1, kC2, 50, 0, 0, 450, 0), 1); // a multiple of 90 beyond 270
  EXPECT_TRUE(before24.Same(t24.GetHandle()));
  // Mode 1 is valid for LxGradientFill but not for this form, which reports 0 where LxGradientFill
  // reports 1 for a mode it does not know.
  EXPECT_EQ(LxGradientFillGdi(t24.GetHandle(), 1, kC1, kC2, 50, 0, 0, 0, 0), 0);
  // Mode 5 is one this form does know, so the refusal comes from the 32-bpp target.
  EXPECT_EQ(LxGradientFillGdi(t32.GetHandle(), 5, kC1, kC2, 50, 0, 0, 0, 0), 0);
}

// TRIVERTEX channels are 16 bits wide with the 8-bit value in the high byte, so 255 becomes
// 0xFF00. The shift happens in int, and its largest result, 65280, still fits a COLOR16.
TRIVERTEX Vertex(LONG x, LONG y, BYTE r, BYTE g, BYTE b) {
  TRIVERTEX v;
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(r << 8);
  v.Green = static_cast<COLOR16>(g << 8);
  v.Blue = static_cast<COLOR16>(b << 8);
  return v;
}

TEST_F(GradientTest, PlatformRectanglesShadeFromEdgeToEdge) {
  CLxDib row(LxCreateDib24(nullptr, 5, 2)), column(LxCreateDib32(nullptr, 1, 5, 0));
  const TRIVERTEX h[2] = {Vertex(5, 2, 255, 255, 255), Vertex(0, 0, 0, 0, 0)}; // either order
  TRIVERTEX v[2] = {Vertex(0, 0, 0, 0, 0), Vertex(1, 5, 255, 255, 255)};
  v[1].Alpha = 0xFF00;
  const GRADIENT_RECT one{0, 1};
  {
    // The inner block ends the Held objects before the pixels are read back below.
    Held hr(row.GetHandle()), hc(column.GetHandle());
    EXPECT_TRUE(platform::GradientFill(hr, h, 2, &one, 1, GRADIENT_FILL_RECT_H));
    EXPECT_TRUE(platform::GradientFill(hc, v, 2, &one, 1, GRADIENT_FILL_RECT_V));
  }
  // The last pixel takes the full end colour, so the step is 255 / 4 for 5 pixels, not 255 / 5:
  // 63.75, 127.5 and 191.25 truncate to 63, 127 and 191.
  const BYTE ramp[5] = {0, 63, 127, 191, 255};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Px(row.GetHandle(), i, 1), (Bytes{ramp[i], ramp[i], ramp[i]})) << i;
    EXPECT_EQ(Px(column.GetHandle(), 0, i), (Bytes{ramp[i], ramp[i], ramp[i], ramp[i]})) << i;
  }
}

TEST_F(GradientTest, PlatformTrianglesMeetWithoutGapsOrOverlaps) {
  // Two triangles over a 4 x 4 square: the shared diagonal belongs to exactly one of them.
  CLxDib t(LxCreateDib24(nullptr, 4, 4));
  // The background is neither red nor blue, so a pixel missed by both triangles would keep (1, 1,
  // 1) and fail the check below.
  Fill(t.GetHandle(), {1, 1, 1});
  const TRIVERTEX red[3] = {Vertex(0, 0, 255, 0, 0), Vertex(4, 0, 255, 0, 0),
                            Vertex(0, 4, 255, 0, 0)};
  const TRIVERTEX blue[3] = {Vertex(4, 0, 0, 0, 255), Vertex(4, 4, 0, 0, 255),
                             Vertex(0, 4, 0, 0, 255)};
  const GRADIENT_TRIANGLE tri{0, 1, 2};
  {
    Held ht(t.GetHandle());
    EXPECT_TRUE(platform::GradientFill(ht, red, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_TRUE(platform::GradientFill(ht, blue, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
  }
  // Pixels are tested at their whole-number coordinates. Those with x + y = 4, such as (1, 3), lie
  // exactly on the shared edge and belong to the blue triangle. Red is drawn first, so a blue
  // triangle reaching any further would overwrite it.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(At(t.GetHandle(), x, y), x + y < 4 ? RGB(255, 0, 0) : RGB(0, 0, 255)) << x << "," << y;
  // Shared vertices in one call, the triangles wound both ways: no pixel is left out.
  CLxDib u(LxCreateDib24(nullptr, 4, 4));
  const TRIVERTEX quad[4] = {Vertex(0, 0, 255, 0, 0), Vertex(4, 0, 255, 0, 0),
                             Vertex(0, 4, 255, 0, 0), Vertex(4, 4, 255, 0, 0)};
  // Both triples wind the opposite way from the red and blue triangles above. Vertices 1 and 2,
  // the ends of the diagonal, serve both triangles. The edge rule must not depend on the winding,
  // or the pixels on the diagonal could be dropped.
  const GRADIENT_TRIANGLE pair[2] = {{0, 2, 1}, {1, 2, 3}};
  {
    Held hu(u.GetHandle());
    EXPECT_TRUE(platform::GradientFill(hu, quad, 4, pair, 2, GRADIENT_FILL_TRIANGLE));
  }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(u.GetHandle(), x, y), RGB(255, 0, 0));
}

// Each pixel mixes the corner colours by its position in the triangle. At (2, 2) the weights are
// 0.6, 0.2 and 0.2, which gives 153, 51 and 51; at (5, 0), halfway along the top edge, they are
// 0.5, 0.5 and 0, and 127.5 truncates to 127.
TEST_F(GradientTest, PlatformTrianglesMixTheirCornerColours) {
  CLxDib t(LxCreateDib24(nullptr, 11, 11));
  const TRIVERTEX corners[3] = {Vertex(0, 0, 255, 0, 0), Vertex(10, 0, 0, 255, 0),
                                Vertex(0, 10, 0, 0, 255)};
  const GRADIENT_TRIANGLE tri{0, 1, 2};
  {
    Held ht(t.GetHandle());
    EXPECT_TRUE(platform::GradientFill(ht, corners, 3, &tri, 1, GRADIENT_FILL_TRIANGLE));
  }
  EXPECT_EQ(At(t.GetHandle(), 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(At(t.GetHandle(), 5, 0), RGB(127, 127, 0));
  EXPECT_EQ(At(t.GetHandle(), 0, 5), RGB(127, 0, 127));
  EXPECT_EQ(At(t.GetHandle(), 2, 2), RGB(153, 51, 51));
  EXPECT_EQ(At(t.GetHandle(), 9, 9), RGB(0, 0, 0)); // outside
}

TEST_F(GradientTest, PlatformRefusesBadMeshes) {
  CLxDib t(LxCreateDib24(nullptr, 4, 4)), t8(LxCreateDib8Gray(nullptr, 4, 4, nullptr));
  const TRIVERTEX v[3] = {Vertex(0, 0, 255, 0, 0), Vertex(4, 0, 255, 0, 0),
                          Vertex(0, 4, 255, 0, 0)};
  // Index 3 is one past the last of the three vertices. The call must reject the mesh before it
  // draws, because the vertex array ends at index 2.
  const GRADIENT_TRIANGLE bad{0, 1, 3};
  const GRADIENT_TRIANGLE good{0, 1, 2};
  const raster_test::LxDibViewCopy before(t.GetHandle());
  {
    Held ht(t.GetHandle()), h8(t8.GetHandle());
    EXPECT_FALSE(platform::GradientFill(ht, v, 3, &bad, 1, GRADIENT_FILL_TRIANGLE));
    // 7 is none of the three fill kinds used here: horizontal, vertical and triangle.
    EXPECT_FALSE(platform::GradientFill(ht, v, 3, &good, 1, 7));
    EXPECT_FALSE(platform::GradientFill(ht, nullptr, 3, &good, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_FALSE(platform::GradientFill(h8, v, 3, &good, 1, GRADIENT_FILL_TRIANGLE));
    // Far-away vertices are held at a bound and still draw what lies on the bitmap.
    const TRIVERTEX huge[3] = {Vertex(-2000000000, -2000000000, 9, 9, 9),
                               Vertex(2000000000, -2000000000, 9, 9, 9),
                               Vertex(0, 2000000000, 9, 9, 9)};
    // This comparison has to come before the next call, which does paint.
    EXPECT_TRUE(before.Same(t.GetHandle()));
    // Each coordinate fits a LONG, but the distance between the two upper vertices is 4000000000,
    // which does not fit 32 bits. Without the bound the edge arithmetic could overflow.
    EXPECT_TRUE(platform::GradientFill(ht, huge, 3, &good, 1, GRADIENT_FILL_TRIANGLE));
  }
  EXPECT_EQ(At(t.GetHandle(), 3, 3), RGB(9, 9, 9));
}

TEST_F(GradientTest, GradientsOnAContext) {
  CLxDib row(LxCreateDib24(nullptr, 5, 1)), rows(LxCreateDib24(nullptr, 1, 7)),
      glass(LxCreateDib24(nullptr, 1, 10)), solid(LxCreateDib24(nullptr, 3, 3));
  {
    Held hr(row.GetHandle()), hs(rows.GetHandle()), hg(glass.GetHandle()), ho(solid.GetHandle());
    EXPECT_EQ(
        LxGetGradientFill().Fill(hr, RECT{0, 0, 5, 1}, RGB(0, 0, 0), RGB(255, 255, 255), 0, 50), 1);
    LxBandedGradient(hs, 0, 0, 1, 7, RGB(0, 0, 0), RGB(255, 255, 255));
    LxGlassGradient(hg, 0, 0, 1, 10, RGB(40, 80, 160), 30);
    EXPECT_EQ(LxGradientRectOnDc(ho, RECT{0, 0, 3, 3}, RGB(1, 2, 3), RGB(1, 2, 3), true), 1);
  }
  // The average colour 127 at 50 percent of the width (2.5 rounds to 3).
  const BYTE ramp[5] = {0, 63, 127, 127, 255};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(row.GetHandle(), x, 0)[0], ramp[x]) << x;
  // Bands of 7 rows: l = 2; black to m (60 %: 153) over rows 0-1, m to white over rows 2-4,
  // white in rows 5-6.
  EXPECT_EQ(At(rows.GetHandle(), 0, 0), RGB(0, 0, 0));
  // A part of two rows has only its end colours, so black is followed directly by 153. The next
  // part starts from 153 again, which repeats the value in row 2.
  EXPECT_EQ(At(rows.GetHandle(), 0, 1), RGB(153, 153, 153));
  EXPECT_EQ(At(rows.GetHandle(), 0, 2), RGB(153, 153, 153));
  EXPECT_EQ(At(rows.GetHandle(), 0, 4), RGB(255, 255, 255));
  EXPECT_EQ(At(rows.GetHandle(), 0, 6), RGB(255, 255, 255));
  // Glass: lighter at the top, the colour in the middle, deeper at the bottom.
  LxHlsRecord light(RGB(40, 80, 160)), deep(RGB(40, 80, 160));
  light.ScaleLightness(1.07, 0);
  deep.ScaleSaturation(1.4, 0);
  deep.ScaleLightness(0.91, 0);
  EXPECT_EQ(At(glass.GetHandle(), 0, 0), light.ToRgb());
  EXPECT_EQ(At(glass.GetHandle(), 0, 4), RGB(40, 80, 160));
  EXPECT_EQ(At(glass.GetHandle(), 0, 9), deep.ToRgb());
  // Equal end colours must give a flat area with no rounding drift. The index walks all nine
  // pixels, row by row.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(At(solid.GetHandle(), i % 3, i / 3), RGB(1, 2, 3));
}

} // namespace
