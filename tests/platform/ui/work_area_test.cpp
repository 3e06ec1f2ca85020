/*
 * Checks the arithmetic that centres rectangles in a work area, keeps them inside it and snaps
 * them to its edges, and then the functions that apply it to real windows. The first test mostly
 * passes the work area in explicitly; the second sets it through the test platform and reads each
 * new position back with GetWindowRect.
 */
#include "platform/ui/work_area.h"

#include "common/test_integration.h"
#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>


namespace {

using namespace platform;

TEST(WorkArea, PlacementUsesTheWorkAreaOrigin) {
  const RECT work{100, 50, 900, 650}; // a panel on the left and at the top
  const RECT window{0, 0, 200, 100};
  // The middle of the work area is 500, 350; less half of the window's 200 by 100 this gives 400,
  // 300.
  POINT at = CenteredWindowPosition(window, nullptr, work);
  EXPECT_EQ(at.x, 400);
  EXPECT_EQ(at.y, 300);
  const RECT parent{0, 0, 100, 100}; // centred over it, then moved back inside
  // Centring over the parent alone would give -50, 0, which is then moved to the work area's
  // corner.
  at = CenteredWindowPosition(window, &parent, work);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 50);
  // A parent rectangle without area counts as no parent, so the work area is used.
  const RECT empty{10, 10, 10, 10};
  at = CenteredWindowPosition(window, &empty, work);
  EXPECT_EQ(at.x, 400);

  // The right edge is 150 too far and the bottom 50, so the rectangle moves back by those amounts
  // with its size kept.
  at = KeptInWorkAreaPosition(RECT{850, 600, 1050, 700}, work);
  EXPECT_EQ(at.x, 700);
  EXPECT_EQ(at.y, 550);

  // The left edge is 5 from the work area's, within the distance of 10, and snaps; the top is far
  // from both edges and stays.
  at = SnappedToWorkAreaPosition(RECT{105, 300, 305, 400}, 10, 0, work);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 300);
  // Here the right and bottom edges are each 5 short, so both coordinates grow by 5.
  at = SnappedToWorkAreaPosition(RECT{300, 300, 895, 645}, 10, 0, work);
  EXPECT_EQ(at.x, 305);
  EXPECT_EQ(at.y, 305);

  RECT work96{};
  GetWorkArea(&work96);
  RECT centred{};
  CenterRectInWorkArea(&centred, 101, 51);
  // In this function's result right and bottom belong to the rectangle, so a width is right - left
  // + 1.
  EXPECT_EQ(centred.left, work96.left + (work96.right - work96.left - 101 + 1) / 2);
  EXPECT_EQ(centred.right - centred.left + 1, 101);
  EXPECT_EQ(centred.bottom - centred.top + 1, 51);

  RECT reversed{10, 20, 0, 5};
  NormalizeRect(&reversed);
  EXPECT_EQ(reversed.left, 0);
  EXPECT_EQ(reversed.right, 10);
  EXPECT_EQ(reversed.top, 5);
  EXPECT_EQ(reversed.bottom, 20);
}

TEST(WorkArea, WindowsAreCentredAndKeptInside) {
  TestPlatform().SetWorkArea(RECT{0, 0, 1000, 700});
  ui_test::LogWindow window;
  ui_test::LogWindow parent;
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 100, 100}, u"", WS_POPUP));
  ASSERT_TRUE(parent.Create(nullptr, RECT{200, 100, 400, 300}, u"", WS_POPUP));
  CenterWindow(window.Handle(), parent.Handle());
  RECT rect{};
  GetWindowRect(window.Handle(), &rect);
  EXPECT_EQ(rect, (RECT{250, 150, 350, 250}));
  SetWindowPos(window.Handle(), nullptr, 0, 40, 0, 0, SWP_NOSIZE);
  // Only x follows the parent; the 40 set just above must survive.
  CenterWindowHorizontally(window.Handle(), parent.Handle());
  GetWindowRect(window.Handle(), &rect);
  EXPECT_EQ(rect, (RECT{250, 40, 350, 140}));
  SetWindowPos(window.Handle(), nullptr, 990, 650, 0, 0, SWP_NOSIZE);
  KeepWindowInWorkArea(window.Handle(), 0);
  GetWindowRect(window.Handle(), &rect);
  EXPECT_EQ(rect, (RECT{900, 600, 1000, 700}));
  // Without a parent the work area is the reference; a dead window is left alone.
  CenterWindow(window.Handle(), nullptr);
  GetWindowRect(window.Handle(), &rect);
  EXPECT_EQ(rect, (RECT{450, 300, 550, 400}));
  const HWND gone = parent.Handle();
  DestroyWindow(gone);
  // Nothing is compared here: the call only has to return when given a destroyed window.
  CenterWindow(gone, window.Handle());
}

} // namespace
