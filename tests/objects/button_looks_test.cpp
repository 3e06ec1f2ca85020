/*
 * Checks that buttons, check boxes and radio boxes pick the right look for their state and put
 * mark and caption in the right places. The fixture adds boxes to a project and forces a look and
 * a check state on them directly, without mouse input. One test compares the state codes, another
 * compares drawn objects with the same parts drawn straight by the theme or by the classic frame
 * function, and the last works on rectangles alone. Objects are added before Start and changed
 * after it.
 */
#include "page_canvas.h"
#include "visual_fixture.h"

#include "common/test_integration.h"
#include "model/prt_control.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_shadow.h"
#include "objects/caption_text.h"
#include "objects/menu_object_button_ctrl.h"
#include "objects/menu_object_check_ctrl.h"
#include "objects/menu_object_radio_ctrl.h"
#include "platform/ui/themed_parts.h"

#include <gtest/gtest.h>

using namespace visual_test;
using namespace platform;

namespace {

// The part drawn straight onto a canvas of its own, themed or classic.
void DrawPart(PageCanvas& canvas, const RECT& rect, bool themed, int part, int state, UINT flags) {
  // The themed branch uses part and state, the classic one only flags. The theme opens only while
  // the theme library is switched on, so the caller sets that first.
  if (themed) {
    const HTHEME theme = OpenThemeData(nullptr, u"BUTTON");
    ASSERT_NE(theme, nullptr);
    DrawThemeBackground(theme, canvas.dc(), part, state, &rect, nullptr);
    CloseThemeData(theme);
  } else {
    // DrawFrameControl takes a pointer to a rectangle it may write to, so it gets a copy.
    RECT frame = rect;
    DrawFrameControl(canvas.dc(), &frame, DFC_BUTTON, flags);
  }
}

class ButtonLooksTest : public VisualTest {
protected:
  template <class Kind> Kind* Add(const RECT& rect) {
    auto made = std::make_unique<Kind>();
    made->GetNormalPosition()->SetRect(rect);
    return tree_test::AddChild(project, std::move(made));
  }
  // Puts the object in the look: 0 normal, 1 mouse over, 2 pressed, 3 disabled and pressed.
  static void SetLook(CMenuObjectRect& object, int look) {
    // The flags are written for each look, so the disabled flag of look 3 does not leak into the
    // next one. Look 3 also enters the pressed state, to show that disabled wins over pressed.
    object.GetHead().SetFlags(look == 3 ? StyleDisabled : 0);
    const GUID ids[] = {StateIdNormal, StateIdMouseOver, StateIdPressed, StateIdPressed};
    // The look is used as the index, so it has to be 0 to 3.
    object.SetCurrentState(ids[look]);
  }
  // Writes the mark record and bypasses the check state variable, so no events are needed to get a
  // checked look.
  static void SetChecked(CMenuObjectRadioCtrl& box, int checked) {
    box.GetMarkRecord()->checkState = checked;
  }
};

TEST_F(ButtonLooksTest, FrameAndMarkStatesByLook) {
  CMenuObjectButtonCtrl* button = Add<CMenuObjectButtonCtrl>({0, 0, 80, 24});
  CMenuObjectRadioCtrl* radio = Add<CMenuObjectRadioCtrl>({0, 30, 80, 50});
  CMenuObjectCheckCtrl* check = Add<CMenuObjectCheckCtrl>({0, 60, 80, 80});
  Start();
  struct Case {
    int look;
    int checked;
    int push, pushClassic, mark;
  };
  // Pressed, hot and disabled each have their own themed code, and the mark doubles them for
  // checked and unchecked. The classic button has no hot code.
  const Case cases[] = {
      {0, 0, PBS_NORMAL, DFCS_BUTTONPUSH, RBS_UNCHECKEDNORMAL},
      {1, 0, PBS_HOT, DFCS_BUTTONPUSH, RBS_UNCHECKEDHOT}, // classic: hot looks normal
      {2, 0, PBS_PRESSED, DFCS_BUTTONPUSH | DFCS_PUSHED, RBS_UNCHECKEDPRESSED},
      {3, 0, PBS_DISABLED, DFCS_BUTTONPUSH | DFCS_INACTIVE, RBS_UNCHECKEDDISABLED},
      {0, 1, PBS_NORMAL, DFCS_BUTTONPUSH, RBS_CHECKEDNORMAL},
      {1, 7, PBS_HOT, DFCS_BUTTONPUSH, RBS_CHECKEDHOT}, // any value but 0 is checked
      {2, 1, PBS_PRESSED, DFCS_BUTTONPUSH | DFCS_PUSHED, RBS_CHECKEDPRESSED},
      {3, 1, PBS_DISABLED, DFCS_BUTTONPUSH | DFCS_INACTIVE, RBS_CHECKEDDISABLED},
  };
  for (const Case& c : cases) {
    // Look and check state as one number in the failure message: look 1 with 7 shows as 17.
    SCOPED_TRACE(c.look * 10 + c.checked);
    SetLook(*button, c.look);
    // The argument 1 asks for the themed code and 0 for the classic flags.
    EXPECT_EQ(button->GetFrameStateCode(1), c.push);
    EXPECT_EQ(button->GetFrameStateCode(0), c.pushClassic);
    for (CMenuObjectRadioCtrl* box : {radio, static_cast<CMenuObjectRadioCtrl*>(check)}) {
      SetLook(*box, c.look);
      SetChecked(*box, c.checked);
      // Both kinds are compared with the radio codes. This works for the check box because the
      // theme numbers its unchecked and checked states the same way, from 1 for unchecked normal
      // to 8 for checked disabled.
      EXPECT_EQ(box->GetMarkThemeState(), c.mark);
    }
  }
}

TEST_F(ButtonLooksTest, ThemedAndClassicLooksAsThePartsDrawThem) {
  // The three objects share one canvas of 100 x 100, so their rectangles must not overlap: they
  // take the rows 4 to 28, 40 to 60 and 70 to 90.
  const RECT frame{4, 4, 84, 28};
  CMenuObjectButtonCtrl* button = Add<CMenuObjectButtonCtrl>(frame);
  CMenuObjectCheckCtrl* check = Add<CMenuObjectCheckCtrl>({4, 40, 84, 60});
  CMenuObjectRadioCtrl* radio = Add<CMenuObjectRadioCtrl>({4, 70, 84, 90});
  Start();
  for (CMenuObjectRect* object :
       {static_cast<CMenuObjectRect*>(button), static_cast<CMenuObjectRect*>(check),
        static_cast<CMenuObjectRect*>(radio)}) {
    object->GetText()->SetState(PropertyStateOff); // the looks alone
  }
  struct Case {
    bool themed;
    int look, checked;
    int push;
    UINT pushFlags;
    int mark;
    UINT checkFlags, radioFlags;
  };
  // Themed rows fill the codes and leave the flags 0, classic rows do the reverse. In the classic
  // rows a mark shows only checked and inactive; hot and pushed leave its flags unchanged.
  const Case cases[] = {
      {true, 0, 0, PBS_NORMAL, 0, CBS_UNCHECKEDNORMAL, 0, 0},
      {true, 1, 1, PBS_HOT, 0, CBS_CHECKEDHOT, 0, 0},
      {true, 2, 0, PBS_PRESSED, 0, CBS_UNCHECKEDPRESSED, 0, 0},
      {true, 3, 1, PBS_DISABLED, 0, CBS_CHECKEDDISABLED, 0, 0},
      {false, 0, 0, 0, DFCS_BUTTONPUSH, 0, DFCS_BUTTONCHECK, DFCS_BUTTONRADIO},
      {false, 1, 1, 0, DFCS_BUTTONPUSH, 0, DFCS_BUTTONCHECK | DFCS_CHECKED,
       DFCS_BUTTONRADIO | DFCS_CHECKED},
      {false, 2, 0, 0, DFCS_BUTTONPUSH | DFCS_PUSHED, 0, DFCS_BUTTONCHECK, DFCS_BUTTONRADIO},
      {false, 3, 1, 0, DFCS_BUTTONPUSH | DFCS_INACTIVE, 0,
       DFCS_BUTTONCHECK | DFCS_INACTIVE | DFCS_CHECKED,
       DFCS_BUTTONRADIO | DFCS_INACTIVE | DFCS_CHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.themed) + " " + std::to_string(c.look));
    // Switched before anything is drawn, because the objects and the reference drawing both depend
    // on it.
    TestPlatform().SetThemeLibraryAvailable(c.themed);
    PageCanvas drawn(100, 100), expected(100, 100);
    SetLook(*button, c.look);
    drawn.Draw(*button);
    DrawPart(expected, frame, c.themed, BP_PUSHBUTTON, c.push, c.pushFlags);
    for (CMenuObjectRadioCtrl* box : {static_cast<CMenuObjectRadioCtrl*>(check), radio}) {
      SetLook(*box, c.look);
      SetChecked(*box, c.checked);
      drawn.Draw(*box);
      RECT rect;
      box->GetRect(&rect);
      // The reference asks the box itself for the mark's rectangle, so this test is about the
      // look; the place is checked on its own in MarkAndCaptionPlaces.
      DrawPart(expected, box->GetMarkRect(rect.left, rect.top, rect.right, rect.bottom), c.themed,
               box->IsRadio() ? BP_RADIOBUTTON : BP_CHECKBOX, c.mark,
               box->IsRadio() ? c.radioFlags : c.checkFlags);
    }
    EXPECT_TRUE(drawn.SameAs(expected, RECT{0, 0, 100, 100}));
    // Two blank canvases would be equal too, so some ink is required.
    EXPECT_FALSE(drawn.InkBox().IsEmpty());
  }
  // Classic: the hot look is the normal look, the pushed one is not.
  TestPlatform().SetThemeLibraryAvailable(false);
  PageCanvas normal(100, 40), hot(100, 40), pushed(100, 40);
  SetLook(*button, 0);
  normal.Draw(*button);
  SetLook(*button, 1);
  hot.Draw(*button);
  SetLook(*button, 2);
  pushed.Draw(*button);
  EXPECT_TRUE(hot.SameAs(normal, frame));
  EXPECT_FALSE(pushed.SameAs(normal, frame));
}

TEST_F(ButtonLooksTest, MarkAndCaptionPlaces) {
  CMenuObjectRadioCtrl* radio = Add<CMenuObjectRadioCtrl>({10, 20, 110, 60});
  Start();
  struct Case {
    int onRight, alignment, fontHeight; // 0: the font record is off
    int gap;
    RECT caption, mark;
  };
  // The box is 100 x 40 and the mark 13 x 13. On the right the caption ends at 110 - 13 - 4 = 93
  // and the mark starts at 97; on the left the caption starts at 10 + 13 + 2 = 25. In the middle
  // the mark's top is 20 + (40 - 13) / 2 = 33.
  const Case cases[] = {
      {1, 6, -20, 4, {10, 20, 93, 60}, {97, 25, 110, 38}}, // centred on the first line
      {0, 1, 0, 2, {25, 20, 110, 60}, {10, 20, 23, 33}},
      {0, 3, -20, 4, {27, 20, 110, 60}, {10, 42, 23, 55}}, // on the last line
      {0, 2, 13, 3, {26, 20, 110, 60}, {10, 33, 23, 46}},  // in the middle
      {1, 0, -13, 3, {10, 20, 94, 60}, {97, 33, 110, 46}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    radio->GetMarkRecord()->markOnRight = c.onRight;
    radio->GetText()->alignment = c.alignment;
    CPrtFont* font = radio->GetFont();
    // The gap depends on the font height whatever its sign: 13 and -13 both give 3, and 20 gives
    // 4. With the record off it is 2.
    font->SetState(c.fontHeight ? PropertyStateSet : PropertyStateOff);
    font->height = c.fontHeight;
    EXPECT_EQ(radio->GetMarkGap(), c.gap);
    // Both functions get the outer rectangle as four edges and share the gap, so caption and mark
    // always leave exactly that much between them.
    EXPECT_EQ(radio->GetCaptionRect(10, 20, 110, 60), c.caption);
    EXPECT_EQ(radio->GetMarkRect(10, 20, 110, 60), c.mark);
  }
}

} // namespace
