#include "shape_fixture.h"

#include "objects/ellipse_object.h"
#include "platform/gdi/region.h"

using namespace shape_test;

namespace {

class EllipseKindTest : public ShapeTest {
protected:
  void SetUp() override {
    ShapeTest::SetUp();
    ellipse = Add<CMenuObjectElipse>({20, 20, 120, 120});
    Start();
    SolidFill(ellipse->GetFlooding(), RGB(255, 0, 0));
    ellipse->GetLine()->SetState(PropertyStateOff);
  }
  void SetForm(int kind, int start, int end) {
    CPrtEllipseForm* form = ellipse->GetEllipseForm();
    form->SetState(PropertyStateSet);
    form->SetForm(kind);
    form->SetStartAngle(start);
    form->SetEndAngle(end);
  }
  // Which quarters around the centre are filled: upper right, upper left, lower left, lower
  // right, as "1" or "0".
  std::string Quarters() {
    ClearPage();
    Draw(*ellipse);
    std::string filled;
    for (const POINT p : {POINT{100, 40}, POINT{40, 40}, POINT{40, 100}, POINT{100, 100}}) {
      filled += Px(p.x, p.y) == kRedPixel ? '1' : '0';
    }
    return filled;
  }

  CMenuObjectElipse* ellipse = nullptr;
};

TEST_F(EllipseKindTest, FormsRunClockwiseOnTheScreenFromStartToEnd) {
  struct Case {
    int kind, start, end;
    const char* quarters;
  };
  const Case cases[] = {
      {EllipseFormPie, 0, 90, "0111"},    // from 3 o'clock down round to 12: all but upper right
      {EllipseFormPie, 90, 0, "1000"},    // from 12 o'clock to 3: the upper right alone
      {EllipseFormPie, 360, 90, "0111"},  // 360 is 0
      {EllipseFormPie, 180, 90, "0100"},  // from 9 o'clock to 12: the upper left alone
      {EllipseFormWhole, 0, 90, "1111"},
      {7, 0, 90, "1111"},                 // an unknown form is the whole ellipse
  };
  for (const Case& c : cases) {
    SetForm(c.kind, c.start, c.end);
    EXPECT_EQ(Quarters(), c.quarters) << c.kind << " " << c.start << "-" << c.end;
  }
  // A form record that is off draws the whole ellipse.
  SetForm(EllipseFormPie, 0, 90);
  ellipse->GetEllipseForm()->SetState(PropertyStateOff);
  EXPECT_EQ(Quarters(), "1111");
}

TEST_F(EllipseKindTest, ChordAndArcCloseDifferently) {
  // Upper half, 0 to 180 counter-clockwise in the record: on the screen from 3 o'clock down
  // through 6 to 9, so the lower half; the chord closes it along the horizontal diameter.
  SetForm(EllipseFormChord, 180, 0);
  ClearPage();
  Draw(*ellipse);
  EXPECT_EQ(Px(70, 40), kRedPixel);
  EXPECT_EQ(Px(70, 100), kWhite);
  // An open arc fills between the arc and its chord as well, but its border is the arc alone.
  CPrtLine* line = ellipse->GetLine();
  line->SetState(PropertyStateSet);
  line->SetWidth(4.0);
  SetForm(EllipseFormArc, 180, 0);
  ClearPage();
  Draw(*ellipse);
  EXPECT_EQ(Px(70, 40), kRedPixel);
  EXPECT_EQ(Px(70, 22), kBlackPixel); // the arc at the top
  EXPECT_NE(Px(70, 70), kBlackPixel); // no border along the chord
  SetForm(EllipseFormChord, 180, 0);
  ClearPage();
  Draw(*ellipse);
  EXPECT_EQ(Px(70, 70), kBlackPixel); // the chord's border
}

TEST_F(EllipseKindTest, BorderEdgeAndShadowPixels) {
  CPrtLine* line = ellipse->GetLine();
  line->SetState(PropertyStateSet);
  line->SetWidth(4.0);
  SharpShadow(ellipse->GetShadow(), 28); // 20 right, 20 down
  Draw(*ellipse);
  EXPECT_EQ(Px(70, 70), kRedPixel);
  EXPECT_EQ(Px(21, 70), kBlackPixel); // the border spans 20 to 24 at the widest row
  EXPECT_EQ(Px(18, 70), kWhite);
  EXPECT_EQ(Px(22, 22), kWhite);      // a corner of the rectangle outside the ellipse
  EXPECT_TRUE(IsShadowGrey(Px(113, 113)));
  // A transparent corner misses, a visible shadow pixel inside the rectangle hits.
  POINT corner{22, 22};
  POINT shadow{113, 113};
  POINT centre{70, 70};
  EXPECT_EQ(ellipse->HitTest(&corner, 0), 0);
  EXPECT_EQ(ellipse->HitTest(&shadow, 0), 1);
  EXPECT_EQ(ellipse->HitTest(&centre, 0), 1);
}

TEST_F(EllipseKindTest, TheRegionIsTheWholeEllipseWhateverTheForm) {
  host.offset = POINT{3, 4};
  for (int kind : {EllipseFormWhole, EllipseFormArc, EllipseFormPie}) {
    SetForm(kind, 0, 90);
    const OwnedRegion region = ellipse->GetRegion();
    ASSERT_NE(region, nullptr);
    HRGN expected = platform::CreateEllipticRgn(23, 24, 125, 126);
    EXPECT_TRUE(platform::EqualRgn(region.get(), expected)) << kind;
    platform::DeleteObject(expected);
  }
  ellipse->GetFlooding()->SetState(PropertyStateOff);
  EXPECT_EQ(ellipse->GetRegion(), nullptr);
}

} // namespace
