/*
 * Checks posted messages, timers and the message loop with its filters and idle handlers. Posted
 * messages wait in a queue and are delivered when the event loop turns, through RunUntil or
 * MessageLoop::Run; timers deliver WM_TIMER to a window or call a procedure. Run offers a message
 * to the filters before the window, calls idle handlers once the queue is empty and returns the
 * code given to PostQuitMessage. The LogWindow objects record what arrives.
 */
#include "platform/ui/message_loop.h"

#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

using namespace platform;
using ui_test::LogWindow;
using ui_test::RunUntil;

TEST(PostedMessages, ReachLiveWindowsAndAreDroppedForDeadOnes) {
  LogWindow live({WM_APP + 1, WM_APP + 2});
  LogWindow doomed({WM_APP + 1});
  ASSERT_TRUE(live.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP));
  ASSERT_TRUE(doomed.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP));
  const HWND gone = doomed.Handle();
  EXPECT_TRUE(PostMessage(live.Handle(), WM_APP + 1, 7, -3));
  // Accepted now but dropped later, as its window is destroyed before the queue is delivered.
  EXPECT_TRUE(PostMessage(gone, WM_APP + 1, 1, 1));
  EXPECT_TRUE(PostMessage(live.Handle(), WM_APP + 2, 8, 0));
  EXPECT_TRUE(live.log.empty()); // delivered on a later turn of the loop
  DestroyWindow(gone);
  EXPECT_FALSE(PostMessage(gone, WM_APP + 1, 1, 1));
  ASSERT_TRUE(RunUntil([&] { return PendingPostedMessages() == 0; }));
  ASSERT_EQ(live.Messages(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
  EXPECT_EQ(live.log[0].wParam, 7u);
  EXPECT_EQ(live.log[0].lParam, -3);
  EXPECT_TRUE(doomed.log.empty());
}

// Globals because a timer procedure is a plain function and has no place for test state.
int g_threadTicks = 0;
UINT_PTR g_killFrom = 0;

void ThreadTick(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(message, WM_TIMER);
  if (++g_threadTicks == 3) KillTimer(nullptr, id); // killed from its own procedure
  g_killFrom = id;
}

TEST(Timers, FireUntilKilledAndDieWithTheirWindow) {
  LogWindow window({WM_TIMER});
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP));
  EXPECT_EQ(SetTimer(window.Handle(), 5, 1, nullptr), 5u); // runs at 10 ms
  EXPECT_EQ(SetTimer(window.Handle(), 6, 15, nullptr), 6u);
  ASSERT_TRUE(RunUntil([&] { return window.Count(WM_TIMER) >= 6; }));
  for (const ui_test::Logged& l : window.log) EXPECT_TRUE(l.wParam == 5 || l.wParam == 6);
  EXPECT_TRUE(KillTimer(window.Handle(), 5));
  // A second kill finds no timer and reports FALSE.
  EXPECT_FALSE(KillTimer(window.Handle(), 5));
  EXPECT_TRUE(KillTimer(window.Handle(), 6));
  window.log.clear();
  // Another timer runs long after: the killed ones stay quiet meanwhile.
  bool later = false;
  QTimer::singleShot(100, [&] { later = true; });
  ASSERT_TRUE(RunUntil([&] { return later; }));
  EXPECT_TRUE(window.log.empty());

  // Without a window the id passed in does not name the timer; each call returns a new one.
  const UINT_PTR first = SetTimer(nullptr, 0, 10, ThreadTick);
  const UINT_PTR second = SetTimer(nullptr, 0, 10, ThreadTick);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  // With the second timer gone, the three ticks come from the first, which kills itself on the
  // third.
  EXPECT_TRUE(KillTimer(nullptr, second));
  ASSERT_TRUE(RunUntil([] { return g_threadTicks >= 3; }));
  EXPECT_EQ(g_killFrom, first);
  EXPECT_FALSE(KillTimer(nullptr, first));
  // Neither a window nor a procedure: there is nothing to notify, so 0 comes back.
  EXPECT_EQ(SetTimer(nullptr, 0, 10, nullptr), 0u);

  SetTimer(window.Handle(), 9, 10, nullptr);
  const HWND hwnd = window.Handle();
  DestroyWindow(hwnd);
  EXPECT_FALSE(KillTimer(hwnd, 9));
  EXPECT_EQ(SetTimer(hwnd, 9, 10, nullptr), 0u);
}

// Counts idle calls and how many posted messages had arrived at each.
class CountingIdle : public IdleHandler {
public:
  explicit CountingIdle(const LogWindow& window) : window_(window) {}
  BOOL OnIdle() override {
    // The log size at this moment is the number of messages delivered so far.
    arrivedAt.push_back(window_.log.size());
    return FALSE;
  }
  std::vector<std::size_t> arrivedAt;

private:
  const LogWindow& window_;
};

TEST(MessageLoop, IdleRunsOnlyWhenTheQueueIsEmpty) {
  LogWindow window({WM_APP});
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP));
  CountingIdle idle(window);
  MessageLoop loop;
  loop.AddIdleHandler(&idle);
  // Each message posts the next until 20 have gone; then the loop quits on a later turn.
  window.onMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message != WM_APP) return false;
    if (wParam < 20) PostMessage(window.Handle(), WM_APP, wParam + 1, 0);
    else QTimer::singleShot(30, [] { PostQuitMessage(4); });
    return true;
  };
  // Starting values 20, 19 and 18 give chains of 1, 2 and 3 messages and 0 gives 21, 27 in all, so
  // the first idle call must come after at least 24.
  for (int i = 0; i < 3; ++i) PostMessage(window.Handle(), WM_APP, 20 - i, 0);
  PostMessage(window.Handle(), WM_APP, 0, 0);
  EXPECT_EQ(loop.Run(), 4);
  ASSERT_FALSE(idle.arrivedAt.empty());
  // The queue never emptied before the chain ended.
  EXPECT_GE(idle.arrivedAt.front(), 24u);
  // A quit posted before the loop runs ends the next run at once.
  PostQuitMessage(9);
  // The quit has to outlast ordinary event processing that happens before Run.
  ui_test::Drain();
  EXPECT_EQ(loop.Run(), 9);
}

// Takes every WM_APP + 5 and logs what it saw.
class TakingFilter : public MessageFilter {
public:
  BOOL PreTranslateMessage(MSG* message) override {
    seen.push_back(message->message);
    // A true answer takes the message, so it does not reach the window.
    return message->message == WM_APP + 5;
  }
  std::vector<UINT> seen;
};

TEST(MessageLoop, FiltersSeeMessagesFirst) {
  LogWindow window({WM_APP + 5, WM_APP + 6, WM_TIMER});
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP));
  TakingFilter filter;
  MessageLoop loop;
  loop.AddMessageFilter(&filter);
  AddMessageLoop(&loop);
  EXPECT_EQ(GetMessageLoop(), &loop);
  PostMessage(window.Handle(), WM_APP + 5, 0, 0);
  PostMessage(window.Handle(), WM_APP + 6, 0, 0);
  PostMessage(nullptr, WM_APP + 7, 0, 0); // for the filters alone
  SetTimer(window.Handle(), 1, 10, nullptr);
  window.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_TIMER) {
      KillTimer(window.Handle(), 1);
      PostQuitMessage(0);
    }
    return false;
  };
  EXPECT_EQ(loop.Run(), 0);
  // WM_APP + 5 was taken by the filter and WM_APP + 7 has no window.
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_APP + 6, WM_TIMER}));
  EXPECT_EQ(filter.seen, (std::vector<UINT>{WM_APP + 5, WM_APP + 6, WM_APP + 7, WM_TIMER}));
  // The loop was registered by address, so it must be taken out before it goes out of scope.
  RemoveMessageLoop(&loop);
  EXPECT_EQ(GetMessageLoop(), nullptr);
}

} // namespace
