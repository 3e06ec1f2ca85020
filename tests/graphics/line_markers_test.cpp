// Line-end markers: their outlines, which end each one serves, and their placement by AGG's
// marker converter over the terminal-markers generator.

#include "graphics/line_markers.h"

#include <agg_conv_marker.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>
#include <agg_trans_affine.h>
#include <agg_vcgen_markers_term.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Vertex {
  double x, y;
  unsigned cmd;
};

template <class Source> std::vector<Vertex> Vertices(Source& source, unsigned pathId) {
  source.rewind(pathId);
  std::vector<Vertex> out;
  double x = 0, y = 0;
  for (unsigned cmd; !agg::is_stop(cmd = source.vertex(&x, &y));) {
    out.push_back({x, y, cmd});
    if (out.size() > 10000) break;
  }
  return out;
}

TEST(ArrowMarker, OutlineOfTheHead) {
  CArrowMarker arrow;
  arrow.Init(0, 4, 3, 2, true, false);
  const std::vector<Vertex> v = Vertices(arrow, 0);
  ASSERT_EQ(v.size(), 5u);
  const double expected[4][2] = {{0, 0}, {6, -3}, {4, 0}, {6, 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(v[i].x, expected[i][0]);
    EXPECT_DOUBLE_EQ(v[i].y, expected[i][1]);
    EXPECT_EQ(v[i].cmd, i == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to);
  }
  EXPECT_EQ(v[4].cmd, 0x5Fu); // end of polygon, closed, counter-clockwise
}

TEST(Markers, EachServesOnlyTheEndItWasMadeFor) {
  CArrowMarker tailArrow, headArrow;
  tailArrow.Init(1, 4, 3, 2, true, false);
  headArrow.Init(1, 4, 3, 2, false, true);
  CSquareMarker tailSquare, headSquare;
  tailSquare.Init(10, true, false);
  headSquare.Init(10, false, true);
  CCircleMarker tailCircle, headCircle;
  tailCircle.Init(10, true, false);
  headCircle.Init(10, false, true);

  EXPECT_FALSE(Vertices(tailArrow, 0).empty());
  EXPECT_TRUE(Vertices(tailArrow, 1).empty());
  EXPECT_TRUE(Vertices(headArrow, 0).empty());
  EXPECT_FALSE(Vertices(headArrow, 1).empty());
  EXPECT_FALSE(Vertices(tailSquare, 0).empty());
  EXPECT_TRUE(Vertices(tailSquare, 1).empty());
  EXPECT_TRUE(Vertices(headSquare, 0).empty());
  EXPECT_FALSE(Vertices(headSquare, 1).empty());
  EXPECT_FALSE(Vertices(tailCircle, 0).empty());
  EXPECT_TRUE(Vertices(tailCircle, 1).empty());
  EXPECT_TRUE(Vertices(headCircle, 0).empty());
  EXPECT_FALSE(Vertices(headCircle, 1).empty());

  // Path ids above 1 give nothing, even for a marker made for both ends.
  CArrowMarker both;
  both.Init(1, 4, 3, 2, true, true);
  both.Rewind(2);
  double x = 0, y = 0;
  EXPECT_EQ(both.Vertex(&x, &y), static_cast<unsigned>(agg::path_cmd_stop));
  CSquareMarker bothSquare;
  bothSquare.Init(10, true, true);
  EXPECT_TRUE(Vertices(bothSquare, 2).empty());
}

TEST(Markers, SquareSideAndCircleRadiusFollowTheSize) {
  CSquareMarker square;
  square.Init(10, true, true);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Vertex& v : Vertices(square, 0)) {
    if (!agg::is_vertex(v.cmd)) continue;
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_DOUBLE_EQ(minX, -5);
  EXPECT_DOUBLE_EQ(maxX, 5);
  EXPECT_DOUBLE_EQ(minY, -5);
  EXPECT_DOUBLE_EQ(maxY, 5);

  CCircleMarker circle;
  circle.Init(10, true, true);
  int points = 0;
  for (const Vertex& v : Vertices(circle, 1)) {
    if (!agg::is_vertex(v.cmd)) continue;
    ++points;
    EXPECT_NEAR(std::hypot(v.x, v.y), 10, 1e-9);
  }
  EXPECT_GE(points, 8);
}

// A line from (10, 20) to (50, 20) with an arrow at its end: the converter puts the arrow's tip
// beyond the end of the line, pointing away from it; its own transform scales the marker.
TEST(Markers, TheMarkerConverterPlacesAndTurnsThem) {
  agg::vcgen_markers_term ends;
  ends.add_vertex(10, 20, agg::path_cmd_move_to);
  ends.add_vertex(50, 20, agg::path_cmd_line_to);
  CArrowMarker arrow;
  arrow.Init(5, 4, 3, 2, false, true);
  agg::conv_marker<agg::vcgen_markers_term, CArrowMarker> placed(ends, arrow);

  std::vector<Vertex> v = Vertices(placed, 0);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_NEAR(v[0].x, 55, 1e-9); // tip
  EXPECT_NEAR(v[0].y, 20, 1e-9);
  EXPECT_NEAR(v[1].x, 44, 1e-9); // barbs at d2 + d4 back along the line
  EXPECT_NEAR(std::abs(v[1].y - 20), 3, 1e-9);
  EXPECT_NEAR(v[2].x, 46, 1e-9); // notch

  placed.transform() *= agg::trans_affine_scaling(2);
  v = Vertices(placed, 0);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_NEAR(v[0].x, 60, 1e-9);
  EXPECT_NEAR(v[1].x, 38, 1e-9);

  // Rasterised: the head is drawn at the end, nothing at the start.
  constexpr int kW = 64, kH = 40;
  std::vector<agg::int8u> pixels(kW * kH * 3, 255);
  agg::rendering_buffer buffer(pixels.data(), kW, kH, kW * 3);
  agg::pixfmt_bgr24 format(buffer);
  agg::renderer_base<agg::pixfmt_bgr24> base(format);
  agg::rasterizer_scanline_aa<> rasterizer;
  agg::scanline_u8 scanline;
  placed.transform().reset();
  rasterizer.add_path(placed);
  agg::render_scanlines_aa_solid(rasterizer, scanline, base, agg::rgba8(0, 0, 255));
  auto blue = [&](int x, int y) { return pixels[(y * kW + x) * 3]; };
  auto red = [&](int x, int y) { return pixels[(y * kW + x) * 3 + 2]; };
  EXPECT_EQ(red(50, 20), 0); // inside the head
  EXPECT_EQ(blue(50, 20), 255);
  EXPECT_EQ(red(10, 20), 255); // the start has no marker
  EXPECT_EQ(red(58, 20), 255); // beyond the tip
}

// The tail marker sits at the start and points away from the line the other way.
TEST(Markers, TheTailMarkerSitsAtTheStart) {
  agg::vcgen_markers_term ends;
  ends.add_vertex(10, 20, agg::path_cmd_move_to);
  ends.add_vertex(30, 20, agg::path_cmd_line_to);
  ends.add_vertex(30, 40, agg::path_cmd_line_to);
  CCircleMarker circle;
  circle.Init(3, true, false);
  agg::conv_marker<agg::vcgen_markers_term, CCircleMarker> placed(ends, circle);
  const std::vector<Vertex> v = Vertices(placed, 0);
  ASSERT_FALSE(v.empty());
  for (const Vertex& p : v)
    if (agg::is_vertex(p.cmd)) {
      EXPECT_NEAR(std::hypot(p.x - 10, p.y - 20), 3, 1e-9);
    }
}

} // namespace
