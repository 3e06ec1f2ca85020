// Page navigation with its histories, switching players between windows, the posted requests of
// actions, and window management.

#include "player_fixture.h"

#include "platform/ui/message_queue.h"

#include <map>

namespace player_test {
namespace {

// Runs a project with two windows, First with pages A, B and C and Second with D and E, and checks
// which page and player are current and what the two histories hold. Tests call Start once the
// fixture has built the pages, then send requests to the starter, either directly through Navigate
// and ManageWindow or by way of an event or a window message. Requests that travel as posted
// messages take effect only when the test lets the queue run. The histories store ids, which the
// helpers turn into page names for comparison.
class NavigationTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    first = AddWindow(*project, u"First");
    second = AddWindow(*project, u"Second");
    for (const char16_t* name : {u"A", u"B", u"C"}) AddPage(*first, name, SIZE{200, 100}, 0);
    for (const char16_t* name : {u"D", u"E"}) AddPage(*second, name, SIZE{160, 80}, 0);
    Watch(*first, "First", {ObjectEventWindowShown, ObjectEventWindowHidden});
    Watch(*second, "Second", {ObjectEventWindowShown, ObjectEventWindowHidden});
  }
  // Looks through both windows and returns null when no page has the name. Navigate uses the
  // result at once, so a name given to it must belong to a page that still exists.
  CMenuPage* Page(const std::string& name) {
    for (CMenuWindow* window : {first, second}) {
      for (int i = 0; i < window->GetPageCount(); ++i) {
        if (Narrow(window->GetPageAt(i)->GetName()) == name) return window->GetPageAt(i);
      }
    }
    return nullptr;
  }
  // The id of the start entry has no object name and is shown as "start". An id the project can no
  // longer find becomes "?", which is how entries of removed pages appear in the expected
  // histories.
  std::string NameOf(const GUID& id) {
    if (IsEqualGuid(id, GUID_START_TARGET)) return "start";
    CMenuObject* object = project->FindByGuid(id);
    return object ? Narrow(object->GetName()) : "?";
  }
  // Joins the entries oldest first, separated by single spaces; an empty history gives an empty
  // string.
  std::string History(const std::vector<GUID>& ids) {
    std::string out;
    for (const GUID& id : ids) out += (out.empty() ? "" : " ") + NameOf(id);
    return out;
  }
  // Without a page name the id stays all zero, as the steps by position or history need no page.
  // The result is the starter's own answer, which the tests check together with the page shown.
  bool Navigate(int kind, const std::string& page = "", GUID target = GUID_ACTION_WINDOW) {
    OpenPageRequest request;
    request.navigationKind = kind;
    request.pageId = page.empty() ? GUID{} : Page(page)->GetGuid();
    request.targetWindowId = target;
    return starter->OpenPage(request);
  }

  CMenuWindow* first = nullptr;
  CMenuWindow* second = nullptr;
};

// The back history ends with the entry of the page shown. Going back from "start B C" moves C to
// the forward history and shows B; a forward step takes the last entry again, so "C B" leads to B
// first. The entry "start" stands for the page shown at the start, here A.
TEST_F(NavigationTest, StepsThroughPagesAndTheHistories) {
  Start();
  struct Step {
    int kind;
    std::string page;
    bool shown;
    std::string current, back, forward;
  };
  // Each step starts from the state the one before left. Next on C and Previous on A are refused,
  // so there is no wrapping round, and in the last row an empty id opens nothing. Refused steps
  // leave both histories as they were.
  const Step steps[] = {
      {OpenPageById, "B", true, "B", "start B", ""},
      {OpenPageById, "C", true, "C", "start B C", ""},
      {OpenPageHistoryBack, "", true, "B", "start B", "C"},
      {OpenPageHistoryForward, "", true, "C", "start B C", ""},
      {OpenPageHistoryBack, "", true, "B", "start B", "C"},
      {OpenPageHistoryBack, "", true, "A", "start", "C B"},
      // One entry left: back does nothing.
      {OpenPageHistoryBack, "", false, "A", "start", "C B"},
      {OpenPageHistoryForward, "", true, "B", "start B", "C"},
      // Opening another page leaves the forward history as it is.
      {OpenPageNext, "", true, "C", "start B C", "C"},
      {OpenPageNext, "", false, "C", "start B C", "C"},
      {OpenPageFirst, "", true, "A", "start B C A", "C"},
      {OpenPagePrevious, "", false, "A", "start B C A", "C"},
      {OpenPageLast, "", true, "C", "start B C A C", "C"},
      {OpenPagePrevious, "", true, "B", "start B C A C B", "C"},
      {OpenPageById, "", false, "B", "start B C A C B", "C"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.kind) + " " + step.page + " -> " + step.current);
    EXPECT_EQ(Navigate(step.kind, step.page), step.shown);
    EXPECT_EQ(CurrentPageName(), step.current);
    EXPECT_EQ(History(starter->GetBackHistory()), step.back);
    EXPECT_EQ(History(starter->GetForwardHistory()), step.forward);
  }
}

TEST_F(NavigationTest, AStepWhosePageIsGoneLeavesTheHistories) {
  Start();
  Navigate(OpenPageById, "B");
  Navigate(OpenPageById, "C");
  // This leaves B shown with one entry in each direction, so that both kinds of step can be tried
  // against a removed page.
  Navigate(OpenPageHistoryBack);
  ASSERT_EQ(History(starter->GetBackHistory()), "start B");
  ASSERT_EQ(History(starter->GetForwardHistory()), "C");
  // The page the forward step would show goes, and so does the one behind the back step.
  CMenuPage* c = Page("C");
  first->GetObjectList()->RemoveAt(first->GetObjectList()->Find(c));
  // The refused step keeps its entry: the id of C remains in the forward history and now reads
  // "?".
  EXPECT_FALSE(Navigate(OpenPageHistoryForward));
  EXPECT_EQ(History(starter->GetForwardHistory()), "?");
  Navigate(OpenPageById, "A");
  ASSERT_EQ(History(starter->GetBackHistory()), "start B A");
  CMenuPage* b = Page("B");
  first->GetObjectList()->RemoveAt(first->GetObjectList()->Find(b));
  // The entry before A is B, which is gone. The step neither skips on to the start entry nor moves
  // A to the forward history.
  EXPECT_FALSE(Navigate(OpenPageHistoryBack));
  EXPECT_EQ(CurrentPageName(), "A");
  EXPECT_EQ(History(starter->GetBackHistory()), "start ? A");
  EXPECT_EQ(History(starter->GetForwardHistory()), "?");
}

// The id of a button leads to the page that holds it. OpenPage answers false here although the
// page does change, so that result does not prove that nothing happened.
TEST_F(NavigationTest, AnObjectsIdShowsItsPageWithoutEnteringTheHistory) {
  TestButton* button = AddButton(*Page("B"), RECT{0, 0, 10, 10}, 0, 0);
  Start();
  OpenPageRequest request;
  request.pageId = button->GetGuid();
  EXPECT_FALSE(starter->OpenPage(request));
  EXPECT_EQ(CurrentPageName(), "B");
  EXPECT_EQ(History(starter->GetBackHistory()), "start");
}

TEST_F(NavigationTest, APageOfAnotherWindowSwitchesThePlayers) {
  Start();
  CMenuPlayer* firstPlayer = Current();
  Log().clear();
  ASSERT_TRUE(Navigate(OpenPageById, "E"));
  CMenuPlayer* secondPlayer = Current();
  EXPECT_NE(secondPlayer, firstPlayer);
  EXPECT_EQ(CurrentPageName(), "E");
  // The old window reports that it is hidden before the new one reports that it is shown.
  EXPECT_EQ(Log(), (std::vector<std::string>{"First:window hidden", "Second:window shown"}));
  EXPECT_FALSE(platform::IsWindowVisible(firstPlayer->GetHwnd()));
  EXPECT_TRUE(platform::IsWindowVisible(secondPlayer->GetHwnd()));
  // Within the window only the page changes; the current page again changes nothing.
  Log().clear();
  // The second request names the page already shown. It still succeeds, but neither call may fire
  // a shown or hidden event of the windows.
  ASSERT_TRUE(Navigate(OpenPageById, "D"));
  ASSERT_TRUE(Navigate(OpenPageById, "D"));
  EXPECT_TRUE(Log().empty());
  // Navigation by position acts on the window named, or on the current player's.
  ASSERT_TRUE(Navigate(OpenPageLast, "", first->GetGuid()));
  EXPECT_EQ(CurrentPageName(), "C");
  // Going back to the first window brings back the same player object rather than a new one.
  EXPECT_EQ(Current(), firstPlayer);
}

// --- Posted requests ----------------------------------------------------------------------------

class PostedRequestTest : public NavigationTest {
protected:
  // The base SetUp has to run first, since Page looks up pages it creates. AddEvent takes over the
  // action, so open is only a borrowed pointer, valid as long as the button and its event exist.
  void SetUp() override {
    NavigationTest::SetUp();
    button = AddButton(*Page("A"), RECT{0, 0, 50, 50}, 0, 0);
    auto action = std::make_unique<NavigateAction>(OpenPageById, Page("B")->GetGuid());
    open = action.get();
    AddEvent(*button, ObjectEventClick, std::move(action));
  }
  TestButton* button = nullptr;
  NavigateAction* open = nullptr;
};

TEST_F(PostedRequestTest, AnOpenPageActionIsCarriedOutWhenItsMessageArrives) {
  Start();
  button->FireEvent(ObjectEventClick, nullptr);
  // Firing the event only posts the request, so the old page is still shown until messages are
  // handled.
  EXPECT_EQ(CurrentPageName(), "A");
  EXPECT_TRUE(RunUntil([&] { return CurrentPageName() == "B"; }));
  EXPECT_EQ(History(starter->GetBackHistory()), "start B");
}

TEST_F(PostedRequestTest, AnActionGoneBeforeItsMessageArrivesIsNotUsed) {
  Start();
  button->FireEvent(ObjectEventClick, nullptr);
  // The button, its event and the action go before the message is handled.
  Page("A")->GetObjectList()->RemoveAt(0);
  // The request is still queued at this point; handling it must find no action and leave page and
  // history alone.
  Drain();
  EXPECT_EQ(CurrentPageName(), "A");
  EXPECT_EQ(History(starter->GetBackHistory()), "start");
}

TEST_F(PostedRequestTest, TheMessageCarriesAKeyNotAnAddress) {
  Start();
  const HWND hwnd = Current()->GetHwnd();
  // The action's address as wParam names no action.
  platform::PostMessage(hwnd, WM_ACTION_OPENPAGE, reinterpret_cast<WPARAM>(open), 0);
  platform::PostMessage(hwnd, WM_ACTION_OPENPAGE, reinterpret_cast<WPARAM>(open) + 1, 0);
  Drain();
  EXPECT_EQ(CurrentPageName(), "A");
  // The same message with the action's key does open B, so it is the wParam values above that were
  // refused and not the message as such.
  platform::PostMessage(hwnd, WM_ACTION_OPENPAGE, static_cast<WPARAM>(open->GetKey()), 0);
  EXPECT_TRUE(RunUntil([&] { return CurrentPageName() == "B"; }));
}

// --- Window management --------------------------------------------------------------------------

TEST_F(NavigationTest, WindowManagerKindsActOnTheCurrentWindow) {
  Start();
  const HWND hwnd = Current()->GetHwnd();
  struct Case {
    int kind;
    bool visible;
    bool minimized;
  };
  // The rows run in order on one window, so each toggle appears twice and returns to where it
  // began. A minimised window still counts as visible. The kinds 0 and 9 and the drag area change
  // neither flag, yet ManageWindow still answers true.
  const Case cases[] = {
      {WindowManagerHide, false, false},  {WindowManagerShow, true, false},
      {WindowManagerToggleHidden, false, false}, {WindowManagerToggleHidden, true, false},
      {WindowManagerMinimize, true, true}, {WindowManagerRestore, true, false},
      {WindowManagerToggleMinimized, true, true}, {WindowManagerToggleMinimized, true, false},
      {WindowManagerDragArea, true, false}, {0, true, false},
      {9, true, false},
  };
  for (const Case& c : cases) {
    WindowManagerRequest request;
    request.kind = c.kind;
    EXPECT_TRUE(starter->ManageWindow(request));
    // Messages caused by the request are handled before the window's state is read.
    Drain();
    EXPECT_EQ(platform::IsWindowVisible(hwnd) != 0, c.visible) << c.kind;
    EXPECT_EQ(platform::IsIconic(hwnd) != 0, c.minimized) << c.kind;
  }
  WindowManagerRequest close;
  close.kind = WindowManagerClose;
  EXPECT_TRUE(starter->ManageWindow(close));
  EXPECT_FALSE(starter->IsRunning());
  EXPECT_FALSE(platform::IsWindow(hwnd));
  // With the project closed there is no window left to manage, so the same request now fails.
  EXPECT_FALSE(starter->ManageWindow(close));
}

TEST_F(NavigationTest, ClosingTheTopLevelWindowClosesTheProject) {
  Start();
  Watch(*project, "project", {ObjectEventProjectClose});
  // A child player's window closing does nothing.
  auto child = std::make_unique<CMenuPlayer>(0);
  // The pointer is taken before ownership moves to the parent player, because the test goes on
  // using the child.
  CMenuPlayer* childPlayer = child.get();
  Current()->AddChildPlayer(second->GetGuid(), std::move(child));
  // Attaching gives the child a window of its own, which the close message below is sent to.
  childPlayer->AttachWindow(second);
  // SendMessage returns once the message is handled, so the outcome can be checked without running
  // the queue.
  platform::SendMessage(childPlayer->GetHwnd(), platform::WM_CLOSE, 0, 0);
  EXPECT_TRUE(starter->IsRunning());
  EXPECT_TRUE(platform::IsWindow(childPlayer->GetHwnd()));
  childPlayer->Detach();

  platform::SendMessage(Current()->GetHwnd(), platform::WM_CLOSE, 0, 0);
  EXPECT_FALSE(starter->IsRunning());
  // The window's hidden event comes before the project's close event. Second is watched too, so
  // the list also shows that attaching, closing and detaching the child fired neither of its
  // window events.
  EXPECT_EQ(Log(), (std::vector<std::string>{"First:window hidden", "project:18"}));
}

} // namespace
} // namespace player_test
