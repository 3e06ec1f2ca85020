/*
 * Checks a hot area in pixels and in mouse dispatch: of the four run modes tried, it draws its
 * frame and hatch only in the two design ones, and it has no region of its own. The fixture adds
 * one area at {16, 16, 48, 40}, which both tests use.
 */
#include "shape_fixture.h"

#include "objects/hot_area_object.h"
#include "objects/rect_object.h"

using namespace shape_test;

namespace {

class HotAreaTest : public ShapeTest {
protected:
  void SetUp() override {
    ShapeTest::SetUp();
    area = Add<CMenuObjectHotArea>({16, 16, 48, 40});
  }
  CMenuObjectHotArea* area = nullptr;
};

TEST_F(HotAreaTest, HatchedOnlyInTheAuthoringViews) {
  constexpr DWORD kHatch = 0xDCDCDC;
  struct Case {
    int mode;
    bool drawn;
  };
  for (const Case c : {Case{RunModeDesign, true}, Case{RunModeDesignAlternate, true},
                       Case{RunModeRunning, false}, Case{RunModeStopped, false}}) {
    // The cases share one page, so a hatch left over from a design mode would fail the white check
    // of the running case.
    ClearPage();
    project.SetRunMode(c.mode, 1);
    Draw(*area);
    if (!c.drawn) {
      EXPECT_TRUE(PageIsWhite()) << c.mode;
      continue;
    }
    EXPECT_EQ(Px(16, 16), kBlackPixel) << c.mode; // the frame
    // Right and bottom are exclusive, so 48 and 40 put the last frame pixel at (47, 39).
    EXPECT_EQ(Px(47, 39), kBlackPixel) << c.mode;
    EXPECT_EQ(Px(30, 16), kBlackPixel) << c.mode;
    EXPECT_EQ(Px(24, 24), kHatch) << c.mode;      // on both diagonals' grid
    EXPECT_EQ(Px(25, 30), kHatch) << c.mode;      // 25 mod 8 = 7 - 30 mod 8
    EXPECT_EQ(Px(26, 24), kWhite) << c.mode;      // between the lines
    EXPECT_EQ(Px(48, 30), kWhite) << c.mode;      // outside
    EXPECT_EQ(Px(15, 30), kWhite) << c.mode;
  }
}

TEST_F(HotAreaTest, NoRegionAndTheMouseReachesTheObjectsBelow) {
  auto* below = Add<CMenuObjectRectangle>({0, 0, 100, 100});
  Start();
  EXPECT_EQ(area->GetRegion(), nullptr);
  visual_test::WatchEvents(*area, "area");
  visual_test::WatchEvents(*below, "below");
  Offer({area, below}, Mouse::Move, POINT{20, 20});
  EXPECT_EQ(visual_test::Log(), (std::vector<std::string>{"area:enter", "below:enter"}));
}

} // namespace
