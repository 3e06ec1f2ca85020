/*
 * Renders a shape's fill, stroke and caption into coverage masks and reads single bytes back, so
 * that the geometry is checked without comparing pictures. A shape of 40 x 20 is added and started
 * before each test. A test sets the line record and the shape's path maker first and renders
 * afterwards, because the path is produced during rendering. The later tests check fonts, layout
 * flags and the placement of captions, the choice of objects to draw, and alpha blending into a
 * 24-bit bitmap.
 */
#include "visual_fixture.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/mem_dc.h"
#include "model/prt_font.h"
#include "model/window_styles.h"
#include "objects/caption_text.h"
#include "objects/rect_drawing.h"
#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace visual_test;

namespace {

// Reads one byte per pixel. An unreadable mask or a point outside it gives -1, which no real
// coverage of 0 to 255 can equal, so a wrong mask size fails the comparison instead of reading
// past the row.
int Coverage(const CLxDib& mask, int x, int y) {
  LxDibView view;
  if (!LxQueryDib(mask.GetHandle(), &view) || x < 0 || y < 0 || x >= view.width || y >= view.height) return -1;
  return view.Row(y)[x];
}

// A mask that cannot be read counts as not blank, so a failed query cannot pass for an empty
// drawing.
bool IsBlank(const CLxDib& mask) {
  LxDibView view;
  if (!LxQueryDib(mask.GetHandle(), &view)) return false;
  for (LONG y = 0; y < view.height; ++y) {
    for (LONG x = 0; x < view.width; ++x) {
      if (view.Row(y)[x] != 0) return false;
    }
  }
  return true;
}

// Sums the coverage as a measure of how much is drawn. A failed query gives -1, below the 0 of an
// empty mask, so a check for a greater or positive sum then fails.
long Total(const CLxDib& mask) {
  LxDibView view;
  long sum = 0;
  if (!LxQueryDib(mask.GetHandle(), &view)) return -1;
  for (LONG y = 0; y < view.height; ++y) {
    for (LONG x = 0; x < view.width; ++x) sum += view.Row(y)[x];
  }
  return sum;
}

class RectDrawingTest : public VisualTest {
protected:
  // The base set-up has to run first, and the shape is added before Start so that it takes part in
  // the start.
  void SetUp() override {
    VisualTest::SetUp();
    shape = AddShape({0, 0, 40, 20});
    Start();
  }
  // The live line set to a width and style.
  void SetLine(double width, int style) {
    // Switches the line on as well. A test that wants it off must change the state after this
    // call, or the change is overwritten.
    CPrtLine* line = shape->GetLine();
    line->SetState(PropertyStateSet);
    line->SetWidth(width);
    line->SetStyle(style);
  }
  // With stroke 0 the tests get the filled outline, with 1 the stroked path. The memory DC ends
  // with this call while the mask is handed to the caller, so the mask must not depend on the DC.
  std::unique_ptr<CLxDib> Render(int stroke) {
    CMemDC dc(platform::CreateCompatibleDC(nullptr));
    return shape->RenderAntiAliased(dc, stroke);
  }
  // A horizontal line along row y + 0.5 from x0 to x1, in mask coordinates.
  void HorizontalPath(double x0, double x1, double y) {
    // The coordinates are captured by value because the path maker runs during Render, after this
    // method has returned. It stays in place for later renders of the same test.
    shape->pathMaker = [=](agg::path_storage& path, int) {
      path.move_to(x0, y);
      path.line_to(x1, y);
    };
  }

  TestShape* shape = nullptr;
};

// The left edge at 2.5 splits pixel 2: half of 255 is about 128, with 2 allowed for rounding. The
// right and bottom edges lie at 10, so 9 is the last covered column and row.
TEST_F(RectDrawingTest, FillCoverageOfTheOutline) {
  shape->GetLine()->SetState(PropertyStateOff);
  shape->pathMaker = [](agg::path_storage& path, int) {
    path.move_to(2.5, 0);
    path.line_to(10, 0);
    path.line_to(10, 10);
    path.line_to(2.5, 10);
    path.close_polygon();
  };
  const auto mask = Render(0);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(LxGetBitmapSize(mask->GetHandle()), (SIZE{40, 20})); // the outer rectangle without a line
  EXPECT_EQ(Coverage(*mask, 1, 5), 0);
  EXPECT_NEAR(Coverage(*mask, 2, 5), 128, 2); // half a pixel
  EXPECT_EQ(Coverage(*mask, 3, 5), 255);
  EXPECT_EQ(Coverage(*mask, 9, 9), 255);
  EXPECT_EQ(Coverage(*mask, 10, 5), 0);
  EXPECT_EQ(Coverage(*mask, 5, 10), 0);
}

TEST_F(RectDrawingTest, SolidStrokeHasSquareCaps) {
  SetLine(2.0, 1);
  HorizontalPath(4, 12, 5);
  const auto mask = Render(1);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(LxGetBitmapSize(mask->GetHandle()), (SIZE{44, 24})); // grown by the line width
  struct Probe {
    int x, y, coverage;
  };
  // A width of 2 around y = 5 covers 4 to 6, which is rows 4 and 5. Square caps add half the width
  // at each end: 4 - 1 = 3 to 12 + 1 = 13, so columns 3 to 12 are full.
  const Probe probes[] = {{2, 4, 0},   {3, 4, 255}, {3, 5, 255}, {12, 5, 255}, {13, 5, 0},
                          {8, 3, 0},   {8, 4, 255}, {8, 5, 255}, {8, 6, 0}};
  for (const Probe& p : probes) {
    EXPECT_EQ(Coverage(*mask, p.x, p.y), p.coverage) << p.x << "," << p.y;
  }
}

TEST_F(RectDrawingTest, DottedStrokeRepeatsEverySevenPixels) {
  SetLine(4.0, 3); // dots of 1 with gaps of 4 + 2
  HorizontalPath(2, 43, 10);
  const auto mask = Render(1);
  ASSERT_NE(mask, nullptr);
  // The range keeps clear of both line ends, where a cap could break the rhythm: the furthest
  // pixel read is 29 + 7 = 36, and the path runs to 43.
  for (int x = 4; x < 30; ++x) {
    EXPECT_EQ(Coverage(*mask, x, 10), Coverage(*mask, x + 7, 10)) << x;
  }
  int low = 255, high = 0;
  // Seven neighbouring pixels make one full period, so they must contain both an empty gap and a
  // fully covered dot. Equal values alone would also pass for a solid line.
  for (int x = 4; x < 11; ++x) {
    low = std::min(low, Coverage(*mask, x, 10));
    high = std::max(high, Coverage(*mask, x, 10));
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 255);
}

TEST_F(RectDrawingTest, DashedStrokesHaveRoundCaps) {
  // The corner pixel of a dash end is covered partly where a square cap covers it whole.
  HorizontalPath(6, 30, 6);
  SetLine(6.0, 1);
  // The path starts at (6, 6) and half the width is 3, so a square cap begins at (3, 3) and fills
  // that pixel. A round cap has radius 3, and the pixel's nearest corner (4, 4) is already 2.83
  // from the centre, so only a sliver is covered.
  const int square = Coverage(*Render(1), 3, 3);
  SetLine(6.0, 2);
  const int round = Coverage(*Render(1), 3, 3);
  EXPECT_EQ(square, 255);
  EXPECT_LT(round, 200);
}

TEST_F(RectDrawingTest, NoStrokeWithoutAUsableLine) {
  HorizontalPath(4, 30, 5);
  struct Case {
    int state, style;
  };
  // Styles 0 and 6 draw nothing although the line is set. Style 1 would draw, so the last case
  // shows that the state alone suppresses the stroke. The result is a blank mask, not a null one.
  const Case cases[] = {{PropertyStateSet, 0}, {PropertyStateSet, 6}, {PropertyStateOff, 1}};
  for (const Case& c : cases) {
    SetLine(2.0, c.style);
    shape->GetLine()->SetState(c.state);
    const auto mask = Render(1);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(IsBlank(*mask)) << c.style;
  }
}

TEST_F(RectDrawingTest, LineEndsJoinTheStroke) {
  SetLine(2.0, 1);
  // Marker and size are set before both renders, so lineEnds is the only difference between the
  // two sums.
  shape->GetLine()->SetStartMarker(LineEndArrow);
  shape->GetLine()->SetMarkerSize(100);
  HorizontalPath(10, 30, 10);
  const long plain = Total(*Render(1));
  shape->lineEnds = 1;
  const long withEnds = Total(*Render(1));
  EXPECT_GT(withEnds, plain);
}

TEST_F(RectDrawingTest, CaptionFonts) {
  const platform::TextFont none = InitLogFont(nullptr);
  EXPECT_EQ(Narrow(none.face), "Arial");
  // 10 * 96 / 72 = 13.3, cut to 13. By GDI convention a negative height asks for the character
  // height rather than the cell height.
  EXPECT_EQ(none.height, -13); // 10 points of a 96 dpi screen
  EXPECT_EQ(none.weight, 400);
  CPrtFont font;
  // The name has 44 characters and is cut to 31, since a GDI face name has room for 32 with its
  // terminating null.
  font.face = u"An unusually long face name of forty letters";
  font.bold = 1;
  font.italic = 1;
  font.underline = 1;
  font.height = -20;
  const platform::TextFont set = InitLogFont(&font);
  EXPECT_EQ(set.face.size(), 31u);
  EXPECT_EQ(set.weight, 700);
  EXPECT_TRUE(set.italic && set.underline);
  EXPECT_EQ(set.height, -20);
  // A record that is off is treated like a null font: the height of -20 it still holds is ignored.
  font.SetState(PropertyStateOff);
  EXPECT_EQ(InitLogFont(&font).height, -13);
  EXPECT_EQ(GetCaptionQuality(1), kCaptionQualityClearType);
  EXPECT_EQ(GetCaptionQuality(2), kCaptionQualityAntialiased);
  EXPECT_EQ(GetCaptionQuality(0), kCaptionQualityAntialiased);
}

TEST_F(RectDrawingTest, CaptionLayoutFlags) {
  struct FlagObject : CMenuObject {
    int HasTextFeature() const override { return text; }
    int WrapsWords() const override { return words; }
    int WrapsLikeEditControl() const override { return edit; }
    int text = 0, words = 0, edit = 0;
  } object;
  CPrtText record;
  struct Case {
    int alignment, text, words, edit;
    UINT flags;
  };
  // Without the text feature the caption stays on a single line, even when both wrapping answers
  // are 1, as in the first row. DT_LEFT is 0, so the last row expects left alignment without
  // naming it.
  const Case cases[] = {
      {0, 0, 1, 1, DT_NOPREFIX | DT_CENTER | DT_SINGLELINE},
      {5, 1, 0, 0, DT_NOPREFIX | DT_CENTER},
      {7, 1, 1, 0, DT_NOPREFIX | DT_RIGHT | DT_WORDBREAK},
      {2, 1, 1, 1, DT_NOPREFIX | DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL},
      {9, 0, 0, 0, DT_NOPREFIX | DT_SINGLELINE},
  };
  for (const Case& c : cases) {
    record.alignment = c.alignment;
    object.text = c.text;
    object.words = c.words;
    object.edit = c.edit;
    EXPECT_EQ(GetDrawTextFlags(object, record), c.flags) << c.alignment;
  }
}

TEST_F(RectDrawingTest, ItalicCaptionAllowsForTheSlant) {
  CPrtText* text = shape->GetText();
  text->GetCaption().AssignText(u"Slanted");
  CPrtFont* font = shape->GetFont();
  font->italic = 1;
  RECT measured{0, 0, 500, 100};
  platform::TextFontMetrics metrics;
  shape->MeasureCaption(text, font, &measured, &metrics);

  const platform::TextFont italic = InitLogFont(font);
  SIZE plain;
  ASSERT_TRUE(platform::MeasureTextLayout(italic, u"Slanted", {}, 500, &plain));
  EXPECT_GT(metrics.ascent, 0);
  // The layout size leaves out the slant, so the width grows by the ascent times tan(0.2618),
  // about 0.268. An ascent of 12 adds 3.2, cut to 3 pixels. The height stays as measured.
  EXPECT_EQ(measured.right, plain.cx + static_cast<LONG>(std::tan(0.2617993950843811) *
                                                          metrics.ascent));
  EXPECT_EQ(measured.bottom, plain.cy);

  // A text record that is not set measures empty.
  text->SetState(PropertyStateOff);
  // Starts with values other than zero so that the check proves the rectangle is cleared, not just
  // left alone.
  RECT none{5, 5, 50, 50};
  shape->MeasureCaption(text, font, &none, &metrics);
  EXPECT_EQ(none, RECT{});
  EXPECT_EQ(metrics.ascent, 0);
}

TEST_F(RectDrawingTest, LongRightAlignedCaptionKeepsItsEndVisible) {
  CPrtText* text = shape->GetText();
  text->GetCaption().AssignText(u"WWWWWWWWWWWWWWWWWWWWWWWWI");
  text->alignment = 6; // right top
  CMemDC dc(platform::CreateCompatibleDC(nullptr));
  RECT rect{0, 0, 30, 20};
  // Receives the place of the whole caption, which may begin left of 0, while rect is reduced to
  // the visible part. The mask covers only that visible part.
  RECT aligned;
  const auto mask = shape->DrawCaption(dc, &rect, &aligned, 1);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(aligned.right, 30);
  EXPECT_LT(aligned.left, 0);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.right, 30);
  EXPECT_EQ(LxGetBitmapSize(mask->GetHandle()).cx, 30);
  // The final "I" lies at the right edge; left of it the last "W".
  long rightColumns = 0;
  // A read outside the mask would add -1, so only real coverage can make the sum positive.
  for (int x = 26; x < 30; ++x) {
    for (int y = 0; y < rect.bottom; ++y) rightColumns += Coverage(*mask, x, y);
  }
  EXPECT_GT(rightColumns, 0);

  // Without a mask only the placement is answered.
  RECT again{0, 0, 30, 20};
  EXPECT_EQ(shape->DrawCaption(dc, &again, nullptr, 0), nullptr);
  EXPECT_EQ(again, rect);
}

TEST_F(RectDrawingTest, CaptionCoverageLiesInTheAlignedRectangle) {
  CPrtText* text = shape->GetText();
  text->GetCaption().AssignText(u"H");
  text->alignment = 0; // centred
  CMemDC dc(platform::CreateCompatibleDC(nullptr));
  RECT rect{0, 0, 40, 30};
  RECT aligned;
  const auto mask = shape->DrawCaption(dc, &rect, &aligned, 1);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(rect, aligned); // a short caption is visible whole
  EXPECT_GT(Total(*mask), 0);
  EXPECT_EQ(LxGetBitmapSize(mask->GetHandle()), (SIZE{aligned.Width(), aligned.Height()}));
  // The sum of both edges is twice the centre. A caption of odd width cannot be centred exactly: 9
  // in 40 gives 15 and 24, a sum of 39, hence the tolerance of 1.
  EXPECT_NEAR(aligned.left + aligned.right, 40, 1);
  EXPECT_NEAR(aligned.top + aligned.bottom, 30, 1);
}

TEST_F(RectDrawingTest, KindsDrawOnlyVisibleAttachedObjectsInTheClip) {
  const RECT area{0, 0, 40, 20};
  const RECT inside{10, 10, 50, 50}, beside{40, 0, 60, 20};
  EXPECT_TRUE(shape->IsDrawnIn(area, &inside));
  EXPECT_TRUE(shape->IsDrawnIn(area, nullptr));
  EXPECT_FALSE(shape->IsDrawnIn(area, &beside)); // touching is not meeting
  shape->GetHead().SetFlags(StyleHidden);
  EXPECT_FALSE(shape->IsDrawnIn(area, &inside));
  // Belongs to no project, so it is not drawn although the clip meets the area.
  TestShape loose;
  EXPECT_FALSE(loose.IsDrawnIn(area, &inside));
}

TEST_F(RectDrawingTest, ImagesBlendWithTheirOwnPremultipliedAlpha) {
  CLxDib target(LxCreateDib24(nullptr, 4, 3));
  LxFillRect(target.GetHandle(), nullptr, 0x00FFFFFF);
  CLxDib image(LxCreateDib32(nullptr, 2, 1, 0));
  LxDibView view;
  ASSERT_TRUE(LxQueryDib(image.GetHandle(), &view));
  const BYTE pixels[8] = {0, 0, 255, 255, 0, 0, 128, 128}; // opaque red, half red (BGRA)
  // The image is a single row of two 4-byte pixels, so neither row order nor padding matters for
  // the copy.
  std::memcpy(view.bits, pixels, sizeof(pixels));
  CMemDC dc(platform::CreateCompatibleDC(nullptr));
  const HGDIOBJ previous = platform::SelectObject(dc, target.GetHandle());
  ASSERT_TRUE(BlendImageOnto(dc, image.GetHandle(), 1, 1));
  // Takes the bitmap out of the DC before its pixels are read and before either is destroyed. GDI
  // does not delete a bitmap that is still selected.
  platform::SelectObject(dc, previous);
  EXPECT_EQ(LxGetPixel(target.GetHandle(), 1, 1) & 0xFFFFFF, 0xFF0000u);  // red (B, G, R low to high)
  // The colour is already multiplied by alpha, so only the target is scaled: 255 * (255 - 128) /
  // 255 = 127, or 7F, for blue and green, and 128 + 127 = 255 for red.
  EXPECT_EQ(LxGetPixel(target.GetHandle(), 2, 1) & 0xFFFFFF, 0xFF7F7Fu);  // half over white
  EXPECT_EQ(LxGetPixel(target.GetHandle(), 0, 1) & 0xFFFFFF, 0xFFFFFFu);  // untouched
  EXPECT_EQ(LxGetPixel(target.GetHandle(), 1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
