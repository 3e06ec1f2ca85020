/*
 * Checks that PumpWindowMessages handles one window's posted messages and painting while another
 * window's messages stay queued in order. It also checks that a posted quit is left for a later
 * MessageLoop, and that the pump refuses to nest or to serve a destroyed window. The fixture makes
 * two visible windows that log the same set of messages; the tests post to them, pump one and
 * compare the logs.
 */
#include "platform/ui/window_pump.h"

#include "platform/ui/message_loop.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/ui_test_util.h"
#include "platform/ui/window_dc.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using ui_test::LogWindow;

constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kSecond = WM_APP + 2;
constexpr UINT kThird = WM_APP + 3;
constexpr UINT kLater = WM_APP + 4;

class WindowPumpTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(served.Create(nullptr, RECT{0, 0, 100, 80}, u"", WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(other.Create(nullptr, RECT{200, 0, 300, 80}, u"", WS_POPUP | WS_VISIBLE));
    // Creating and showing the windows may queue messages of their own, so these are drained and
    // the logs emptied before a test counts anything.
    ui_test::Drain();
    served.log.clear();
    other.log.clear();
  }
  void TearDown() override { ui_test::Drain(); }

  LogWindow served{{kFirst, kSecond, kThird, kLater, WM_PAINT}};
  LogWindow other{{kFirst, kSecond, kThird, kLater, WM_PAINT}};
};

TEST_F(WindowPumpTest, ServesTheWindowAloneAndTheOthersGetTheirsAfterInOrder) {
  PostMessage(other.Handle(), kFirst, 0, 0);
  PostMessage(served.Handle(), kSecond, 0, 0);
  PostMessage(other.Handle(), kThird, 0, 0);
  InvalidateRect(served.Handle(), nullptr, FALSE);
  InvalidateRect(other.Handle(), nullptr, FALSE);

  EXPECT_TRUE(PumpWindowMessages(served.Handle()));
  EXPECT_EQ(served.Messages(), (std::vector<UINT>{kSecond, WM_PAINT}));
  EXPECT_TRUE(other.log.empty());
  // These two are kFirst and kThird of the other window; its outstanding paint is not counted as a
  // posted message.
  EXPECT_EQ(PendingPostedMessages(), 2u);

  // What the other window waited for comes before what is posted to it later.
  PostMessage(other.Handle(), kLater, 0, 0);
  ASSERT_TRUE(ui_test::RunUntil([&] { return other.Count(kLater) == 1 && other.Count(WM_PAINT); }));
  std::vector<UINT> posted;
  // The place of WM_PAINT among the posted messages is not fixed, so it is left out before the
  // order is compared.
  for (UINT m : other.Messages())
    if (m != WM_PAINT) posted.push_back(m);
  EXPECT_EQ(posted, (std::vector<UINT>{kFirst, kThird, kLater}));
  EXPECT_EQ(PendingPostedMessages(), 0u);
}

TEST_F(WindowPumpTest, AQuitPostedMeanwhileWaitsForTheLoop) {
  PostQuitMessage(7);
  EXPECT_TRUE(PumpWindowMessages(served.Handle()));
  MessageLoop loop;
  EXPECT_EQ(loop.Run(), 7);
}

TEST_F(WindowPumpTest, DoesNotNestAndRefusesADeadWindow) {
  // Starts as TRUE, so the later check passes only if the handler ran and the inner call returned
  // FALSE.
  BOOL nested = TRUE;
  served.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == kFirst) nested = PumpWindowMessages(other.Handle());
    return false;
  };
  PostMessage(served.Handle(), kFirst, 0, 0);
  EXPECT_TRUE(PumpWindowMessages(served.Handle()));
  EXPECT_EQ(served.Count(kFirst), 1u);
  EXPECT_FALSE(nested);

  // The handle is copied first because Handle() no longer gives it once the window is destroyed.
  const HWND gone = other.Handle();
  other.DestroyWindow();
  EXPECT_FALSE(PumpWindowMessages(gone));
}

} // namespace
