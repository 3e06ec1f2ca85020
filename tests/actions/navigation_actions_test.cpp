/*
 * Fires page-opening and window actions on objects of a small running project and compares the log
 * with the expected lines. An action with a live player window posts a message, and its effect
 * shows only after `Deliver()`; without one the request is carried out inside the event itself. A
 * posted message leads back to the action through a key, so the tests change or delete the action
 * between posting and delivery.
 */
#include "action_fixture.h"

#include "actions/prt_act_open_page.h"
#include "actions/prt_act_wnd_manager.h"

namespace act_test {
namespace {

using Lines = std::vector<std::string>;

// The page number goes into the first field of the GUID, so page 5 shows up as "page 5" in the
// log. The returned reference lets a test change the action after it has been added.
CPrtActOpenPage& AddOpenPage(CMenuObject& object, int page, int kind) {
  auto& action = AddAction<CPrtActOpenPage>(object, ActionTypeOpenPage);
  action.pageId = GUID{static_cast<DWORD>(page), 0, 0, {}};
  action.navigationKind = kind;
  return action;
}

TEST(NavigationActions, OpenPagePostsToALivePlayerAndIsCarriedOutWhenHandled) {
  RunningProject tree;
  AddOpenPage(*tree.item, 5, OpenPageById);
  AddOpenPage(*tree.item, 6, OpenPageNext);
  tree.item->FireEvent(1, nullptr);
  // Both actions posted; nothing happens until the player handles its messages, in order.
  EXPECT_EQ(Log(), (Lines{"posted open-page", "posted open-page"}));
  tree.player.Deliver();
  // Neither action sets a target window, so both requests must carry the default,
  // `GUID_ACTION_WINDOW`.
  const std::string window = std::to_string(GUID_ACTION_WINDOW.Data1);
  EXPECT_EQ(Log(), (Lines{"posted open-page", "posted open-page",
                          "delivered: page 5 kind 0 window " + window,
                          "delivered: page 6 kind 1 window " + window}));
}

TEST(NavigationActions, ThePlayerReadsTheActionAsItIsWhenItHandlesTheMessage) {
  RunningProject tree;
  CPrtActOpenPage& action = AddOpenPage(*tree.item, 5, OpenPageById);
  EXPECT_EQ(action.Execute(), 1);
  // Changed after posting: the delivered line shows kind 6, not the kind 0 that held when
  // `Execute()` ran, so the message can't hold a copy of the fields.
  action.navigationKind = OpenPageHistoryBack;
  tree.player.Deliver();
  EXPECT_EQ(Log().back(),
            "delivered: page 5 kind 6 window " + std::to_string(GUID_ACTION_WINDOW.Data1));
  OpenPageRequest request;
  // Delivery doesn't use up the key; it still resolves while the action exists.
  ASSERT_TRUE(ResolvePostedOpenPage(action.GetPostedKey(), request));
  EXPECT_EQ(request.origin, &action);
  EXPECT_EQ(request.origin->GetParentObject(true, false), tree.item);
}

TEST(NavigationActions, AnActionDeletedBeforeItsMessageIsHandledIsNotUsed) {
  RunningProject tree;
  AddOpenPage(*tree.item, 5, OpenPageById);
  auto& close = AddAction<CPrtActWndManager>(*tree.item, ActionTypeWndManager);
  // Taken now because `close` dangles once its object is removed below.
  const PostedActionKey key = close.GetPostedKey();
  tree.item->FireEvent(1, nullptr);
  // The object goes, and its events and actions with it.
  CObjectStorageBase* list = tree.page->GetObjectList();
  // From here on `tree.item` and its actions must not be touched; only the key may be used.
  list->RemoveAt(list->Find(tree.item));
  tree.player.Deliver();
  EXPECT_EQ(Log(),
            (Lines{"posted open-page", "posted window", "delivered: gone", "delivered: gone"}));
  WindowManagerRequest request;
  EXPECT_FALSE(ResolvePostedWindowManager(key, request));
  EXPECT_EQ(FindPostedAction(key), nullptr);
}

TEST(NavigationActions, WithoutAPlayerWindowTheOwnerCarriesTheRequestOutAtOnce) {
  RunningProject tree;
  tree.player.live = false;
  AddOpenPage(*tree.item, 5, OpenPageLast).targetWindowId = GUID_ACTION_PAGE_WINDOW;
  tree.item->FireEvent(1, nullptr);
  // The first event fires with the host in place, the second after its object has lost it. Both
  // must open at once.
  tree.item->SetHost(nullptr);
  AddOpenPage(*tree.other, 7, OpenPageFirst);
  tree.other->SetHost(nullptr);
  tree.other->FireEvent(1, nullptr);
  EXPECT_EQ(
      Log(),
      (Lines{"open at once: page 5 kind 4 window " + std::to_string(GUID_ACTION_PAGE_WINDOW.Data1),
             "open at once: page 7 kind 3 window " + std::to_string(GUID_ACTION_WINDOW.Data1)}));
}

TEST(NavigationActions, WindowManagerKinds) {
  struct Case {
    int kind;
    bool live;
    int answer;
    Lines log;
  };
  // With a live player only the close kind is posted; the others from minimize on are managed at
  // once. A drag area answers 0 and logs nothing.
  const Case cases[] = {
      {WindowManagerClose, true, 1, {"posted window", "delivered window: 1"}},
      {WindowManagerClose, false, 1, {"manage at once: 1"}},
      {WindowManagerDragArea, true, 0, {}},
      {WindowManagerMinimize, true, 1, {"manage at once: 3"}},
      {WindowManagerRestore, true, 1, {"manage at once: 4"}},
      {WindowManagerToggleMinimized, true, 1, {"manage at once: 5"}},
      {WindowManagerHide, true, 1, {"manage at once: 6"}},
      {WindowManagerShow, false, 1, {"manage at once: 7"}},
      {WindowManagerToggleHidden, true, 1, {"manage at once: 8"}},
      {9, true, 1, {"manage at once: 9"}}, // the owner ignores kinds it does not know
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RunningProject tree;
    tree.player.live = c.live;
    auto& action = AddAction<CPrtActWndManager>(*tree.item, ActionTypeWndManager);
    action.kind = c.kind;
    EXPECT_EQ(action.Execute(), c.answer);
    // Adds a line only where something was posted, so this also shows that the direct kinds leave
    // no message behind.
    tree.player.Deliver();
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(action.GetHitTestCode(), c.kind == WindowManagerDragArea ? 2 : 0);
  }
}

TEST(NavigationActions, ADragAreaActionMakesItsObjectACaption) {
  RunningProject tree;
  AddAction<CPrtActWndManager>(*tree.item, ActionTypeWndManager, 4).kind = WindowManagerDragArea;
  EXPECT_EQ(tree.item->HasClickActions(), 0); // not a click event
  AddOpenPage(*tree.item, 1, OpenPageById);
  AddAction<CPrtActWndManager>(*tree.item, ActionTypeWndManager).kind = WindowManagerDragArea;
  // The drag area decides the answer even though an ordinary action was added to the same event
  // before it.
  EXPECT_EQ(tree.item->HasClickActions(), 2);
  tree.item->FireEvent(1, nullptr);
  EXPECT_EQ(Log(), (Lines{"posted open-page"}));
}

} // namespace
} // namespace act_test
