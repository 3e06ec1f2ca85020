#include "visual_fixture.h"

#include "expression/lexeme.h"
#include "model/prt_control.h"
#include "model/prt_font.h"
#include "model/inner_variable_id.h"
#include "objects/menu_object_check_ctrl.h"
#include "objects/menu_object_radio_ctrl.h"

#include <gtest/gtest.h>

using namespace visual_test;

namespace {

// A group that answers as the page its children lie on; pages pass radio clicks to their
// objects as groups do.
class RadioPage : public CMenuObjectGroup {
public:
  CMenuPage* AsMenuPage() override { return reinterpret_cast<CMenuPage*>(this); }
};

class CheckRadioTest : public VisualTest {
protected:
  // A box on the owner at the rectangle, in the group and checked as given.
  template <class Kind>
  Kind* AddBox(CMenuObject& owner, const std::string& name, int group, int checked) {
    // Group and check state are written to the normal state's record before the box joins the tree
    // and before Start, so the box starts out with them.
    auto made = std::make_unique<Kind>();
    made->GetHead().SetName(platform::Utf8ToUtf16(name));
    CPrtRadioCtrl* mark = NormalMark(*made);
    mark->group = group;
    mark->checkState = checked;
    made->GetNormalPosition()->SetRect(RECT{0, 0, 80, 20});
    Kind* box = tree_test::AddChild(owner, std::move(made));
    WatchEvents(*box, name, {ObjectEventChecked, ObjectEventUnchecked, ObjectEventClick});
    return box;
  }
  static CPrtRadioCtrl* NormalMark(CMenuObjectRadioCtrl& box) {
    // The two kinds keep their mark under different property types, though both records can be
    // used as CPrtRadioCtrl. Asking for the wrong type finds nothing.
    const int type = box.IsRadio() ? PropertyTypeRadioCtrl : PropertyTypeCheckCtrl;
    return dynamic_cast<CPrtRadioCtrl*>(box.FindState(StateIdNormal)->GetProperty(type));
  }
  // A press and a release inside the box.
  static void Click(CMenuObjectRadioCtrl& box) {
    // The boxes all lie at {0, 0, 80, 20}, so the point hits any of them. Offering the event to
    // this one box decides which is clicked.
    Offer({&box}, Mouse::Down, {10, 10});
    Offer({&box}, Mouse::Up, {10, 10});
  }
  static std::vector<std::string> TakeLog() {
    std::vector<std::string> log;
    for (const std::string& entry : Log()) {
      // Matches the prefix only, so an event that contains the word later in its text is kept.
      if (entry.rfind("set ", 0) != 0) log.push_back(entry); // the events only
    }
    Log().clear();
    return log;
  }
  using Events = std::vector<std::string>;
};

TEST_F(CheckRadioTest, CheckBoxClicksToggleAndThenClick) {
  RadioPage* page = AddContainer<RadioPage>();
  CMenuObjectCheckCtrl* box = AddBox<CMenuObjectCheckCtrl>(*page, "box", 0, 0);
  Start();
  struct Step {
    Events events;
    bool checked;
  };
  const Step steps[] = {
      {{"box:checked", "box:click"}, true},
      {{"box:unchecked", "box:click"}, false},
      {{"box:checked", "box:click"}, true},
  };
  for (const Step& step : steps) {
    // The change of state is reported before the click, so a click handler already finds the new
    // state.
    Click(*box);
    EXPECT_EQ(TakeLog(), step.events);
    EXPECT_EQ(VariableSet(*box, InnerVariableCheckState), step.checked);
    EXPECT_EQ(box->IsChecked() != 0, step.checked); // the mark record follows the variable
  }
}

// A radio box unchecks the checked box with the same group number on the same page, also across
// nested groups. Other group numbers, other pages and check boxes are left alone.
TEST_F(CheckRadioTest, RadioGroupsOnAPageExcludeEachOther) {
  RadioPage* page = AddContainer<RadioPage>();
  RadioPage* other = AddContainer<RadioPage>();
  // A plain group inside the first page. The boxes b and c lie in it and a lies beside it, yet all
  // three exclude one another.
  CMenuObjectGroup* inner = AddContainer<CMenuObjectGroup>(page);
  CMenuObjectRadioCtrl* a = AddBox<CMenuObjectRadioCtrl>(*page, "a", 1, 1);
  CMenuObjectRadioCtrl* b = AddBox<CMenuObjectRadioCtrl>(*inner, "b", 1, 0);
  CMenuObjectRadioCtrl* c = AddBox<CMenuObjectRadioCtrl>(*inner, "c", 1, 0);
  CMenuObjectRadioCtrl* d = AddBox<CMenuObjectRadioCtrl>(*page, "d", 2, 1);
  CMenuObjectRadioCtrl* e = AddBox<CMenuObjectRadioCtrl>(*other, "e", 1, 1);
  // A check box with the same group number as a, b and c. It stays checked in every step below.
  CMenuObjectCheckCtrl* f = AddBox<CMenuObjectCheckCtrl>(*page, "f", 1, 1);
  Start();
  struct Step {
    CMenuObjectRadioCtrl* clicked;
    Events events;
    std::vector<bool> checked; // a to f
  };
  const Step steps[] = {
      // The checked box of the group lets go first; the click event never runs.
      {b, {"a:unchecked", "b:checked"}, {false, true, false, true, true, true}},
      // A checked box stays checked and fires nothing.
      {b, {}, {false, true, false, true, true, true}},
      // A neighbour inside the same group container.
      {c, {"b:unchecked", "c:checked"}, {false, false, true, true, true, true}},
      // Another group, and another page.
      {d, {}, {false, false, true, true, true, true}},
      {a, {"c:unchecked", "a:checked"}, {true, false, false, true, true, true}},
  };
  // In the same order as the flags in each step, which are compared by index.
  const std::vector<CMenuObjectRadioCtrl*> boxes = {a, b, c, d, e, f};
  for (const Step& step : steps) {
    SCOPED_TRACE(Narrow(step.clicked->GetName()));
    Click(*step.clicked);
    EXPECT_EQ(TakeLog(), step.events);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(VariableSet(*boxes[i], InnerVariableCheckState), step.checked[i]) << i;
    }
  }
}

// The variable carries the check state, so a box that lost it ignores clicks. The third box shares
// the page and group number and shows that the radio click does not uncheck its neighbours either.
TEST_F(CheckRadioTest, WithoutCheckStateAClickDoesNothing) {
  RadioPage* page = AddContainer<RadioPage>();
  CMenuObjectCheckCtrl* check = AddBox<CMenuObjectCheckCtrl>(*page, "check", 0, 0);
  CMenuObjectRadioCtrl* radio = AddBox<CMenuObjectRadioCtrl>(*page, "radio", 0, 0);
  CMenuObjectRadioCtrl* checked = AddBox<CMenuObjectRadioCtrl>(*page, "checked", 0, 1);
  Start();
  // Passing null takes the variable away. This comes after Start, when the boxes have their
  // variables.
  check->SetInnerVariable(InnerVariableCheckState, nullptr);
  radio->SetInnerVariable(InnerVariableCheckState, nullptr);
  for (CMenuObjectRadioCtrl* box : {static_cast<CMenuObjectRadioCtrl*>(check), radio}) {
    Click(*box);
    EXPECT_EQ(TakeLog(), Events{}) << Narrow(box->GetName());
    EXPECT_EQ(box->IsChecked(), 0);
  }
  EXPECT_TRUE(VariableSet(*checked, InnerVariableCheckState));
}

TEST_F(CheckRadioTest, BothKindsReadCheckStateAlike) {
  RadioPage* page = AddContainer<RadioPage>();
  CMenuObjectCheckCtrl* check = AddBox<CMenuObjectCheckCtrl>(*page, "check", 0, 0);
  CMenuObjectRadioCtrl* radio = AddBox<CMenuObjectRadioCtrl>(*page, "radio", 0, 0);
  Start();
  struct Case {
    const char16_t* value;
    bool checked; // truncated toward zero, not 0
  };
  // 0.5 and -0.9 both truncate to 0 and count as unchecked, -2 counts as checked, and 3e9 does so
  // although it does not fit a 32 bit integer. Empty text reads as unchecked.
  const Case cases[] = {{u"0", false}, {u"0.5", false}, {u"-0.9", false}, {u"1", true},
                        {u"-2", true}, {u"3e9", true},  {u"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.value));
    for (CMenuObjectRadioCtrl* box : {static_cast<CMenuObjectRadioCtrl*>(check), radio}) {
      CMenuVariable* state = box->GetInnerVariable(InnerVariableCheckState);
      CConstValue value;
      // The value is set as text, so the number has to be read from the string.
      value.SetString(c.value);
      state->SetValue(value);
      EXPECT_EQ(IsCheckStateSet(*state), c.checked);
    }
    // Throws away whatever setting the values logged, so that only the two clicks are compared.
    TakeLog();
    Click(*check);
    Click(*radio);
    // A checked check box lets go; an unchecked radio box becomes checked.
    Events expected{c.checked ? "check:unchecked" : "check:checked", "check:click"};
    if (!c.checked) expected.push_back("radio:checked");
    EXPECT_EQ(TakeLog(), expected);
  }
}

TEST_F(CheckRadioTest, TheButtonClickNotificationIsAClick) {
  RadioPage* page = AddContainer<RadioPage>();
  CMenuObjectCheckCtrl* box = AddBox<CMenuObjectCheckCtrl>(*page, "box", 0, 0);
  Start();
  // The two codes differ in the low word only. With 1 the box returns 0 and does nothing; with 0
  // it returns 1 and toggles like a mouse click, with the same events in the same order.
  EXPECT_EQ(box->OnChildNotify(0x00050001, 0), 0);
  EXPECT_EQ(TakeLog(), Events{});
  EXPECT_EQ(box->OnChildNotify(0x00050000, 0), 1);
  EXPECT_EQ(TakeLog(), (Events{"box:checked", "box:click"}));
}

// The boxes are built on their own, without a project or Start, so this shows what the
// constructors alone provide.
TEST_F(CheckRadioTest, OfferedEvents) {
  CMenuObjectCheckCtrl check;
  CMenuObjectRadioCtrl radio;
  for (CMenuObjectRadioCtrl* box : {static_cast<CMenuObjectRadioCtrl*>(&check), &radio}) {
    CVectorEx<int> types;
    // ObjectEventClick is not among the four offered types, although a check box does fire it.
    EXPECT_EQ(box->ListEventTypes(types, 0), 4);
    EXPECT_EQ(types.GetAt(0), ObjectEventChecked);
    EXPECT_EQ(types.GetAt(1), ObjectEventUnchecked);
    EXPECT_EQ(types.GetAt(2), ObjectEventMouseEnter);
    EXPECT_EQ(types.GetAt(3), ObjectEventMouseLeave);
  }
  EXPECT_EQ(check.GetTypeId(), ObjectTypeCheckCtrl);
  EXPECT_EQ(radio.GetTypeId(), ObjectTypeRadioCtrl);
  EXPECT_NE(check.GetMarkRecord(), nullptr);
  // The check box has its mark under its own property type, so looking for the radio type in its
  // live set finds nothing.
  EXPECT_EQ(check.GetLiveSet().GetProperty(PropertyTypeRadioCtrl), nullptr);
  EXPECT_NE(radio.GetMarkRecord(), nullptr);
  // The mark record is kept in the live set and the normal state only.
  EXPECT_EQ(radio.FindState(StateIdMouseOver)->GetProperty(PropertyTypeRadioCtrl), nullptr);
  EXPECT_EQ(radio.FindState(StateIdPressed)->GetProperty(PropertyTypeRadioCtrl), nullptr);
}

} // namespace
