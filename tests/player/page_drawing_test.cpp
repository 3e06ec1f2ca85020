// How a page draws itself: the cached background and its key, the objects from the last to the
// first, the clip rectangle, and the shape mask.

#include "player_fixture.h"

#include "graphics/mem_dc.h"
#include "model/prt_effects.h"
#include "model/prt_shape.h"
#include "platform/base/encoding.h"


namespace player_test {
namespace {

// Paints a page into a 24-bit bitmap in memory and judges the result by single pixels and by the
// number of times the background was composed. The bitmap starts out filled with kMarker, a colour
// the page never uses here, so a pixel that still has it was left unpainted. Tests change the
// records of the normal state, call Apply to bring them into effect and then Draw. SetUp has
// applied the first set, so a test that only adds buttons can draw at once.
constexpr COLORREF kMarker = RGB(90, 60, 30);
constexpr COLORREF kPageColour = RGB(0, 120, 240);

// A 24-bpp buffer of the size filled with the colour.
HBITMAP FilledBuffer(int width, int height, COLORREF colour) {
  // The caller owns the bitmap and has to delete it; the fixture does so in TearDown.
  const HBITMAP buffer = LxCreateDib24(nullptr, width, height);
  LxFillRect(buffer, nullptr, colour);
  return buffer;
}

// Draws the page into the buffer within the clip rectangle, as the player does.
void Draw(CMenuPage& page, HBITMAP buffer, const RECT& clip) {
  CMemDC dc(platform::CreateCompatibleDC(nullptr));
  dc.SelectBitmap(buffer);
  page.DrawSheet(dc, buffer, clip.left, clip.top, clip.right, clip.bottom);
  // The bitmap is taken out of the device context before the context goes, as GDI does not let a
  // bitmap be deleted while it is selected.
  dc.RestoreBitmap();
}


// The page stands alone here, with neither window nor player, so what the player would paint
// beneath it is represented by the marker colour.
class PageDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallKinds();
    size = Normal<CPrtPageSize>(page, PropertyTypePageSize);
    size->width = 200;
    size->height = 100;
    fill = Normal<CPrtFlooding>(page, PropertyTypeFlooding);
    fill->SetState(PropertyStateSet);
    fill->kind = kFloodingSolid;
    fill->color1 = kPageColour;
    fill->opacity = 100;
    page.SetRunMode(RunModeRunning, 1);
    buffer = FilledBuffer(200, 100, kMarker);
  }
  void TearDown() override { platform::DeleteObject(buffer); }
  // The records of the normal state take effect.
  void Apply() {
    // The normal records are applied first, then the live set is put in running mode, and last the
    // page rectangle is brought up to date, so that it follows a changed page size.
    page.ReapplyAllProperties();
    page.GetLiveSet().SetRunMode(RunModeRunning);
    page.UpdatePageRect();
  }

  CMenuPage page;
  CPrtPageSize* size = nullptr;
  CPrtFlooding* fill = nullptr;
  HBITMAP buffer = nullptr;
};

TEST_F(PageDrawingTest, TheBackgroundIsComposedAgainOnlyWhenItsKeyChanges) {
  const RECT whole{0, 0, 200, 100};
  Draw(page, buffer, whole);
  ASSERT_EQ(page.GetBackgroundBuilds(), 1);
  EXPECT_EQ(PixelAt(buffer, 100, 50), kPageColour);
  struct Case {
    const char* change;
    std::function<void()> make;
    int builds;
  };
  // The counts are totals since the first drawing, and the changes add up. Setting the width to
  // 200 again keeps 1; the width of 201, the new colour and the effects add one each, giving 4.
  // The last row applies the same records once more and stays at 4, so applying alone does not
  // count as a change.
  const Case cases[] = {
      {"nothing", [] {}, 1},
      {"the same size again", [&] { size->width = 200; }, 1},
      {"one pixel wider", [&] { size->width = 201; }, 2},
      {"another fill colour", [&] { fill->color1 = RGB(1, 2, 3); }, 3},
      {"colour effects", [&] {
         auto* effects = Normal<CPrtEffects>(page, PropertyTypeEffects);
         effects->SetState(PropertyStateSet);
         effects->lightnessShift = 10;
       },
       4},
      {"the same records again", [] {}, 4},
  };
  for (const Case& c : cases) {
    c.make();
    Apply();
    Draw(page, buffer, whole);
    EXPECT_EQ(page.GetBackgroundBuilds(), c.builds) << c.change;
  }
}

// The squares overlap from 40 to 60 in both directions. (50, 50) lies in both and shows the red
// one, added first; (80, 80) lies only in the green one and (150, 20) in neither.
TEST_F(PageDrawingTest, ObjectsAreDrawnFromTheLastSoTheFirstEndsOnTop) {
  AddButton(page, RECT{10, 10, 60, 60}, RGB(255, 0, 0), RGB(0, 0, 0));
  AddButton(page, RECT{40, 40, 90, 90}, RGB(0, 255, 0), RGB(0, 0, 0));
  Draw(page, buffer, RECT{0, 0, 200, 100});
  EXPECT_EQ(PixelAt(buffer, 50, 50), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(buffer, 80, 80), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(buffer, 150, 20), kPageColour);
}

TEST_F(PageDrawingTest, PixelsOutsideTheClipRectangleKeepWhatTheBufferHeld) {
  AddButton(page, RECT{10, 10, 60, 60}, RGB(255, 0, 0), RGB(0, 0, 0));
  // The clip covers x 20 to 120 and y 20 to 40. Of the points checked, (100, 30) lies inside,
  // (150, 30) to its right, (100, 50) below it and (5, 5) above and to the left.
  Draw(page, buffer, RECT{20, 20, 120, 40});
  EXPECT_EQ(PixelAt(buffer, 100, 30), kPageColour);
  EXPECT_EQ(PixelAt(buffer, 150, 30), kMarker);
  EXPECT_EQ(PixelAt(buffer, 100, 50), kMarker);
  EXPECT_EQ(PixelAt(buffer, 5, 5), kMarker);
}

TEST_F(PageDrawingTest, OnlyAnOpaqueFillWithoutShapeCoversTheWindowBackground) {
  const std::filesystem::path mask = WriteMaskFile("vantorel_player_half_mask.bmp", 8, 4, 4);
  auto* shape = Normal<CPrtShape>(page, PropertyTypeShape);
  struct Case {
    const char* name;
    int fillState;
    int opacity;
    bool shaped;
    int backdrop;
  };
  const Case cases[] = {
      {"solid at 100", PropertyStateSet, 100, false, 0},
      {"solid at 50", PropertyStateSet, 50, false, 1},
      {"no fill", PropertyStateOff, 100, false, 1},
      {"solid at 100 with a shape", PropertyStateSet, 100, true, 1},
  };
  for (const Case& c : cases) {
    // Every row sets fill, opacity and shape anew, as all rows share one page. Rows without a
    // shape also clear the path.
    fill->SetState(c.fillState);
    fill->opacity = c.opacity;
    shape->SetState(c.shaped ? PropertyStateSet : PropertyStateOff);
    shape->GetPath().AssignText(c.shaped ? platform::Utf8ToUtf16(mask.string()) : u"");
    Apply();
    EXPECT_EQ(page.NeedsBackdrop(), c.backdrop) << c.name;
  }
  std::filesystem::remove(mask);
}

TEST_F(PageDrawingTest, WhereTheShapeMaskIsBlackTheWindowBackgroundShowsThrough) {
  const std::filesystem::path mask = WriteMaskFile("vantorel_player_half_mask.bmp", 8, 4, 4);
  auto* shape = Normal<CPrtShape>(page, PropertyTypeShape);
  shape->SetState(PropertyStateSet);
  shape->GetPath().AssignText(platform::Utf8ToUtf16(mask.string()));
  Apply();
  ASSERT_EQ(page.NeedsBackdrop(), 1);
  Draw(page, buffer, RECT{0, 0, 200, 100});
  // The point at x = 20 falls on the black part of the mask and keeps the marker; the one at x =
  // 180 falls on the other part and gets the page colour.
  EXPECT_EQ(PixelAt(buffer, 20, 50), kMarker);
  EXPECT_EQ(PixelAt(buffer, 180, 50), kPageColour);
  std::filesystem::remove(mask);
}

} // namespace
} // namespace player_test
