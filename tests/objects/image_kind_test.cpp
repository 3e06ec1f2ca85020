#include "shape_fixture.h"

#include "objects/image_object.h"

using namespace shape_test;

namespace {

// 20 x 10: the left half blue, the right half green.
std::vector<std::uint8_t> Halves(int x, int) {
  return x < 10 ? std::vector<std::uint8_t>{255, 0, 0} : std::vector<std::uint8_t>{0, 255, 0};
}
// 20 x 10: white above the middle, black below it.
std::vector<std::uint8_t> UpperHalf(int, int y) {
  const std::uint8_t v = y < 5 ? 255 : 0;
  return {v, v, v};
}

class ImageKindTest : public ShapeTest {
protected:
  void SetUp() override {
    ShapeTest::SetUp();
    image = Add<CMenuObjectImage>({30, 20, 70, 40}); // twice the picture's size
    Start();
  }
  void ShowPicture() { Show(image->GetBackground(), Picture("halves.bmp", 20, 10, Halves)); }

  CMenuObjectImage* image = nullptr;
};

TEST_F(ImageKindTest, ThePictureStretchedOverTheRectangle) {
  ShowPicture();
  Draw(*image);
  EXPECT_EQ(image->HasPicture(), 1);
  EXPECT_EQ(Px(31, 21), kBluePixel);
  EXPECT_EQ(Px(49, 39), kBluePixel);
  EXPECT_EQ(Px(50, 21), kGreenPixel);
  EXPECT_EQ(Px(69, 39), kGreenPixel);
  EXPECT_EQ(Px(29, 30), kWhite);
  EXPECT_EQ(Px(70, 30), kWhite);
  EXPECT_EQ(Px(50, 40), kWhite);
}

TEST_F(ImageKindTest, AShapeMaskCutsPictureAndHits) {
  ShowPicture();
  Show(image->GetShape(), Picture("mask.bmp", 20, 10, UpperHalf));
  Draw(*image);
  EXPECT_EQ(Px(35, 25), kBluePixel);
  EXPECT_EQ(Px(60, 25), kGreenPixel);
  EXPECT_EQ(Px(35, 35), kWhite); // cut away
  EXPECT_EQ(Px(60, 35), kWhite);
  POINT kept{35, 25};
  POINT cut{35, 35};
  EXPECT_EQ(image->HitTest(&kept, 0) & 1, 1);
  EXPECT_EQ(image->HitTest(&cut, 0) & 1, 0);
}

TEST_F(ImageKindTest, TheShadowLiesUnderThePicture) {
  ShowPicture();
  SharpShadow(image->GetShadow(), 6);
  Draw(*image);
  EXPECT_EQ(Px(68, 38), kGreenPixel);       // the picture stays on top
  EXPECT_TRUE(IsShadowGrey(Px(72, 42)));    // right of and below it
  EXPECT_EQ(Px(32, 42), kWhite);            // the shadow starts 4 pixels right
  POINT shadowPoint{72, 42};
  EXPECT_EQ(image->HitTest(&shadowPoint, 0) & 1, 0); // outside the rectangle
}

TEST_F(ImageKindTest, WithoutAPictureNothingIsDrawnAndNothingIsHitWhileRunning) {
  image->GetBackground()->GetPath().AssignText(folder_.File("missing.bmp"));
  image->GetBackground()->ApplyRunMode(RunModeRunning);
  Draw(*image);
  EXPECT_EQ(image->HasPicture(), 0);
  EXPECT_TRUE(PageIsWhite());
  POINT inside{50, 30};
  EXPECT_EQ(image->HitTest(&inside, 0), 0);
  project.SetRunMode(RunModeDesign, 1);
  EXPECT_EQ(image->HitTest(&inside, 0) & 1, 1); // the authoring views hit the rectangle
  // Its region is the plain rectangle.
  const OwnedRegion region = image->GetRegion();
  RECT box;
  ASSERT_NE(region, nullptr);
  platform::GetRgnBox(region.get(), &box);
  EXPECT_EQ(box, (RECT{30, 20, 70, 40}));
}

} // namespace
