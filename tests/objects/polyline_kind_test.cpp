/*
 * Places polylines and curves on a test page, draws them and reads the result back as pixels, ink
 * bounds, regions and path vertices. Points are fractions of the object's rectangle, so each
 * expected coordinate follows from the rectangle and the point list. The tests that draw call
 * Start or SetRunMode before Draw; the others ask the object directly for its region, its path or
 * its loaded points. AddFigure hands the figure to the project and returns a raw pointer, which
 * holds only while the project keeps that figure.
 */
#include "shape_fixture.h"

#include "objects/curve_object.h"
#include "objects/polyline_object.h"
#include "platform/gdi/region.h"

#include <agg_bounding_rect.h>

#include <cmath>

using namespace shape_test;

namespace {

using Points = std::vector<CPointF>;

// In the rectangle {20, 20, 120, 120} these become (20, 20), (120, 20) and (70, 120), a triangle
// standing on its tip.
const Points kTriangle{{0, 0}, {1, 0}, {0.5, 1}};

// A polyline whose states hold no fill, background or effects record at all.
class BareOutline : public CMenuObjectPolyline {
public:
  // The states are built here and not by the base constructor, because a virtual call made from
  // there would not reach this class's DeclareStateProperties.
  BareOutline() : CMenuObjectPolyline(WithoutStates{}) {
    SetTypeId(ObjectTypePolyline);
    BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
    Bind();
  }
  void DeclareStateProperties(CObjectStateBase& state) override {
    DeclareCommonStateRecords(state, -1);
    AddStateRecords(state, {PropertyTypeLine, PropertyTypeShadow});
    state.Attach(this);
  }
};

class PolylineKindTest : public ShapeTest {
protected:
  // Points and the closed flag are set before the figure is placed and handed over. The project
  // owns it afterwards, so the returned pointer must not be used once the list is cleared.
  template <class Kind = CMenuObjectPolyline>
  Kind* AddFigure(const Points& points, const RECT& rect, bool closed) {
    auto made = std::make_unique<Kind>();
    made->GetPoints() = points;
    made->SetClosed(closed ? 1 : 0);
    Place(*made, rect);
    return tree_test::AddChild(project, std::move(made));
  }
  // The vertices of a path, with the command of the last one.
  static std::vector<CPointF> Vertices(agg::path_storage& path, unsigned* last = nullptr) {
    // A closing command carries no point, so it adds nothing to the list but still ends up in
    // last. That is how a caller can tell a closed path from an open one.
    std::vector<CPointF> out;
    double x = 0, y = 0;
    path.rewind(0);
    for (unsigned command; !agg::is_stop(command = path.vertex(&x, &y));) {
      if (agg::is_vertex(command)) out.push_back({x, y});
      if (last) *last = command;
    }
    return out;
  }
  // A record of the polyline whose key 501 is replaced by the given point list.
  static unfs::Settings RecordWithPoints(CMenuObjectPolyline& source, unfs::Settings& list) {
    unfs::Settings record;
    source.Serialize(kSerializeAll, record, 1);
    record.SelectKey(501).WriteNested(list); // the later entry is the one read
    // Mode 0 turns the written record into one that can be read.
    record.SetMode(0);
    return record;
  }
};

TEST_F(PolylineKindTest, ATriangleClosedAndOpen) {
  for (bool closed : {true, false}) {
    ClearPage();
    auto* figure = AddFigure(kTriangle, {20, 20, 120, 120}, closed);
    Start();
    SolidFill(figure->GetFlooding(), RGB(255, 0, 0));
    Draw(*figure);
    // At y = 30 the triangle spans x 25 to 115 and at y = 110 it spans 65 to 75, so x = 70 is
    // inside both times. At y = 100 it spans 60 to 80, which leaves x = 30 outside.
    EXPECT_EQ(Px(70, 30), kRedPixel) << closed;   // inside, near the top edge
    EXPECT_EQ(Px(70, 110), kRedPixel) << closed;  // near the bottom vertex
    EXPECT_EQ(Px(30, 100), kWhite) << closed;     // outside, beside the bottom vertex
    EXPECT_EQ(Px(70, 20), kBlackPixel) << closed; // the top edge's border
    // The edge from the bottom vertex back to the first point has a border only when closed.
    const DWORD closing = Px(45, 70);
    if (closed) {
      // The shift leaves the red channel. A black border makes it dark, while red fill and white
      // page both keep it near 255, so the open case holds however the fill's edge is blended.
      EXPECT_LT(closing >> 16, 80u) << std::hex << closing;
    } else {
      EXPECT_GT(closing >> 16, 200u) << std::hex << closing;
    }
    // The next pass adds a figure of its own, so this one goes first.
    project.GetObjectList()->Clear(true);
  }
}

TEST_F(PolylineKindTest, NothingIsDrawnWithoutTwoPointsOrWithoutItsParent) {
  struct Case {
    Points points;
    bool attached;
  };
  const Case cases[] = {{{}, true}, {{{0, 0}}, true}, {{{0, 0}, {1, 1}}, false}};
  for (const Case& c : cases) {
    auto made = std::make_unique<CMenuObjectPolyline>();
    made->GetPoints() = c.points;
    Place(*made, {20, 20, 120, 120});
    CMenuObjectPolyline* figure = made.get();
    // The last case has enough points but no parent. Its figure stays owned by made, which keeps
    // the raw pointer valid for the rest of the pass.
    if (c.attached) tree_test::AddChild(project, std::move(made));
    figure->SetRunMode(RunModeRunning, 1);
    Draw(*figure);
    EXPECT_TRUE(PageIsWhite()) << c.points.size() << " " << c.attached;
    // Drawing gives up before the body is built, rather than building an empty one.
    EXPECT_EQ(figure->GetBodyCache().GetRebuildCount(), 0);
  }
}

TEST_F(PolylineKindTest, ATwoPointLineIsItsBorderAlone) {
  auto* line = AddFigure({{0, 0.5}, {1, 0.5}}, {20, 20, 120, 40}, false);
  Start();
  SolidFill(line->GetFlooding(), RGB(255, 0, 0)); // asked for, but not painted
  for (int type : {PropertyTypeFlooding, PropertyTypeBackground, PropertyTypeEffects}) {
    EXPECT_EQ(line->GetStateProperty(type, StateIdLive), nullptr) << type;
    EXPECT_EQ(line->GetStateProperty(type, StateIdNormal), nullptr) << type;
  }
  EXPECT_NE(line->GetStateProperty(PropertyTypeLine, StateIdLive), nullptr);
  Draw(*line);
  // The line lies at y = 20 + 0.5 * 20 = 30, and its border covers the rows 29 and 30 on both
  // sides of that height.
  EXPECT_EQ(Px(70, 29), kBlackPixel);
  EXPECT_EQ(Px(70, 30), kBlackPixel);
  EXPECT_EQ(Px(70, 25), kWhite);
  EXPECT_EQ(Px(70, 35), kWhite);
  // The third point brings the fill record back at once: the lookup follows the current number of
  // points, not the number at creation.
  line->GetPoints().push_back({0.5, 1});
  EXPECT_NE(line->GetStateProperty(PropertyTypeFlooding, StateIdLive), nullptr);
}

TEST_F(PolylineKindTest, StatesWithoutPaintRecordsDrawTheBorder) {
  auto* figure = AddFigure<BareOutline>(kTriangle, {20, 20, 120, 120}, true);
  Start();
  EXPECT_EQ(figure->GetFlooding(), nullptr);
  Draw(*figure);
  EXPECT_EQ(Px(70, 20), kBlackPixel);
  EXPECT_EQ(Px(70, 30), kWhite);
  // Without a fill record there is no region, even though the outline is closed.
  EXPECT_EQ(figure->GetRegion(), nullptr);
}

// Key 0 holds the count, and point i has its x under 2i + 1 and its y under 2i + 2. Of a count of
// 5 with two points stored, two are loaded; a huge count adds nothing beyond the stored points,
// and a negative one gives an empty list.
TEST_F(PolylineKindTest, ThePointCountIsBelievedOnlyAsFarAsPointsAreStored) {
  auto* source = AddFigure(kTriangle, {0, 0, 10, 10}, false);
  struct Case {
    std::int32_t count;
    std::vector<int> xKeys, yKeys; // the points whose x or y is stored
    std::size_t points;
  };
  const Case cases[] = {
      {3, {0, 1, 2}, {0, 1, 2}, 3},
      {5, {0, 1}, {0, 1}, 2},
      {1000000000, {0, 1, 2}, {0, 1, 2}, 3},
      {-4, {0}, {0}, 0},
      {3, {0, 2}, {0, 2}, 3}, // a gap in the middle reads (0, 0)
      {2, {0, 1}, {0}, 2},    // a missing y reads 0
  };
  for (const Case& c : cases) {
    unfs::Settings list;
    list.SelectKey(0).WriteInt32(c.count);
    // The stored x is never 0, so a coordinate that was read differs from one that was missing.
    // For i = 2 it is 2.25 under key 5, an exact binary fraction that can be compared with ==.
    for (int i : c.xKeys) list.SelectKey(static_cast<std::uint32_t>(2 * i + 1)).WriteDouble(i + 0.25);
    for (int i : c.yKeys) list.SelectKey(static_cast<std::uint32_t>(2 * i + 2)).WriteDouble(0.5);
    unfs::Settings record = RecordWithPoints(*source, list);
    CMenuObjectPolyline loaded;
    ASSERT_EQ(loaded.Serialize(kSerializeAll, record, 0), 1);
    ASSERT_EQ(loaded.GetPoints().size(), c.points) << c.count;
    for (std::size_t i = 0; i < c.points; ++i) {
      const bool hasX = std::count(c.xKeys.begin(), c.xKeys.end(), static_cast<int>(i)) > 0;
      const bool hasY = std::count(c.yKeys.begin(), c.yKeys.end(), static_cast<int>(i)) > 0;
      const double x = hasX ? static_cast<double>(i) + 0.25 : 0.0;
      EXPECT_EQ(loaded.GetPoints()[i], (CPointF{x, hasY ? 0.5 : 0.0}))
          << c.count << " point " << i;
    }
  }
  // A record without a point list leaves the list empty.
  CMenuObjectPolyline plain;
  unfs::Settings record;
  // The qualified call writes the base class's record alone, which has no point list.
  plain.CMenuObjectRect::Serialize(kSerializeAll, record, 1);
  record.SetMode(0);
  CMenuObjectPolyline loaded;
  // Filled beforehand, so that an empty list afterwards proves that loading cleared it.
  loaded.GetPoints() = kTriangle;
  ASSERT_EQ(loaded.Serialize(kSerializeAll, record, 0), 1);
  EXPECT_TRUE(loaded.GetPoints().empty());
}

TEST_F(PolylineKindTest, LineEndsWidenThePaintedArea) {
  auto* line = AddFigure({{0, 0}, {1, 0}}, {60, 50, 160, 51}, false);
  Start();
  CPrtLine* record = line->GetLine();
  record->SetStartMarker(LineEndArrow);
  record->SetEndMarker(LineEndArrow);
  Draw(*line);
  const RECT ink = InkBounds();
  RECT paint;
  line->GetPaintRect(&paint);
  // All ink, arrow heads included, has to lie within the rectangle that the object reports as
  // painted.
  EXPECT_GE(ink.left, paint.left);
  EXPECT_GE(ink.top, paint.top);
  EXPECT_LE(ink.right, paint.right);
  EXPECT_LE(ink.bottom, paint.bottom);
  // The arrow heads are wider than the line and its plain outer rectangle.
  EXPECT_LT(ink.top, 50 - 2);
  EXPECT_GT(ink.bottom, 51 + 2);
}

TEST_F(PolylineKindTest, PlacingMirrorsThePointsOrNeedsTwoOfThem) {
  struct Case {
    Points points;
    RECT placed;
    RECT expected;
    Points after;
  };
  const Case cases[] = {
      {{{0.25, 0}}, {50, 50, 90, 90}, {10, 10, 30, 30}, {{0.25, 0}}},
      {{{0.25, 0}, {1, 0.75}}, {50, 50, 90, 90}, {50, 50, 90, 90}, {{0.25, 0}, {1, 0.75}}},
      {{{0.25, 0}, {1, 0.75}}, {90, 50, 50, 90}, {50, 50, 90, 90}, {{0.75, 0}, {0, 0.75}}},
      {{{0.25, 0}, {1, 0.75}}, {50, 90, 90, 50}, {50, 50, 90, 90}, {{0.25, 1}, {1, 0.25}}},
  };
  for (const Case& c : cases) {
    auto* figure = AddFigure(c.points, {10, 10, 30, 30}, false);
    figure->PlaceRect(c.placed.left, c.placed.top, c.placed.right, c.placed.bottom);
    RECT rect;
    figure->GetRect(&rect);
    EXPECT_EQ(rect, c.expected);
    EXPECT_EQ(figure->GetPoints(), c.after);
  }
}

TEST_F(PolylineKindTest, RegionsThroughThePointsInDevicePixels) {
  host.offset = POINT{10, 0};
  auto* figure = AddFigure(kTriangle, {20, 20, 120, 120}, true);
  SolidFill(figure->GetFlooding(), RGB(255, 0, 0));
  // x = 20 + 0.5 * 100 + 10 for the host's offset = 80. The offset is in device points and regions
  // alike.
  EXPECT_EQ(figure->GetDevicePoint(2), (POINT{80, 120}));
  const OwnedRegion region = figure->GetRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(platform::PtInRegion(region.get(), 80, 30));
  EXPECT_FALSE(platform::PtInRegion(region.get(), 35, 110));
  EXPECT_TRUE(platform::PtInRegion(region.get(), 125, 25)); // outside without the offset
  // Turning the fill off removes the region, though the record itself is still there.
  figure->GetFlooding()->SetState(PropertyStateOff);
  EXPECT_EQ(figure->GetRegion(), nullptr);
}

TEST_F(PolylineKindTest, CurvesThroughTheirPoints) {
  // Two points: the straight segment between them.
  auto* segment = AddFigure<CMenuObjectCurve>({{0, 0.5}, {1, 0.5}}, {0, 0, 100, 20}, false);
  agg::path_storage straight;
  // The arguments after the path are the rectangle, then the index of a dragged point and its
  // shift; -1 drags none. The height is 0.5 * 20 = 10 all along.
  segment->BuildCurvePath(straight, 0, 0, 100, 20, -1, 0, 0);
  const std::vector<CPointF> line = Vertices(straight);
  ASSERT_GE(line.size(), 2u);
  for (const CPointF& p : line) EXPECT_NEAR(p.y, 10.0, 1e-9);
  EXPECT_NEAR(line.front().x, 0.0, 1e-9);
  EXPECT_NEAR(line.back().x, 100.0, 1e-9);

  // Four corners of a square, closed: a smooth loop through every corner, bulging outward.
  const Points square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto* loop = AddFigure<CMenuObjectCurve>(square, {0, 0, 100, 100}, true);
  agg::path_storage path;
  loop->BuildCurvePath(path, 0, 0, 100, 100, -1, 0, 0);
  unsigned last = 0;
  const std::vector<CPointF> curve = Vertices(path, &last);
  // Far more vertices than the four given points, as the bends are made of many pieces.
  EXPECT_GT(curve.size(), 40u);
  EXPECT_TRUE(agg::is_close(last));
  for (const CPointF& corner : {CPointF{0, 0}, CPointF{100, 0}, CPointF{100, 100},
                                CPointF{0, 100}}) {
    // The distance from the corner to the closest vertex shows that the curve passes through the
    // point instead of merely being pulled towards it.
    double nearest = 1e9;
    for (const CPointF& p : curve) nearest = std::min(nearest, std::hypot(p.x - corner.x, p.y - corner.y));
    EXPECT_LT(nearest, 0.5) << corner.x << "," << corner.y;
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2);
  // The bulge reaches beyond the square's own bounds of 0 and 100.
  EXPECT_LT(x1, -1.0);
  EXPECT_GT(y2, 101.0);
  // The dragged point moves the curve with it.
  agg::path_storage dragged;
  // Point 2 moves from (100, 100) to (120, 120), which takes the right bound to about 120.
  loop->BuildCurvePath(dragged, 0, 0, 100, 100, 2, 20, 20);
  agg::bounding_rect_single(dragged, 0, &x1, &y1, &x2, &y2);
  EXPECT_GT(x2, 119.0);
  // Filled, its region follows the curve.
  SolidFill(loop->GetFlooding(), RGB(255, 0, 0));
  const OwnedRegion region = loop->GetRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(platform::PtInRegion(region.get(), 50, 50));
  EXPECT_TRUE(platform::PtInRegion(region.get(), 50, 101)); // the bulge below the square
  EXPECT_FALSE(platform::PtInRegion(region.get(), 50, 130));
}

} // namespace
