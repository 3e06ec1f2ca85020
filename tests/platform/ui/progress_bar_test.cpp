/*
 * Drives a progress bar by window messages and checks the Qt widget behind it for the same state,
 * from its hidden creation inside a parent to its end with that parent.
 */
#include "platform/ui/progress_bar.h"

#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QProgressBar>

namespace {

using namespace platform;

TEST(ProgressBar, KeepsItsPositionInsideItsRange) {
  ui_test::LogWindow parent;
  ASSERT_TRUE(parent.Create(nullptr, RECT{0, 0, 200, 100}, u"", WS_POPUP | WS_VISIBLE));
  const HWND bar = CreateProgressBar(parent.Handle(), RECT{10, 20, 110, 40}, WS_CHILD | PBS_SMOOTH, 5);
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetDlgItem(parent.Handle(), 5), bar);
  // Without WS_VISIBLE it stays hidden, also with its parent shown.
  ui_test::Drain();
  EXPECT_FALSE(IsWindowVisible(bar));
  auto* widget = qobject_cast<QProgressBar*>(GetWindowWidget(bar));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->geometry(), QRect(10, 20, 100, 20));

  // The reply is the range held before, so this also shows that a new bar runs from 0 to 100.
  EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELPARAM(0, 100));
  struct Case {
    WPARAM position;
    LRESULT held;
  };
  // With the range 0 to 50, 80 is clamped to 50, and -3, a huge unsigned WPARAM, must be read as
  // signed to give 0.
  for (const Case c : {Case{20, 20}, Case{80, 50}, Case{static_cast<WPARAM>(-3), 0}}) {
    SendMessage(bar, PBM_SETPOS, c.position, 0);
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), c.held) << static_cast<long long>(c.position);
  }
  EXPECT_EQ(widget->value(), 0);
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 30, 0), 0);
  EXPECT_EQ(widget->value(), 30);

  ShowWindow(bar, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(bar));
  parent.DestroyWindow();
  EXPECT_FALSE(IsWindow(bar));
}

} // namespace
