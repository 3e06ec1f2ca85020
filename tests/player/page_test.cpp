// Pages: what they hold, the mouse offered from the topmost object down, activation and
// deactivation, the scale, the page record, and the regions of hosted child windows.

#include "player_fixture.h"

#include "model/prt_interaction.h"
#include "objects/object_kind_registry.h"

namespace player_test {
namespace {

// A listener of the update list that keeps the notifications.
class Notes : public IUpdateUIEvents {
public:
  // The object pointer is kept as a plain number because some notifications, such as the scale
  // change, pass packed values in its place. It is only for comparing and must not be followed.
  void OnUpdateUI(int type, CMenuObject* object, int argument) override {
    seen.push_back({type, reinterpret_cast<std::uintptr_t>(object)});
  }
  void OnIdle() override {}
  std::vector<std::pair<int, std::uintptr_t>> seen;
};

TEST(Page, HoldsItsObjectsVariablesTimersAndSoundsAndFiveRecordsPerState) {
  InstallKinds();
  CMenuPage page;
  EXPECT_EQ(page.GetTypeId(), ObjectTypePage);
  std::vector<int> codes;
  for (int i = 0; i < page.GetCount(); ++i) codes.push_back(page.GetAt(i)->GetTypeId());
  EXPECT_EQ(codes, (std::vector<int>{100, 101, 109, 110}));
  EXPECT_EQ(page.GetObjectList(), page.GetSubStorageList(SubStorageObjects));
  // The normal state and the live set must hold the same five record types. The live set is not
  // counted as a state, so the state count checked below is 1.
  for (CObjectStateBase* state : {page.FindState(StateIdNormal), &page.GetLiveSet()}) {
    std::vector<int> types;
    for (const auto& entry : state->GetProperties()) types.push_back(entry.first);
    EXPECT_EQ(types, (std::vector<int>{3, 4, 16, 27, 31}));
  }
  EXPECT_EQ(page.GetStateCount(), 1);
  ASSERT_EQ(page.GetPropertyList().GetCount(), 1);
  // The head belongs to no state and is the one record in the page's own property list.
  EXPECT_EQ(page.GetPropertyList().GetAt(0), &page.GetHead());
}

TEST(Page, PagesAndWindowsListTheirShownHiddenAndTimerEventsAndTheirActions) {
  InstallKinds();
  CMenuPage page;
  CMenuWindow window;
  struct Case {
    CMenuObject* object;
    int shown;
    std::vector<int> actionsOnShown, actionsOther;
  };
  const Case cases[] = {
      {&page, ObjectEventActivated, {1007, 1009, 1001},
       {1000, 1007, 1009, 1010, 1001, 1012, 1011, 1015, 1014, 1016, 1017}},
      {&window, ObjectEventWindowShown, {1007, 1001}, {1000, 1007, 1010, 1001, 1012, 1015}},
  };
  for (const Case& c : cases) {
    CVectorEx<int> out;
    auto list = [&out] { return std::vector<int>(out.begin(), out.end()); };
    // A filter of 0 lists all event types, and the return value is their number.
    EXPECT_EQ(c.object->ListEventTypes(out, 0), 3);
    EXPECT_EQ(list(), (std::vector<int>{c.shown, c.shown + 1, ObjectEventTimer}));
    // The event asked for is the hidden one, which follows the shown one by number. A page allows
    // 3 action types there against 11 for its timer, a window 2 against 6. Each call replaces what
    // out held before.
    c.object->ListActionTypes(out, c.shown + 1);
    EXPECT_EQ(list(), c.actionsOnShown);
    c.object->ListActionTypes(out, ObjectEventTimer);
    EXPECT_EQ(list(), c.actionsOther);
    // An action type that none of them allows lists none.
    c.object->ListEventTypes(out, 1002);
    EXPECT_EQ(list(), (std::vector<int>{}));
  }
}

TEST(Page, RunModeSetsTheScaleBackToOneAndTakesThePageSize) {
  InstallKinds();
  CMenuPage page;
  Normal<CPrtPageSize>(page, PropertyTypePageSize)->width = 300;
  Normal<CPrtPageSize>(page, PropertyTypePageSize)->height = 200;
  struct Case {
    int mode;
    double scale;
  };
  for (const Case c : {Case{RunModeDesign, 2.0}, Case{RunModeRunning, 1.0},
                       Case{RunModeDesignAlternate, 1.0}}) {
    // The scale is set to 2 before every mode, so each row shows what that mode alone does.
    // RunModeDesign keeps it, while the running and alternate design modes set it back to 1. The
    // page rectangle stays unscaled at 300 x 200 in all three.
    page.SetSheetScale(2.0, 2.0);
    page.SetRunMode(c.mode, 1);
    EXPECT_EQ(page.GetScaleX(), c.scale) << c.mode;
    EXPECT_EQ(page.GetPageRect(), (RECT{0, 0, 300, 200}));
  }
  RECT scaled;
  page.SetSheetScale(1.5, 0.5);
  // Each axis has its own factor: 300 * 1.5 = 450 and 200 * 0.5 = 100.
  page.GetScaledRect(&scaled);
  EXPECT_EQ(scaled, (RECT{0, 0, 450, 100}));
}

TEST(Page, AScaleChangeIsAnnouncedWithThePercentagesPacked) {
  InstallKinds();
  CProjectStarter starter;
  Notes notes;
  starter.GetProjectUpdateUI()->Register(&notes);
  CProject project(&starter);
  CMenuWindow* window = AddWindow(project, u"W");
  CMenuPage* page = AddPage(*window, u"P", SIZE{100, 100}, RGB(1, 2, 3));
  // Notifications from building the project are dropped, so that only those of the scale change
  // are counted.
  notes.seen.clear();
  page->SetSheetScale(1.5, 0.25);
  page->SetSheetScale(1.5, 0.25); // unchanged: nothing more
  ASSERT_EQ(notes.seen.size(), 1u);
  EXPECT_EQ(notes.seen[0].first, UpdateUIPageScale);
  // The height's percentage sits in the upper 16 bits and the width's in the lower: 0.25 gives 25
  // and 1.5 gives 150, together 25 * 65536 + 150 = 1638550.
  EXPECT_EQ(notes.seen[0].second, (25u << 16) | 150u);
  // The listener is a local that is destroyed before the starter, so it has to leave the starter's
  // list first.
  starter.GetProjectUpdateUI()->Unregister(&notes);
}

TEST(Page, RecordKeepsRectangleObjectsAndGrid) {
  InstallKinds();
  // Reading the record creates objects by their kind, so a maker for rectangles is registered
  // before the copy is read; it supplies a TestButton.
  RegisterMenuObjectKind(ObjectTypeRectangle, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestButton>();
  });
  CMenuPage page;
  Normal<CPrtPageSize>(page, PropertyTypePageSize)->width = 300;
  Normal<CPrtPageSize>(page, PropertyTypePageSize)->height = 200;
  // The size records were changed directly, so the rectangle is updated before it is written to
  // the record.
  page.UpdatePageRect();
  AddButton(page, RECT{1, 2, 30, 40}, RGB(9, 9, 9), RGB(8, 8, 8));
  page.gridFlag = 1;
  // Steps, colour and value all differ, so two of them swapped in the record would show up in the
  // comparison.
  page.gridStepX = 7;
  page.gridStepY = 9;
  page.gridColor = 0x123456;
  page.gridValue = 5;
  page.gridSnap = 1;
  unfs::Settings record;
  ASSERT_EQ(page.Serialize(kSerializeAll, record, 1), 1);
  record.SetMode(0);
  for (int key : {1, 2, 3, 4, 100, 101, 102}) EXPECT_TRUE(record.SelectKey(key).HasKey()) << key;

  CMenuPage copy;
  ASSERT_EQ(copy.Serialize(kSerializeAll, record, 0), 1);
  EXPECT_EQ(copy.GetPageRect(), (RECT{0, 0, 300, 200}));
  EXPECT_EQ(copy.GetObjectList()->GetCount(), 1);
  EXPECT_EQ(Normal<CPrtPageSize>(copy, PropertyTypePageSize)->width, 300);
  EXPECT_EQ((std::vector<int>{copy.gridFlag, copy.gridStepX, copy.gridStepY,
                              static_cast<int>(copy.gridColor), copy.gridValue, copy.gridSnap}),
            (std::vector<int>{1, 7, 9, 0x123456, 5, 1}));
  // A stored rectangle that differs from the page size gives way at the next run mode.
  Normal<CPrtPageSize>(copy, PropertyTypePageSize)->width = 500;
  copy.SetRunMode(RunModeStopped, 1);
  EXPECT_EQ(copy.GetPageRect(), (RECT{0, 0, 500, 200}));
}

// --- The mouse, through a running project -----------------------------------------------------

class PageMouseTest : public PlayerTest {
protected:
  // The button added first is the topmost. The two overlap in x 50 to 110 and y 30 to 60, where
  // the tests place their points. The names are set before Watch is called because they become the
  // labels in the log.
  void SetUp() override {
    PlayerTest::SetUp();
    window = AddWindow(*project, u"W");
    first = AddPage(*window, u"First", SIZE{300, 200}, RGB(10, 10, 10));
    second = AddPage(*window, u"Second", SIZE{300, 200}, RGB(20, 20, 20));
    upper = AddButton(*first, RECT{10, 10, 110, 60}, RGB(1, 1, 1), RGB(2, 2, 2));
    lower = AddButton(*first, RECT{50, 30, 150, 90}, RGB(3, 3, 3), RGB(4, 4, 4));
    upper->GetHead().SetName(u"upper");
    lower->GetHead().SetName(u"lower");
    for (TestButton* b : {upper, lower}) {
      Watch(*b, Narrow(b->GetName()), {ObjectEventMouseEnter, ObjectEventMouseLeave,
                                        ObjectEventButtonDown, ObjectEventButtonUp});
    }
    Watch(*first, "first", {ObjectEventActivated, ObjectEventDeactivated});
  }
  // A press over both buttons, as the player hands it to the page.
  void PressAt(POINT at) {
    // The call takes a pointer to a changeable point, so it gets a copy.
    POINT point = at;
    static_cast<CMenuObject*>(CurrentPage())->OnLButtonDown(&point);
  }

  CMenuWindow* window = nullptr;
  CMenuPage* first = nullptr;
  CMenuPage* second = nullptr;
  TestButton* upper = nullptr;
  TestButton* lower = nullptr;
};

TEST_F(PageMouseTest, TheTopmostObjectHidesThePointFromTheOnesBelow) {
  Start();
  // (70, 40) lies in both buttons. No move came before, so the press itself first makes the button
  // under it report the mouse entering.
  PressAt(POINT{70, 40});
  EXPECT_EQ(Log(), (std::vector<std::string>{"upper:enter", "upper:press"}));

  // An upper object that lets the mouse through leaves the point to the one below.
  Log().clear();
  upper->SetStyleFlags(1, StyleMousePassesThrough);
  // This point is on the page but outside both buttons. Moving there ends the hover, so that the
  // next press reports entering again.
  POINT away{290, 190};
  static_cast<CMenuObject*>(first)->OnMouseMove(&away);
  Log().clear();
  PressAt(POINT{70, 40});
  EXPECT_EQ(Log(), (std::vector<std::string>{"upper:enter", "upper:press", "lower:enter",
                                             "lower:press"}));
}

// (20, 20) lies in the upper button only. While hovered, its live fill has the second colour; once
// the page is left it must have the first again, and the button's leave event must come before the
// page's hidden event.
TEST_F(PageMouseTest, LeavingThePageMakesTheHoveredObjectLeaveFirst) {
  Start();
  POINT over{20, 20};
  static_cast<CMenuObject*>(first)->OnMouseMove(&over);
  EXPECT_EQ(Live<CPrtFlooding>(*upper, PropertyTypeFlooding)->color1, RGB(2, 2, 2));
  Log().clear();
  ASSERT_TRUE(starter->OpenPageById(second->GetGuid()));
  EXPECT_EQ(Log(), (std::vector<std::string>{"upper:leave", "first:hidden"}));
  EXPECT_EQ(Live<CPrtFlooding>(*upper, PropertyTypeFlooding)->color1, RGB(1, 1, 1));
  Log().clear();
  ASSERT_TRUE(starter->OpenPageById(first->GetGuid()));
  // Coming back fires no enter event: the hover was ended when the page was left, and the mouse
  // has not moved since.
  EXPECT_EQ(Log(), (std::vector<std::string>{"first:shown"}));
}

TEST_F(PageMouseTest, TheCursorIsTheFirstKindAnObjectAsksFor) {
  Start();
  // The upper object lets the mouse through and asks nothing; the lower one asks for kind 2.
  upper->SetStyleFlags(1, StyleMousePassesThrough);
  // The cursor kind belongs to the mouse-over state's record, so that state is asked for by id and
  // not the normal one.
  auto* cursor = dynamic_cast<CPrtOverMouse*>(
      lower->GetStateProperty(PropertyTypeOverMouse, StateIdMouseOver));
  ASSERT_NE(cursor, nullptr);
  cursor->SetState(PropertyStateSet);
  cursor->cursorKind = 2;
  POINT point{70, 40};
  // No mouse move came before, so the kind is found for the point alone, without the object having
  // been entered. A point over neither button gives 0.
  EXPECT_EQ(first->GetCursorKind(&point), 2);
  POINT outside{200, 150};
  EXPECT_EQ(first->GetCursorKind(&outside), 0);
}

// --- Hosted child windows ---------------------------------------------------------------------

TEST_F(PageMouseTest, HostedWindowsLeaveOutWhatLiesAboveThemAndGetItBackWhenItGoes) {
  Start();
  // upper (drawn, 10..110 x 10..60) lies over hosted (60..160 x 20..80), which lies over
  // below (140..240 x 50..120).
  CObjectStorageBase* list = first->GetObjectList();
  // The fixture's buttons are taken off the page. upper is set anew below, but lower must not be
  // used from here on.
  list->Clear(true);
  upper = AddButton(*first, RECT{10, 10, 110, 60}, RGB(1, 1, 1), RGB(2, 2, 2));
  TestHosted* hosted = AddTo(*first, std::make_unique<TestHosted>());
  TestHosted* below = AddTo(*first, std::make_unique<TestHosted>());
  hosted->MakeWindow(RECT{60, 20, 160, 80});
  below->MakeWindow(RECT{140, 50, 240, 120});
  // upper covers x 60 to 110 and y 20 to 60 of the hosted window; less its corner (60, 20) that is
  // the 50 x 40 piece cut from its top left.
  first->ClipChildWindows();
  // In each window's coordinates.
  EXPECT_EQ(hosted->Mask(), QRegion(0, 0, 100, 60) - QRegion(0, 0, 50, 40));
  // hosted covers x 140 to 160 and y 50 to 80 of this window, which gives the 20 x 30 piece. upper
  // ends at x = 110 and does not reach it.
  EXPECT_EQ(below->Mask(), QRegion(0, 0, 100, 70) - QRegion(0, 0, 20, 30));

  // Once the drawn object is hidden, the first hosted window is whole again.
  upper->SetStyleFlags(1, StyleHidden);
  // The regions are worked out afresh by this call, so it is repeated after the flag has changed.
  first->ClipChildWindows();
  EXPECT_EQ(hosted->Mask(), QRegion(0, 0, 100, 60));
  // Hiding upper changes nothing for this window, as the hosted one above it is still there.
  EXPECT_EQ(below->Mask(), QRegion(0, 0, 100, 70) - QRegion(0, 0, 20, 30));
}

} // namespace
} // namespace player_test
