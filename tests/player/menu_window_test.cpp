// Menu windows: styles, size and position on the desktop, the page variables, and which of
// their objects may fire events.

#include "player_fixture.h"

#include "common/test_integration.h"
#include "model/inner_variable_id.h"
#include "objects/menu_variable.h"

namespace player_test {
namespace {

// Checks menu windows from two sides. The plain tests call InstallKinds, fill the property records
// of a bare CMenuWindow and compare the styles, rectangles or stored record that come out of them.
// The fixture tests run a window of three pages in a player and go through its inner variables,
// comparing what these report with the page actually shown. SetUp only builds the window, so a
// test can still add buttons, watches or a default page before it calls Start.
TEST(MenuWindow, StylesFollowTheMainStyleRecord) {
  InstallKinds();
  CMenuWindow window;
  auto* style = Normal<CPrtWndMainStyle>(window, PropertyTypeWndMainStyle);
  struct Case {
    int titleBar, systemMenu, minimizeBox, resizable;
    DWORD expected;
  };
  // The last row has system menu and minimise box switched on but no title bar, and neither of
  // their bits is expected. In the first two rows 0x00800000 is already contained in 0x92C00000,
  // so OR-ing it in changes nothing.
  const Case cases[] = {
      {1, 1, 1, 0, 0x92C00000u | 0x00080000u | 0x00020000u | 0x00800000u},
      // No minimise box without the system menu.
      {1, 0, 1, 0, 0x92C00000u | 0x00800000u},
      {0, 1, 1, 1, 0x92000000u | 0x00050000u},
  };
  for (const Case& c : cases) {
    style->titleBar = c.titleBar;
    style->systemMenu = c.systemMenu;
    style->minimizeBox = c.minimizeBox;
    style->resizable = c.resizable;
    // The loop writes to the normal state's record, so the values are applied again before the
    // style is asked for. One window serves all rows, which is why each row sets all four fields.
    window.ReapplyAllProperties();
    EXPECT_EQ(window.GetWindowStyle(platform::GWL_STYLE), c.expected);
    EXPECT_EQ(window.GetWindowStyle(platform::GWL_EXSTYLE), 0u);
  }
}

// The desktop is 1280 x 1024 and the given size 800 x 600. With a saved width of 1024 the width
// becomes 800 * 1280 / 1024 = 1000, while the height stays 600 because scaleHeight is 0. The
// position record means 25 percent of 1280, so x = 320, and a plain y of 100. With that record
// off, the window is centred at (640, 512).
TEST(MenuWindow, SizeAndPositionOnTheDesktop) {
  InstallKinds();
  TestPlatform().SetScreenSize(SIZE{1280, 1024});
  struct Case {
    const char* name;
    int mode;
    int savedWidth, savedHeight; // the desktop the project was saved on
    bool positioned;
    SIZE client;
    POINT centreOrCorner; // the window's centre, or its top-left corner when positioned
  };
  const Case cases[] = {
      {"given size scaled in width only", WindowSizeGiven, 1024, 768, false, {1000, 600},
       {640, 512}},
      {"a saved desktop of 0 does not scale", WindowSizeGiven, 0, 0, false, {800, 600},
       {640, 512}},
      {"placed by the position record", WindowSizeGiven, 1024, 768, true, {1000, 600},
       {320, 100}},
      {"the whole desktop", WindowSizeDesktop, 1024, 768, true, {1280, 1024}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMenuWindow window;
    auto* size = Normal<CPrtWndSize>(window, PropertyTypeWndSize);
    size->sizeMode = c.mode;
    size->width = 800;
    size->scaleWidth = 1;
    size->height = 600;
    size->scaleHeight = 0;
    // The size given is that of the client area, so the size is checked on the client rectangle
    // and the position on the outer one.
    size->clientSize = 1;
    size->savedDesktopWidth = c.savedWidth;
    size->savedDesktopHeight = c.savedHeight;
    auto* position = Normal<CPrtWndPosition>(window, PropertyTypeWndPosition);
    position->SetState(c.positioned ? PropertyStateSet : PropertyStateOff);
    position->x = 25;
    position->xInPercent = 1;
    position->y = 100;
    position->yInPercent = 0;
    // The rectangles are read only after the run mode is set, when all records are filled in.
    window.SetRunMode(RunModeRunning, 1);
    const RECT& client = window.GetClientRectangle();
    const RECT& outer = window.GetWindowRectangle();
    // In desktop mode the outer rectangle has to match exactly, and the position record, though
    // set, has no effect: the corner is (0, 0) and not (320, 100).
    if (c.mode == WindowSizeDesktop) {
      EXPECT_EQ(outer, (RECT{0, 0, 1280, 1024}));
      continue;
    }
    EXPECT_EQ(client.Width(), c.client.cx);
    EXPECT_EQ(client.Height(), c.client.cy);
    const POINT at = c.positioned ? POINT{outer.left, outer.top}
                                  : POINT{(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2};
    // Halving the sum of two edges drops half a pixel when the sum is odd, so one pixel of
    // difference is allowed.
    EXPECT_NEAR(at.x, c.centreOrCorner.x, 1);
    EXPECT_NEAR(at.y, c.centreOrCorner.y, 1);
  }
}

TEST(MenuWindow, RecordKeepsPagesAndRecordsThroughTheObjectFactory) {
  InstallKinds();
  CProject project;
  CMenuWindow* window = AddWindow(project, u"W");
  Normal<CPrtWndMainStyle>(*window, PropertyTypeWndMainStyle)->opacity = 40;
  for (const char16_t* name : {u"One", u"Two"}) AddPage(*window, name, SIZE{120, 80}, 0x102030);
  unfs::Settings record;
  // The last argument gives the direction: 1 writes the window into the record, 0 further down
  // reads it back.
  ASSERT_EQ(window->Serialize(kSerializeAll, record, 1), 1);
  record.SetMode(0);
  EXPECT_TRUE(record.SelectKey(100).HasKey());
  EXPECT_TRUE(record.SelectKey(101).HasKey());

  // The copy starts without pages, so the two it has after reading were created from the record,
  // in their old order.
  CMenuWindow copy;
  ASSERT_EQ(copy.Serialize(kSerializeAll, record, 0), 1);
  ASSERT_EQ(copy.GetPageCount(), 2);
  EXPECT_EQ(copy.GetPageAt(1)->GetName(), u"Two");
  EXPECT_EQ(Normal<CPrtPageSize>(*copy.GetPageAt(1), PropertyTypePageSize)->width, 120);
  EXPECT_EQ(Normal<CPrtWndMainStyle>(copy, PropertyTypeWndMainStyle)->opacity, 40);
  // The copy takes over the stored id instead of keeping one of its own.
  EXPECT_EQ(copy.GetGuid(), window->GetGuid());
}

class WindowVariablesTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    window = AddWindow(*project, u"W");
    // The order of adding gives the indexes the tests rely on: P1 is 0, P2 is 1, P3 is 2.
    for (const char16_t* name : {u"P1", u"P2", u"P3"}) {
      pages.push_back(AddPage(*window, name, SIZE{200, 100}, RGB(50, 50, 50)));
    }
  }
  CMenuVariable* Variable(int id) { return window->GetInnerVariable(id); }
  // Returns the value as text, so page numbers are compared as strings such as "1".
  std::string Read(int id) {
    CConstValue value;
    Variable(id)->GetValue(value);
    return Narrow(value.GetText());
  }
  void Write(int id, CConstValue value) { Variable(id)->SetValue(value); }

  CMenuWindow* window = nullptr;
  std::vector<CMenuPage*> pages;
};

TEST_F(WindowVariablesTest, PageNameAndNumberFollowAndSwitchThePage) {
  // The default page is reported before anything is shown.
  Normal<CPrtWndGeneral>(*window, PropertyTypeWndGeneral)->defaultPageId = pages[1]->GetGuid();
  // Page numbers count from 0, so the second page reads as "1".
  EXPECT_EQ(Read(InnerVariableCurPageNumber), "1");
  EXPECT_EQ(Read(InnerVariableCurPageName), "P2");
  Start();
  EXPECT_EQ(CurrentPageName(), "P2");

  struct Step {
    const char* name;
    int variable;
    CConstValue value;
    const char* shown;
  };
  // The steps build on each other: a write that is refused must leave the page of the step before.
  // "p1" keeps P3 because names are matched with their case, and 7 keeps P1 because the last index
  // is 2.
  const Step steps[] = {
      {"a page name", InnerVariableCurPageName, CConstValue::ConstructFromText(u"P3"), "P3"},
      {"a name in other case", InnerVariableCurPageName, CConstValue::ConstructFromText(u"p1"),
       "P3"},
      {"an index", InnerVariableCurPageNumber, CConstValue::ConstructFromInt(0), "P1"},
      {"an index past the pages", InnerVariableCurPageNumber, CConstValue::ConstructFromInt(7),
       "P1"},
      {"a text that is no number", InnerVariableCurPageNumber,
       CConstValue::ConstructFromText(u"x"), "P1"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Write(step.variable, step.value);
    EXPECT_EQ(CurrentPageName(), step.shown);
    // Both variables show the page shown, whatever was written.
    EXPECT_EQ(Read(InnerVariableCurPageName), step.shown);
    // The expected number is worked out from the page the player shows, so a refused index such as
    // 7 must not be read back.
    EXPECT_EQ(Read(InnerVariableCurPageNumber), std::to_string(window->GetPageIndex(CurrentPage())));
  }
}

TEST_F(WindowVariablesTest, AfterALanguageSwitchTheVariablesStillReportThePageShown) {
  Start();
  // The third page is opened so that a variable falling back to the start page would be noticed:
  // it would report "0" and P1 instead of "2" and P3.
  ASSERT_TRUE(starter->OpenPageById(pages[2]->GetGuid()));
  project->OnLanguageSwitched();
  EXPECT_EQ(CurrentPageName(), "P3");
  EXPECT_EQ(Read(InnerVariableCurPageNumber), "2");
  EXPECT_EQ(Read(InnerVariableCurPageName), "P3");
}

// FireEvent is called directly on both buttons, so no mouse position decides the outcome, only
// whether the button's page is shown and its window visible.
TEST_F(WindowVariablesTest, OnlyObjectsOfThePageShownFireWhileTheWindowIsVisible) {
  TestButton* shown = AddButton(*pages[0], RECT{0, 0, 10, 10}, 0, 0);
  TestButton* hidden = AddButton(*pages[1], RECT{0, 0, 10, 10}, 0, 0);
  Watch(*shown, "shown", {ObjectEventClick});
  Watch(*hidden, "hidden", {ObjectEventClick});
  Start();
  shown->FireEvent(ObjectEventClick, nullptr);
  hidden->FireEvent(ObjectEventClick, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"shown:click"}));
  Log().clear();
  // The page shown stays the same here; hiding the window is enough to silence its button.
  platform::ShowWindow(Current()->GetHwnd(), platform::SW_HIDE);
  shown->FireEvent(ObjectEventClick, nullptr);
  EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace player_test
