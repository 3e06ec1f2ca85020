/*
 * Checks one rectangle shape, placed on the page at 20,20 to 120,70, from its outline path through
 * to its region. The tests set the line, roundness, flooding and shadow records, then compare the
 * path bounds, the size of the cached body bitmap, single page pixels, hit tests and the region
 * with values worked out from that placement. Tests that read pixels or the body size call Draw
 * after changing the records.
 */
#include "shape_fixture.h"

#include "objects/rect_object.h"
#include "platform/gdi/region.h"

#include <agg_bounding_rect.h>

using namespace shape_test;

namespace {

class RectangleKindTest : public ShapeTest {
protected:
  void SetUp() override {
    ShapeTest::SetUp();
    shape = Add<CMenuObjectRectangle>({20, 20, 120, 70});
    Start();
  }
  void SetLine(double width) {
    CPrtLine* line = shape->GetLine();
    line->SetState(PropertyStateSet);
    line->SetWidth(width);
    line->SetColor(RGB(0, 0, 0));
  }
  // Zero also switches the record off, so square corners are tested with no roundness set.
  void SetRoundness(int percent) {
    CPrtRoundness* roundness = shape->GetRoundness();
    roundness->SetState(percent ? PropertyStateSet : PropertyStateOff);
    roundness->SetRoundness(percent);
  }

  CMenuObjectRectangle* shape = nullptr;
};

TEST_F(RectangleKindTest, OutlinesOfALineTwoPixelsWide) {
  SetLine(2.0);
  SetRoundness(0);
  SolidFill(shape->GetFlooding(), RGB(255, 0, 0));
  struct Case {
    int stroke;
    double x1, y1, x2, y2;
  };
  // The body is 104 by 54 for a rectangle of 100 by 50, so the rectangle sits at 2,2 to 102,52 in
  // it. Stroke 0 is inset by the whole line width, giving 4,4 to 100,50. Stroke 1 is inset by half
  // of it, giving 3,3 to 101,51, the middle of the line.
  for (const Case& c : {Case{0, 4, 4, 100, 50}, Case{1, 3, 3, 101, 51}}) {
    agg::path_storage path;
    shape->BuildPath(path, c.stroke);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(agg::bounding_rect_single(path, 0, &x1, &y1, &x2, &y2));
    EXPECT_DOUBLE_EQ(x1, c.x1) << c.stroke;
    EXPECT_DOUBLE_EQ(y1, c.y1) << c.stroke;
    EXPECT_DOUBLE_EQ(x2, c.x2) << c.stroke;
    EXPECT_DOUBLE_EQ(y2, c.y2) << c.stroke;
  }
  Draw(*shape);
  EXPECT_EQ(LxGetBitmapSize(shape->GetBodyCache().GetBody()), (SIZE{104, 54}));
  SharpShadow(shape->GetShadow(), 6); // 4 right, 4 down, 1 of blur margin
  Draw(*shape);
  EXPECT_EQ(LxGetBitmapSize(shape->GetBodyCache().GetBody()), (SIZE{109, 59}));
}

TEST_F(RectangleKindTest, PixelsInsideOnTheBorderOutsideAndUnderTheShadow) {
  SetLine(2.0);
  SetRoundness(0);
  SolidFill(shape->GetFlooding(), RGB(255, 0, 0));
  SharpShadow(shape->GetShadow(), 6);
  Draw(*shape);
  EXPECT_EQ(Px(70, 45), kRedPixel);       // inside
  EXPECT_EQ(Px(23, 45), kRedPixel);       // just inside the border
  EXPECT_EQ(Px(20, 45), kBlackPixel);     // the border, from 20 to 22
  EXPECT_EQ(Px(21, 45), kBlackPixel);
  EXPECT_EQ(Px(18, 45), kWhite);          // outside, left of the shadow
  EXPECT_EQ(Px(70, 15), kWhite);          // above
  // The shadow is moved by 4, to 24,24 to 124,74, so 122,72 is past the rectangle but still
  // covered.
  EXPECT_TRUE(IsShadowGrey(Px(122, 72))); // below right, under the shadow only
  EXPECT_TRUE(IsShadowGrey(Px(70, 72)));
  EXPECT_EQ(Px(70, 75), kWhite);          // below the shadow
}

TEST_F(RectangleKindTest, FillAndBorderGoWithTheirRecords) {
  SetLine(2.0);
  SetRoundness(0);
  // Neither fill nor picture: the border alone, and no region.
  shape->GetFlooding()->SetState(PropertyStateOff);
  Draw(*shape);
  EXPECT_EQ(Px(70, 45), kWhite);
  EXPECT_EQ(Px(20, 45), kBlackPixel);
  EXPECT_EQ(shape->GetRegion(), nullptr);
  // Without a line the fill reaches the rectangle's edge.
  ClearPage();
  shape->GetLine()->SetState(PropertyStateOff);
  SolidFill(shape->GetFlooding(), RGB(0, 0, 255));
  Draw(*shape);
  EXPECT_EQ(Px(20, 20), kBluePixel);
  // Right and bottom edges are exclusive: 119,69 is the last filled pixel.
  EXPECT_EQ(Px(119, 69), kBluePixel);
  EXPECT_EQ(Px(19, 45), kWhite);
  EXPECT_EQ(Px(120, 45), kWhite);
}

TEST_F(RectangleKindTest, RoundedCornersAreNotHit) {
  shape->GetLine()->SetState(PropertyStateOff);
  SetRoundness(100);
  SolidFill(shape->GetFlooding(), RGB(255, 0, 0));
  POINT corner{21, 21};
  POINT middle{70, 45};
  EXPECT_EQ(shape->HitTest(&corner, 0) & 1, 1); // no body yet: the rectangle decides
  Draw(*shape);
  EXPECT_EQ(Px(21, 21), kWhite);
  // Once a body is drawn, its transparent corner no longer counts, though 21,21 lies inside the
  // rectangle.
  EXPECT_EQ(shape->HitTest(&corner, 0) & 1, 0);
  EXPECT_EQ(shape->HitTest(&middle, 0) & 1, 1);
  POINT outside{125, 45};
  EXPECT_EQ(shape->HitTest(&outside, 0), 0);
}

TEST_F(RectangleKindTest, RegionsInDevicePixels) {
  host.offset = POINT{5, 7};
  shape->GetLine()->SetState(PropertyStateOff);
  SolidFill(shape->GetFlooding(), RGB(255, 0, 0));
  struct Case {
    int roundness;
    HRGN expected;
  };
  // The offset 5,7 moves the rectangle to 25,27 to 125,77. Rounded regions end one further, at
  // 126,78, and their corner ellipse is the percentage of the shorter side: 50 percent of 50 is
  // 25.
  const Case cases[] = {
      {100, platform::CreateRoundRectRgn(25, 27, 126, 78, 50, 50)},
      {50, platform::CreateRoundRectRgn(25, 27, 126, 78, 25, 25)},
      {0, platform::CreateRectRgn(25, 27, 125, 77)},
  };
  for (const Case& c : cases) {
    SetRoundness(c.roundness);
    const OwnedRegion region = shape->GetRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(platform::EqualRgn(region.get(), c.expected)) << c.roundness;
    platform::DeleteObject(c.expected);
  }
  // Rounded: the corner pixel is out, one pixel past the right edge is in.
  SetRoundness(100);
  const OwnedRegion rounded = shape->GetRegion();
  EXPECT_FALSE(platform::PtInRegion(rounded.get(), 25, 27));
  EXPECT_TRUE(platform::PtInRegion(rounded.get(), 125, 52));
  shape->GetHead().SetFlags(StyleHidden);
  EXPECT_EQ(shape->GetRegion(), nullptr);
}

} // namespace
