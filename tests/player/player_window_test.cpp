// The player window: caption drags by hit test, cursors, tooltips, hosted controls' notices,
// the mouse leaving, scrolling and the wheel, and the window's dressing.

#include "player_fixture.h"

#include "model/prt_interaction.h"
#include "player/control_notify.h"
#include "player/window_icon.h"
#include "platform/ui/cursor.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/tooltip.h"
#include "storage/icon_copier.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace player_test {
namespace {

using namespace platform;

// Sends window messages to a running player window and checks how it answers. A test builds one
// window with one page, adds objects, and calls Start, which the helpers using Hwnd rely on
// because there is no player window before it. Messages are then sent synchronously, so their
// effect can be read at once from the player, the event log or the window's widget. Window styles
// go into the normal record before Start and into the live one after it. Tests that run several
// projects in a loop close and replace the project and its starter themselves.
class PlayerWindowTest : public PlayerTest {
protected:
  // A window of the given client size showing one page of the given size.
  void Build(SIZE client, SIZE pageSize, int alignment = 1) {
    window = AddWindow(*project, u"W", client);
    page = AddPage(*window, u"P", pageSize, RGB(30, 30, 30));
    // AddPage has already applied the page's records by now, so the alignment is only stored here.
    // Build therefore belongs before Start.
    Normal<CPrtPageSize>(*page, PropertyTypePageSize)->alignment = alignment;
  }
  HWND Hwnd() { return Current()->GetHwnd(); }
  // A client point as the screen point of a message.
  LPARAM Screen(int x, int y) {
    // Hit tests, non-client mouse messages and the wheel carry screen coordinates, whereas
    // WM_MOUSEMOVE carries client ones and must not go through this helper.
    POINT point{x, y};
    ClientToScreen(Hwnd(), &point);
    return MAKELPARAM(point.x, point.y);
  }
  void CursorAt(int x, int y) {
    // Moves the cursor only. A test that wants the window to see a mouse move sends that message
    // as well.
    POINT point{x, y};
    ClientToScreen(Hwnd(), &point);
    SetCursorPos(point.x, point.y);
  }
  // The live record is what the running window reads, so a change here counts without applying the
  // normal state again.
  CPrtWndMainStyle* Style() { return Live<CPrtWndMainStyle>(*window, PropertyTypeWndMainStyle); }

  CMenuWindow* window = nullptr;
  CMenuPage* page = nullptr;
};

// --- Caption drags --------------------------------------------------------------------------

TEST_F(PlayerWindowTest, HitTestDecidesWhereTheWindowIsDragged) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  // From the top: a button that lets the mouse through over a drag area, over a button that
  // stops the mouse, over another drag area.
  TestButton* through = AddButton(*page, RECT{0, 0, 100, 50}, 0, 0);
  through->SetStyleFlags(1, StyleMousePassesThrough);
  TestButton* drag = AddButton(*page, RECT{0, 0, 100, 100}, 0, 0);
  // The drag area is recognised by the hit-test code of its click action, 2, which is the value of
  // HTCAPTION; the action itself does nothing when run.
  AddEvent(*drag, ObjectEventClick, std::make_unique<WindowAction>(WindowManagerDragArea));
  AddButton(*page, RECT{150, 0, 250, 100}, 0, 0);
  TestButton* dragBelow = AddButton(*page, RECT{150, 50, 250, 150}, 0, 0);
  AddEvent(*dragBelow, ObjectEventClick, std::make_unique<WindowAction>(WindowManagerDragArea));
  TestButton* throughOnly = AddButton(*page, RECT{0, 150, 100, 200}, 0, 0);
  throughOnly->SetStyleFlags(1, StyleMousePassesThrough);
  Start();

  struct Case {
    const char* where;
    POINT at;
    bool backgroundDrag;
    LRESULT code;
    bool systemCursor;
  };
  // At (200, 75) the plain button covers the drag area and wins even over background dragging,
  // while at (200, 125) it has ended at 100 and the drag area is reached. The cursor is left to
  // the system only when the background itself is dragged, not over a drag area.
  const Case cases[] = {
      {"drag area under a see-through button", {50, 25}, false, HTCAPTION, false},
      {"drag area", {50, 75}, false, HTCAPTION, false},
      {"a button that stops the mouse over a drag area", {200, 75}, true, HTCLIENT, false},
      {"a drag area below nothing", {200, 125}, false, HTCAPTION, false},
      {"see-through only, background drag", {50, 175}, true, HTCAPTION, true},
      {"see-through only, no background drag", {50, 175}, false, HTCLIENT, false},
      {"background, background drag", {280, 180}, true, HTCAPTION, true},
      {"background, no background drag", {280, 180}, false, HTCLIENT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // dragByBackground stays on throughout; a title bar is what switches background dragging off.
    Style()->titleBar = c.backgroundDrag ? 0 : 1;
    Style()->dragByBackground = 1;
    // The message has to go first, because the two checks after it read what this hit test left in
    // the player.
    EXPECT_EQ(SendMessage(Hwnd(), WM_NCHITTEST, 0, Screen(c.at.x, c.at.y)), c.code);
    EXPECT_EQ(Current()->LeavesCursorToSystem(), c.systemCursor);
    EXPECT_EQ(Current()->GetLastHitTest(), c.code);
  }
}

TEST_F(PlayerWindowTest, ADragThatEndsWithoutAReleaseReleasesThePress) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  TestButton* drag = AddButton(*page, RECT{0, 0, 100, 100}, 0, 0);
  AddEvent(*drag, ObjectEventClick, std::make_unique<WindowAction>(WindowManagerDragArea));
  // The click event is not watched: it holds the drag action, which logs nothing.
  Watch(*drag, "drag", {ObjectEventButtonDown, ObjectEventButtonUp});
  Start();
  // Hit testing comes before the press, as it does when a user starts a drag, and confirms that
  // the point is a caption.
  ASSERT_EQ(SendMessage(Hwnd(), WM_NCHITTEST, 0, Screen(50, 50)), HTCAPTION);
  // No button-up message follows. The press must be ended by the next move that finds the button
  // up, or the object would stay pressed.
  SendMessage(Hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, Screen(50, 50));
  EXPECT_EQ(Log(), (std::vector<std::string>{"drag:press"}));
  // The button is up by the next non-client move.
  SendMessage(Hwnd(), WM_NCMOUSEMOVE, HTCAPTION, Screen(60, 50));
  EXPECT_EQ(Log(), (std::vector<std::string>{"drag:press", "drag:release"}));
}

// --- Cursors and tooltips -------------------------------------------------------------------

TEST_F(PlayerWindowTest, TheCursorIsTheOneTheObjectUnderTheMouseAsksFor) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  TestButton* button = AddButton(*page, RECT{0, 0, 100, 100}, 0, 0);
  // The record belongs to the mouse-over state, so its cursor shows only while the button is
  // hovered.
  auto* cursor = dynamic_cast<CPrtOverMouse*>(
      button->GetStateProperty(PropertyTypeOverMouse, StateIdMouseOver));
  Start();
  struct Case {
    int kind;
    int cursorId;
  };
  // Kinds 1 to 6 each have a cursor of their own; 9 stands for a kind without one and gives the
  // arrow.
  const Case cases[] = {{1, IDC_HAND}, {2, IDC_IBEAM}, {3, IDC_CROSS}, {4, IDC_HELP},
                        {5, IDC_WAIT}, {6, IDC_NO},    {9, IDC_ARROW}};
  QWidget* widget = GetWindowWidget(Hwnd());
  for (const Case& c : cases) {
    cursor->SetState(PropertyStateSet);
    cursor->cursorKind = c.kind;
    // The real cursor position and the event below must name the same point, so that both agree
    // the mouse is over the button.
    CursorAt(50, 50);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(widget->mapToGlobal(QPoint(50, 50))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event goes through Qt instead of SendMessage, so the widget's own mouse handling takes
    // part.
    QApplication::sendEvent(widget, &move);
    EXPECT_EQ(GetWindowCursor(Hwnd()), LoadCursor(nullptr, c.cursorId)) << c.kind;
  }
}

TEST_F(PlayerWindowTest, ObjectsTipsAreRenewedWithThePage) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  TestButton* button = AddButton(*page, RECT{0, 0, 100, 100}, 0, 0);
  auto* tip = dynamic_cast<CPrtTooltip*>(
      button->GetStateProperty(PropertyTypeTooltip, StateIdMouseOver));
  ASSERT_NE(tip, nullptr);
  tip->SetState(PropertyStateSet);
  tip->GetText().SetText(u"Press me");
  AddButton(*page, RECT{100, 0, 200, 100}, 0, 0); // no tip
  Start();
  const HWND tips = Current()->GetTooltipWindow();
  ASSERT_NE(tips, nullptr);
  // Of the two buttons only the one with a tip text gets a tool.
  EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
  // Creating the tips again must replace the old tools; adding to them would make the count 2.
  Current()->CreateToolTips();
  EXPECT_EQ(SendMessage(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
}

// --- Hosted controls ------------------------------------------------------------------------

// A button that notes the notices of its control window.
class NoticedButton : public TestButton {
public:
  // Logs each notice code in order of arrival and returns the answer the test has set.
  LPARAM OnChildNotify(WPARAM code, LPARAM header) override {
    notices.push_back(static_cast<int>(code));
    return answer;
  }
  std::vector<int> notices;
  LPARAM answer = 1;
};

TEST_F(PlayerWindowTest, NoticesOfControlsReachTheObjectsOwningThem) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  auto* owner = AddTo(*page, std::make_unique<NoticedButton>());
  Start();
  // No window stands behind this handle. It serves only as the key under which the player finds
  // the owner.
  const auto control = reinterpret_cast<HWND>(std::uintptr_t{0x7777});
  Current()->MapHwndToObject(control, owner);
  const auto handle = reinterpret_cast<LPARAM>(control);
  // The notice code travels in the high word and the control's handle in the last parameter, which
  // is how the owner is looked up.
  SendMessage(Hwnd(), WM_COMMAND, MAKEWPARAM(1, kEditChange), handle);
  SendMessage(Hwnd(), WM_COMMAND, MAKEWPARAM(1, 0x400), handle); // not routed
  SendMessage(Hwnd(), WM_COMMAND, MAKEWPARAM(1, 0), handle);
  ControlLinkNotify link;
  link.header.hwndFrom = control;
  link.header.code = kEditLinkNotification;
  link.msg = WM_LBUTTONDOWN;
  SendMessage(Hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&link));
  link.msg = WM_LBUTTONUP;
  SendMessage(Hwnd(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&link));
  // Five messages give three notices: 0x400 is dropped, code 0 is passed on, and of the link's
  // press and release only one arrives.
  EXPECT_EQ(owner->notices, (std::vector<int>{kEditChange, 0, 0x70B}));
}

// --- The mouse leaving ----------------------------------------------------------------------

TEST_F(PlayerWindowTest, TheHoveredObjectLeavesWhenTheMouseLeavesTheWindow) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  TestButton* button = AddButton(*page, RECT{0, 0, 100, 100}, 0, 0);
  Watch(*button, "button", {ObjectEventMouseEnter, ObjectEventMouseLeave});
  Start();
  CursorAt(50, 50);
  SendMessage(Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  // The idle pass checks whether the mouse has left. The cursor is still over the button, so no
  // leave is logged.
  starter->OnIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"button:enter"}));
  // The point is outside the 300 by 200 client and no message is sent, so the idle pass has to
  // notice the leaving from the cursor position alone.
  CursorAt(400, 400);
  starter->OnIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"button:enter", "button:leave"}));
}

// --- Scrolling ------------------------------------------------------------------------------

TEST_F(PlayerWindowTest, ScrollingStaysWithinThePageAndReachesItsEnd) {
  struct Step {
    int code;
    int origin;
  };
  struct Case {
    const char* name;
    LONG pageWidth;
    std::vector<Step> steps;
    bool bar;
  };
  // The origin runs from 0 to page width minus client width: 1000 - 600 = 400. A line is 10 and a
  // page is the client width, so SB_PAGELEFT from 1400 gives 1400 - 600 = 800, and from 390 it
  // stops at 0. A page narrower than the client cannot scroll.
  const Case cases[] = {
      {"a page 1000 wide in 600", 1000,
       {{SB_PAGERIGHT, 400}, {SB_LEFT, 0}, {SB_LINERIGHT, 10}, {SB_RIGHT, 400},
        {SB_LINELEFT, 390}, {SB_PAGELEFT, 0}, {SB_ENDSCROLL, 0}},
       true},
      {"a page more than twice as wide", 2000,
       {{SB_RIGHT, 1400}, {SB_PAGELEFT, 800}, {SB_RIGHT, 1400}}, true},
      {"a page narrower than the client", 500, {{SB_RIGHT, 0}, {SB_PAGERIGHT, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest calls SetUp once per test, so each pass of the loop repeats it by hand.
    SetUp();
    Build(SIZE{600, 300}, SIZE{c.pageWidth, 200});
    Start();
    // The style bit is turned into 1 or 0 because its own value is neither.
    EXPECT_EQ(GetWindowLong(Hwnd(), GWL_STYLE) & static_cast<LONG>(WS_HSCROLL) ? 1 : 0,
              c.bar ? 1 : 0);
    for (const Step& step : c.steps) {
      SendMessage(Hwnd(), WM_HSCROLL, MAKEWPARAM(step.code, 0), 0);
      EXPECT_EQ(Current()->GetOrigin().x, step.origin) << step.code;
    }
    TearDown();
    // TearDown leaves both pointers null, so the next pass needs new ones. Until Build runs again,
    // window and page still point into the closed project.
    starter = std::make_unique<CProjectStarter>();
    project = std::make_unique<CProject>();
  }
}

TEST_F(PlayerWindowTest, WheelNotchesScrollAndPartsOfANotchAddUp) {
  Build(SIZE{300, 200}, SIZE{1000, 1000});
  Start();
  struct Step {
    int delta;
    bool shift;
    POINT origin;
  };
  // A full notch of 120 scrolls 40, and two halves of -60 add up to one. After 30 the turn
  // reverses: -30 and -90 make -120 and scroll, whereas a kept remainder of 30 would leave only
  // -90 and no step.
  const Step steps[] = {
      {-120, false, {0, 40}}, {-60, false, {0, 40}}, {-60, false, {0, 80}},
      {120, false, {0, 40}},  {-240, true, {80, 40}}, {30, false, {80, 40}},
      // A turn the other way starts afresh.
      {-30, false, {80, 40}}, {-90, false, {80, 80}},
  };
  for (const Step& step : steps) {
    const WPARAM flags = step.shift ? MK_SHIFT : 0;
    // The delta sits in the high word as a signed 16-bit value and the keys in the low word; with
    // shift held the page scrolls sideways.
    SendMessage(Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(flags), step.delta),
                Screen(5, 5));
    EXPECT_EQ(Current()->GetOrigin(), step.origin) << step.delta;
  }
}

TEST_F(PlayerWindowTest, ALargePageStartsAtThePartItsAlignmentShows) {
  struct Case {
    int alignment;
    POINT origin;
  };
  // The page exceeds the client by 600 - 200 = 400 and 300 - 100 = 200. Alignment 1 starts at the
  // top left, 0 at half of that excess and 8 at all of it.
  for (const Case& c : {Case{1, {0, 0}}, Case{0, {200, 100}}, Case{8, {400, 200}}}) {
    SetUp();
    Build(SIZE{200, 100}, SIZE{600, 300}, c.alignment);
    auto* style = Normal<CPrtWndMainStyle>(*window, PropertyTypeWndMainStyle);
    // Both bars are off, and the expected origins are worked out from the full 200 by 100 client.
    style->verticalScrollBar = 0;
    style->horizontalScrollBar = 0;
    Start();
    EXPECT_EQ(Current()->GetOrigin(), c.origin) << c.alignment;
    TearDown();
    starter = std::make_unique<CProjectStarter>();
    project = std::make_unique<CProject>();
  }
}

// --- Dressing -------------------------------------------------------------------------------

TEST_F(PlayerWindowTest, OpacityIsHeldToZeroToOneHundredPercent) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  Start();
  struct Case {
    int percent;
    bool layered;
    double opacity;
  };
  // Values are held to 0 to 100 before use, so 150 acts as 100 and -20 as 0. Half gives 50 * 255 /
  // 100 = 127.5, cut to 127. The 150 case follows a layered one, so it also shows that the layered
  // style is taken off again.
  const Case cases[] = {{100, false, 1.0}, {50, true, 127 / 255.0}, {150, false, 1.0},
                        {-20, true, 0.0}, {0, true, 0.0}};
  for (const Case& c : cases) {
    Style()->opacityOn = 1;
    Style()->opacity = c.percent;
    // Resets the widget, so an opacity left by the previous case cannot satisfy this one.
    GetWindowWidget(Hwnd())->setWindowOpacity(1.0);
    Current()->ApplyWindowStyles();
    const bool layered = (static_cast<DWORD>(GetWindowLong(Hwnd(), GWL_EXSTYLE)) & WS_EX_LAYERED) != 0;
    EXPECT_EQ(layered, c.layered) << c.percent;
    // The tolerance is below one step of 1 / 255, about 0.0039, so 128 in place of 127 would fail.
    EXPECT_NEAR(GetWindowWidget(Hwnd())->windowOpacity(), c.opacity, 0.002) << c.percent;
  }
}

TEST_F(PlayerWindowTest, TitleAndIconComeFromTheWindowAndTheModules) {
  Build(SIZE{300, 200}, SIZE{300, 200});
  Normal<CPrtWndMainStyle>(*window, PropertyTypeWndMainStyle)->GetCaption().AssignText(u"Menu");
  // A module holding the icon group of the window.
  const auto module = std::filesystem::temp_directory_path() / "vantorel_player_icons.plm";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // update opens it.
  std::ofstream(module, std::ios::binary) << "module";
  {
    // The block ends the update and destroys it before the module is opened for reading.
    ResourceUpdate update;
    ASSERT_TRUE(update.Begin(module, false));
    ASSERT_EQ(CopyIconFromIcoFile(update,
                                  Utf8ToUtf16(std::string(VANTOREL_TEST_DATA) +
                                              "/modules/sample.ico"),
                                  128),
              1);
    ASSERT_TRUE(update.End(false));
  }
  ModuleResources resources;
  ASSERT_TRUE(resources.Open(module));
  ModuleResources none;
  // The first entry was never opened, so the search has to go on to the second. The list is set
  // before Start, which is when the window gets its icon.
  starter->SetIconModules({&none, &resources});
  Start();
  EXPECT_EQ(GetWindowText(Hwnd()), u"Menu");
  EXPECT_NE(SendMessage(Hwnd(), WM_GETICON, ICON_BIG, 0), 0);
  // A group the module lacks gives no icon, and no error.
  EXPECT_EQ(LoadGroupIcon(resources, 129), nullptr);
  std::filesystem::remove(module);
}

} // namespace
} // namespace player_test
