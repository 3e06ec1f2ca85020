#include "shape_fixture.h"

#include "model/prt_font.h"
#include "model/prt_text.h"
#include "objects/cool_button_object.h"
#include "platform/gdi/region.h"

#include <cmath>

using namespace shape_test;

namespace {

// 40 x 40: white in the left half, black in the right half.
std::vector<std::uint8_t> LeftHalf(int x, int) {
  const std::uint8_t v = x < 20 ? 255 : 0;
  return {v, v, v};
}

class CoolButtonTest : public ShapeTest {
protected:
  void SetUp() override {
    ShapeTest::SetUp();
    button = Add<CMenuObjectCoolButton>({40, 30, 140, 90});
    Start();
    CPrtFont* font = button->GetFont();
    font->face = u"Liberation Sans";
    font->height = -30;
    font->bold = 1;
    CPrtText* text = button->GetText();
    text->GetCaption().AssignText(u"Go");
    text->alignment = 1; // left top
  }
  // The pixels of the page inside the rectangle that are clearly red.
  int CountRed(const RECT& area) const {
    int count = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        const DWORD pixel = Px(x, y);
        count += (pixel >> 16) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
      }
    }
    return count;
  }
  int CountGrey(const RECT& area) const {
    int count = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) count += IsShadowGrey(Px(x, y));
    }
    return count;
  }

  CMenuObjectCoolButton* button = nullptr;
};

TEST_F(CoolButtonTest, RoundnessOneHundredOnASquareMakesCircles) {
  Place(*button, {0, 0, 60, 60});
  button->GetLine()->SetWidth(2.0);
  button->GetRoundness()->SetRoundness(100);
  struct Case {
    int stroke;
    double radius; // border (58 / 2) and fill (less half the line)
  };
  for (const Case c : {Case{1, 29.0}, Case{0, 28.0}}) {
    agg::path_storage path;
    button->BuildPath(path, c.stroke);
    double x = 0, y = 0;
    int vertices = 0;
    path.rewind(0);
    for (unsigned command; !agg::is_stop(command = path.vertex(&x, &y));) {
      if (!agg::is_vertex(command)) continue;
      EXPECT_NEAR(std::hypot(x - 32.0, y - 32.0), c.radius, 1e-9) << c.stroke;
      ++vertices;
    }
    EXPECT_GT(vertices, 16) << c.stroke;
  }
}

TEST_F(CoolButtonTest, ABorderOf2Point6GrowsBy3AndTheTextStarts2Inside) {
  button->GetLine()->SetWidth(2.6);
  Draw(*button);
  EXPECT_EQ(LxGetBitmapSize(button->GetBodyCache().GetBody()), (SIZE{106, 66}));
  const RECT caption = button->GetCaptionRect();
  EXPECT_EQ(caption.left, 42);
  EXPECT_EQ(caption.top, 32);
  // Margins move the caption further in.
  CPrtMargins* margins = button->GetMargins();
  margins->SetState(PropertyStateSet);
  Draw(*button);
  EXPECT_EQ(button->GetCaptionRect().left, 47);
  EXPECT_EQ(button->GetCaptionRect().top, 37);
}

TEST_F(CoolButtonTest, FillBorderCaptionShadowAndShapeMask) {
  SolidFill(button->GetFlooding(), RGB(0, 0, 255));
  button->GetLine()->SetColor(RGB(0, 0, 0));
  button->GetFont()->color = RGB(255, 0, 0);
  SharpShadow(button->GetShadow(), 6);
  Draw(*button);
  EXPECT_EQ(Px(120, 60), kBluePixel);                 // inside
  EXPECT_EQ(Px(90, 30), kBlackPixel);                 // on the border, from 29 to 31
  EXPECT_EQ(Px(90, 27), kWhite);                      // outside
  EXPECT_TRUE(IsShadowGrey(Px(90, 92)));              // under the shadow
  const RECT caption = button->GetCaptionRect();
  EXPECT_GT(CountRed(caption), 10);   // the caption in the font's colour
  EXPECT_EQ(CountRed({100, 60, 138, 88}), 0);

  // The shape mask keeps the left half of the fill; the border is drawn after the cut.
  Show(button->GetShape(), Picture("half.bmp", 40, 40, LeftHalf));
  ClearPage();
  Draw(*button);
  EXPECT_EQ(Px(60, 60), kBluePixel);
  EXPECT_EQ(Px(120, 60), kWhite);
  EXPECT_EQ(Px(120, 30), kBlackPixel);
  EXPECT_TRUE(IsShadowGrey(Px(120, 92)));
  EXPECT_GT(CountRed(caption), 10); // the caption is not cut
}

TEST_F(CoolButtonTest, TheCaptionsShadow) {
  button->GetFlooding()->SetState(PropertyStateOff);
  button->GetLine()->SetState(PropertyStateOff);
  button->GetFont()->color = RGB(255, 0, 0); // not grey, unlike the shadow
  CPrtTextShadow* shadow = button->GetTextShadow();
  Draw(*button);
  const RECT caption = button->GetCaptionRect();
  const RECT around{caption.left, caption.top, caption.right + 6, caption.bottom + 6};
  EXPECT_EQ(CountGrey(around), 0);
  shadow->SetState(PropertyStateSet);
  shadow->blur = 0;
  shadow->distance = 6;
  shadow->angle = 315;
  ClearPage();
  Draw(*button);
  EXPECT_GT(CountGrey(around), 10);
  // Without its text, a button has neither caption nor caption shadow.
  button->GetText()->SetState(PropertyStateOff);
  ClearPage();
  Draw(*button);
  EXPECT_TRUE(PageIsWhite());
}

TEST_F(CoolButtonTest, AMouseOverCaptionColourRebuildsOnEntering) {
  auto* over = InState<CPrtFont>(*button, StateIdMouseOver, PropertyTypeFont);
  over->SetState(PropertyStateSet);
  over->CopyFrom(*button->GetFont());
  over->color = RGB(255, 0, 0);
  button->GetFlooding()->SetState(PropertyStateOff);
  Draw(*button);
  const int built = button->GetBodyCache().GetRebuildCount();
  const RECT caption = button->GetCaptionRect();
  EXPECT_EQ(CountRed(caption), 0);
  Offer({button}, Mouse::Move, POINT{90, 60});
  ClearPage();
  Draw(*button);
  EXPECT_EQ(button->GetBodyCache().GetRebuildCount(), built + 1);
  EXPECT_GT(CountRed(caption), 10);
  Offer({button}, Mouse::Move, POINT{200, 150});
  ClearPage();
  Draw(*button);
  EXPECT_EQ(button->GetBodyCache().GetRebuildCount(), built + 2);
  EXPECT_EQ(CountRed(caption), 0);
}

TEST_F(CoolButtonTest, RegionsAndAutoSize) {
  Place(*button, {10, 10, 50, 50});
  button->GetRoundness()->SetRoundness(50);
  const OwnedRegion rounded = button->GetRegion();
  ASSERT_NE(rounded, nullptr);
  RECT box;
  platform::GetRgnBox(rounded.get(), &box);
  EXPECT_EQ(box, (RECT{10, 10, 51, 51})); // one pixel more to the right and below
  EXPECT_FALSE(platform::PtInRegion(rounded.get(), 10, 10));
  button->GetRoundness()->SetState(PropertyStateOff);
  const OwnedRegion plain = button->GetRegion();
  platform::GetRgnBox(plain.get(), &box);
  EXPECT_EQ(box, (RECT{10, 10, 50, 50}));
  button->GetFlooding()->SetState(PropertyStateOff);
  EXPECT_EQ(button->GetRegion(), nullptr);

  // Auto width: the caption, grown by the border on each side, placed by the alignment.
  RECT measured{0, 0, 1000, 1000};
  button->MeasureCaption(button->GetText(), button->GetFont(), &measured, nullptr);
  button->SetPositionFlags(1);
  RECT rect;
  button->GetRect(&rect);
  EXPECT_EQ(rect.left, 10); // left aligned
  EXPECT_EQ(rect.Width(), measured.Width() + 4);
  EXPECT_EQ(rect.Height(), 40);
}

} // namespace
