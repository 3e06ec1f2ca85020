/*
 * Checks where a button's caption and its shadow are drawn, when the cached shadow is rebuilt, and
 * how the automatic size follows the caption. The fixture puts one button into a project, starts
 * it and then gives it a caption. Most checks draw to canvases and compare pixels: drawing with
 * and without the caption isolates its ink, and a frame drawn directly by the theme serves as
 * reference. The shadow test instead compares bitmap handles kept by the button's caption cache.
 */
#include "page_canvas.h"
#include "visual_fixture.h"

#include "model/prt_control.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_shadow.h"
#include "objects/caption_text.h"
#include "objects/menu_object_button_ctrl.h"
#include "objects/menu_object_check_ctrl.h"
#include "platform/ui/themed_parts.h"

#include <gtest/gtest.h>

using namespace visual_test;

namespace {

// The box of the pixels where two canvases differ.
RECT DifferenceBox(const PageCanvas& a, const PageCanvas& b, const RECT& area) {
  // Starts inside out, so the first differing pixel sets all four edges. Right and bottom are
  // exclusive: a single difference at (5, 7) gives {5, 7, 6, 8}. With no difference the box stays
  // inside out and an all-zero rectangle is returned.
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box.IsEmpty() ? RECT{} : box;
}

// Touching edges count as inside, which fits a caption that is cut exactly at the frame.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

class ButtonCaptionTest : public VisualTest {
protected:
  // The base fixture has to be set up first because it provides the project. The button joins the
  // tree before Start, and the tree takes it over, leaving the fixture a plain pointer.
  void SetUp() override {
    VisualTest::SetUp();
    auto made = std::make_unique<CMenuObjectButtonCtrl>();
    made->GetNormalPosition()->SetRect(RECT{10, 10, 110, 40});
    button = tree_test::AddChild(project, std::move(made));
    Start();
    SetCaption(u"OK");
  }
  void SetCaption(const std::u16string& caption) {
    button->GetText()->GetCaption().AssignText(caption);
  }
  // Changing the record is followed by ApplyProperty, which brings the new rectangle into effect
  // on the started button.
  void Move(const RECT& rect) {
    button->GetNormalPosition()->SetRect(rect);
    button->ApplyProperty(PropertyTypePosition);
  }
  // The button drawn on a canvas of 150 x 60 and drawn again without its caption: the box of
  // what the caption adds.
  RECT CaptionInk(PageCanvas& with) {
    // Expects the text record to be set on entry and leaves it set on return. The caller's canvas
    // keeps the drawing with the caption, so its pixels can be examined afterwards.
    PageCanvas without(150, 60);
    with.Draw(*button);
    button->GetText()->SetState(PropertyStateOff);
    without.Draw(*button);
    button->GetText()->SetState(PropertyStateSet);
    return DifferenceBox(with, without, RECT{0, 0, 150, 60});
  }

  CMenuObjectButtonCtrl* button = nullptr;
};

TEST_F(ButtonCaptionTest, CaptionInTheFontColourWithinTheFrameAndMargins) {
  button->GetFont()->color = RGB(255, 0, 0);
  struct Case {
    std::u16string caption;
    int margins; // -1: the margins record off
    RECT textRect;
  };
  // The text rectangle is the button's {10, 10, 110, 40} less 3 pixels of frame on each side,
  // giving {13, 13, 107, 37}. Margins of 6 come off that, giving {19, 19, 101, 31}.
  const Case cases[] = {
      {u"OK", -1, {13, 13, 107, 37}},
      {u"OK", 6, {19, 19, 101, 31}},
      {u"A caption far wider than the button", -1, {13, 13, 107, 37}}, // cut to the frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.caption));
    SetCaption(c.caption);
    CPrtMargins* margins = button->GetMargins();
    margins->SetState(c.margins < 0 ? PropertyStateOff : PropertyStateSet);
    // In the rows with -1 this value lands in the fields too, but the record is off and the text
    // rectangle must ignore it.
    margins->left = margins->top = margins->right = margins->bottom = c.margins;
    EXPECT_EQ(button->GetTextRect(), c.textRect);
    PageCanvas canvas(150, 60);
    const RECT ink = CaptionInk(canvas);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(Inside(ink, c.textRect)) << ink.left << " " << ink.right;
    // Red ink on the grey face.
    bool red = false;
    for (LONG x = ink.left; x < ink.right && !red; ++x) {
      for (LONG y = ink.top; y < ink.bottom && !red; ++y) {
        const DWORD pixel = canvas.Pixel(x, y);
        // Compares the red channel with the green one. On grey the two are about equal, so only
        // ink in the font colour gets past 100, and blended edge pixels do not have to match
        // exactly.
        red = static_cast<int>(pixel >> 16) - static_cast<int>((pixel >> 8) & 0xFF) > 100;
      }
    }
    EXPECT_TRUE(red);
  }
}

TEST_F(ButtonCaptionTest, TheShadowIsKeptUntilTheSizeOrARecordChanges) {
  CPrtTextShadow* shadow = button->GetTextShadow();
  shadow->SetState(PropertyStateSet);
  PageCanvas canvas(200, 100);
  canvas.Draw(*button);
  // Held by reference, so later reads show the cache as the latest drawing left it.
  const CCaptionCache& cache = button->GetCaptionCache();
  const HBITMAP first = cache.GetShadowBitmap();
  ASSERT_NE(first, nullptr);
  const RECT caption = cache.GetCaptionRect();

  // A move lays the caption out again and keeps the shadow.
  Move(RECT{17, 15, 117, 45});
  // The rectangle moved by 7 and 5 and is still 100 x 30. The caption follows by the same amounts,
  // while the shadow bitmap keeps its handle, since its content does not depend on the place.
  canvas.Draw(*button);
  EXPECT_EQ(cache.GetShadowBitmap(), first);
  EXPECT_EQ(cache.GetCaptionRect().left, caption.left + 7);
  EXPECT_EQ(cache.GetCaptionRect().top, caption.top + 5);
  EXPECT_EQ(cache.GetCachedRect(), (RECT{17, 15, 117, 45}));

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes add up from row to row and are not undone. The last one widens the button from 100
  // to 110 at the same corner, so the size alone causes the new shadow.
  const Change changes[] = {
      {"shadow colour", [&] { shadow->color = RGB(0, 0, 255); }},
      {"caption", [&] { SetCaption(u"Cancel"); }},
      {"margins", [&] { button->GetMargins()->SetState(PropertyStateSet); }},
      {"size",
       [&] {
         Move(RECT{17, 15, 127, 45});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const HBITMAP before = cache.GetShadowBitmap();
    // Drawing before the change as well proves that the new bitmap comes from the change and not
    // from drawing again.
    canvas.Draw(*button);
    EXPECT_EQ(cache.GetShadowBitmap(), before); // unchanged: kept
    change.apply();
    canvas.Draw(*button);
    EXPECT_NE(cache.GetShadowBitmap(), nullptr);
    EXPECT_NE(cache.GetShadowBitmap(), before);
  }
  // The shadow is drawn in its colour.
  canvas.Clear();
  button->GetText()->SetState(PropertyStateOff);
  PageCanvas frameOnly(200, 100);
  frameOnly.Draw(*button);
  button->GetText()->SetState(PropertyStateSet);
  canvas.Draw(*button);
  EXPECT_FALSE(DifferenceBox(canvas, frameOnly, RECT{0, 0, 200, 100}).IsEmpty());
}

TEST_F(ButtonCaptionTest, APressedStateWithoutCaptionShowsThePushedFrameOnly) {
  CObjectStateBase* pressed = button->FindState(StateIdPressed);
  // The caption is switched off in the record of the pressed state before that state is entered,
  // so the normal state keeps its own text and can bring it back.
  dynamic_cast<CPrtText*>(pressed->GetProperty(PropertyTypeText))->SetState(PropertyStateOff);
  button->SetCurrentState(StateIdPressed);
  EXPECT_FALSE(button->GetText()->IsSet());
  PageCanvas drawn(150, 60), frame(150, 60);
  drawn.Draw(*button);
  const RECT rect{10, 10, 110, 40};
  platform::HTHEME theme = platform::OpenThemeData(nullptr, u"BUTTON");
  // The reference is the theme's pressed push button in the same rectangle; equality over the
  // whole canvas rules out leftover caption ink as well.
  platform::DrawThemeBackground(theme, frame.dc(), platform::BP_PUSHBUTTON, platform::PBS_PRESSED,
                                &rect, nullptr);
  platform::CloseThemeData(theme);
  EXPECT_TRUE(drawn.SameAs(frame, RECT{0, 0, 150, 60}));
  // Releasing brings the caption back.
  button->SetCurrentState(StateIdNormal);
  PageCanvas released(150, 60);
  EXPECT_FALSE(CaptionInk(released).IsEmpty());
}

TEST_F(ButtonCaptionTest, AutoSizeFitsTheCaptionWithFrameMarginsAndMark) {
  auto box = std::make_unique<CMenuObjectCheckCtrl>();
  // Starts at only 10 x 10, smaller than the mark itself, so the expected size cannot come from
  // the rectangle given here.
  box->GetNormalPosition()->SetRect(RECT{10, 50, 20, 60});
  CMenuObjectCheckCtrl* check = tree_test::AddChild(project, std::move(box));
  check->GetText()->GetCaption().AssignText(u"Option");
  check->GetText()->alignment = 1;
  button->GetText()->alignment = 1;
  SetCaption(u"Start");
  SIZE caption;
  ASSERT_TRUE(
      platform::MeasureTextLayout(InitLogFont(button->GetFont()), u"Start", {}, 1, &caption));
  SIZE option;
  ASSERT_TRUE(
      platform::MeasureTextLayout(InitLogFont(check->GetFont()), u"Option", {}, 1, &option));
  struct Case {
    CMenuObjectRect* object;
    bool margins;
    RECT expected;
  };
  // The top left corner stays. A button adds 3 pixels of frame on each side, 6 in all, and the
  // default margins add 5 more on each side, 16 in all. A check box has no frame and adds its 13
  // pixel mark and the gap to the width only.
  const Case cases[] = {
      {button, false, {10, 10, 10 + caption.cx + 6, 10 + caption.cy + 6}},
      {button, true, {10, 10, 10 + caption.cx + 16, 10 + caption.cy + 16}},
      {check, false, {10, 50, 10 + option.cx + 13 + check->GetMarkGap(), 50 + option.cy}},
  };
  for (const Case& c : cases) {
    // An object may have no margins record, in which case there is nothing to switch.
    if (CPrtMargins* margins = c.object->GetMargins()) {
      margins->SetState(c.margins ? PropertyStateSet : PropertyStateOff);
    }
    c.object->SetPositionFlags(3);
    RECT rect;
    c.object->GetRect(&rect);
    EXPECT_EQ(rect, c.expected);
  }
}

} // namespace
