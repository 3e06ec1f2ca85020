// The line record's width queries, its line-end marker geometry and the markers it adds to the
// rasteriser.

#include "model/prt_line.h"

#include <agg_path_storage.h>
#include <agg_pixfmt_rgb.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

struct Metrics {
  double d1, d2, d3, d4;
};

Metrics Caps(const CPrtLine& line, int start) {
  Metrics m{-1, -1, -1, -1};
  EXPECT_EQ(line.GetCapMetrics(start, &m.d1, &m.d2, &m.d3, &m.d4), 1);
  return m;
}

CPrtLine Line(double width, int size, int startCode, int endCode) {
  CPrtLine line(3, 1);
  line.SetWidth(width);
  line.SetMarkerSize(static_cast<BYTE>(size));
  line.SetStartMarker(static_cast<BYTE>(startCode));
  line.SetEndMarker(static_cast<BYTE>(endCode));
  return line;
}

TEST(LineRecordTest, WidthQueriesFollowTheState) {
  CPrtLine line(3, 1);
  line.SetWidth(2.5);
  EXPECT_EQ(line.GetWidth(), 2.5);
  EXPECT_EQ(line.GetPixelWidth(), 3);
  line.SetState(0);
  EXPECT_EQ(line.GetWidth(), 0.0);
  EXPECT_EQ(line.GetPixelWidth(), 0);
  line.SetState(2);
  EXPECT_EQ(line.GetWidth(), 0.0);
}

TEST(LineRecordTest, CapMetricsOfEveryMarkerKind) {
  const double t26 = static_cast<float>(std::tan(0.45378559827804565));
  const double t18 = static_cast<float>(std::tan(0.3141592741012573));
  const double u45 = static_cast<float>(std::tan(0.7853981852531433));
  const double u50 = static_cast<float>(std::tan(0.8726646304130554));
  // Width 4 and size 40: r = 2 and q = 40 * 2 * 10 / 100 + 2 = 10.
  const double w = 4, q = 10;
  struct Case {
    int code;
    Metrics expected;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}},
      {1, {6, 0, 0, 0}},
      {2, {12, 0, 0, 0}},
      {3, {12, 0, 0, 0}},
      {4, {4, 6, 10, 0}},
      {5, {w / (2 * t26) + 2, q / t26 - (w / (2 * t26) + 2), q, 0}},
      {6, {w / (2 * t18) + 2, q / t18 - (w / (2 * t18) + 2), q, 0}},
      {7, {w / (2 * t18) + 2, q / t18 - (w / (2 * t18) + 2) - u45 * q, q, u45 * q}},
      {8, {w / (2 * t26) + 2, q / t26 - (w / (2 * t26) + 2) - u50 * q, q, u50 * q}},
      {9, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const CPrtLine line = Line(w, 40, c.code, 0);
    const Metrics m = Caps(line, 1);
    EXPECT_NEAR(m.d1, c.expected.d1, 1e-4);
    EXPECT_NEAR(m.d2, c.expected.d2, 1e-4);
    EXPECT_NEAR(m.d3, c.expected.d3, 1e-4);
    EXPECT_NEAR(m.d4, c.expected.d4, 1e-4);
    // The end end reads the end marker, here 0.
    const Metrics other = Caps(line, 0);
    EXPECT_EQ(other.d1, 0.0);
  }
}

TEST(LineRecordTest, CapMetricsUseTheStoredWidthWhateverTheState) {
  CPrtLine line = Line(4, 0, 4, 0);
  line.SetState(0);
  const Metrics m = Caps(line, 1);
  EXPECT_EQ(m.d1, 4.0);
  EXPECT_EQ(m.d3, 2.0); // size 0: half the width
  const Metrics dot = Caps(Line(4, 0, 1, 0), 1);
  EXPECT_EQ(dot.d1, 0.0);
}

// A damaged record's negative or non-numeric width counts as 0, so that no NaN reaches AGG.
TEST(LineRecordTest, UnusableStoredWidthsCountAsZero) {
  for (double width :
       {-4.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(width);
    for (int code = 1; code <= 8; ++code) {
      const Metrics m = Caps(Line(width, 40, code, 0), 1);
      for (double d : {m.d1, m.d2, m.d3, m.d4}) EXPECT_TRUE(std::isfinite(d)) << code;
    }
    const Metrics arrow = Caps(Line(width, 40, 4, 0), 1);
    EXPECT_EQ(arrow.d1, 0.0);
    EXPECT_EQ(arrow.d3, 0.0);
    EXPECT_EQ(Line(width, 0, 0, 0).GetWidth(), 0.0);
    EXPECT_EQ(Line(width, 0, 0, 0).GetStoredWidth() == width || std::isnan(width), true);
  }
}

// Renders the markers of a horizontal line from (20, 20) to (80, 20) into a white 100 x 40
// picture and answers the blue byte of each pixel (0 where painted fully).
std::vector<int> Render(const CPrtLine& line) {
  constexpr int kW = 100, kH = 40;
  std::vector<agg::int8u> pixels(kW * kH * 3, 255);
  agg::rendering_buffer buffer(pixels.data(), kW, kH, kW * 3);
  agg::pixfmt_bgr24 format(buffer);
  agg::renderer_base<agg::pixfmt_bgr24> base(format);
  agg::rasterizer_scanline_aa<> rasterizer;
  agg::scanline_u8 scanline;
  agg::path_storage path;
  path.move_to(20, 20);
  path.line_to(80, 20);
  line.DrawLineEnds(rasterizer, path);
  agg::render_scanlines_aa_solid(rasterizer, scanline, base, agg::rgba8(0, 0, 0));
  std::vector<int> blue(kW * kH);
  for (int i = 0; i < kW * kH; ++i) blue[i] = pixels[i * 3];
  return blue;
}

int PaintedIn(const std::vector<int>& blue, int x0, int x1) {
  int count = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = x0; x < x1; ++x) count += blue[y * 100 + x] < 128;
  return count;
}

TEST(LineRecordTest, DrawLineEndsAddsOnlyTheMarkersThatAreSet) {
  EXPECT_EQ(PaintedIn(Render(Line(4, 40, 0, 0)), 0, 100), 0);

  // Only the head: an arrow around the end point, nothing at the start.
  const std::vector<int> head = Render(Line(4, 40, 0, 4));
  EXPECT_EQ(PaintedIn(head, 0, 50), 0);
  EXPECT_GT(PaintedIn(head, 60, 100), 20);
  EXPECT_LT(head[20 * 100 + 82], 128); // the tip lies beyond the end, along the line

  // A dot at the start only: a disc of radius 6 around (20, 20).
  const std::vector<int> dot = Render(Line(4, 40, 1, 0));
  EXPECT_LT(dot[20 * 100 + 20], 128);
  EXPECT_LT(dot[16 * 100 + 20], 128);
  EXPECT_GT(dot[12 * 100 + 20], 128);
  EXPECT_EQ(PaintedIn(dot, 50, 100), 0);

  // A square of side 12 and the diamond (the square turned by 45 degrees) at the end.
  const std::vector<int> square = Render(Line(4, 40, 0, 2));
  const std::vector<int> diamond = Render(Line(4, 40, 0, 3));
  EXPECT_LT(square[15 * 100 + 75], 128);  // a corner region of the square
  EXPECT_GT(diamond[15 * 100 + 75], 128); // outside the diamond
  EXPECT_LT(diamond[13 * 100 + 80], 128); // near the diamond's top tip, 8.5 above the end
  EXPECT_GT(square[13 * 100 + 80], 128);
}

} // namespace
