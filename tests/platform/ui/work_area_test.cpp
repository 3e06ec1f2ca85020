#include "platform/ui/work_area.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform;

TEST(WorkArea, PlacementUsesTheWorkAreaOrigin) {
  const RECT work{100, 50, 900, 650}; // a panel on the left and at the top
  const RECT window{0, 0, 200, 100};
  POINT at = CenteredWindowPosition(window, nullptr, work);
  EXPECT_EQ(at.x, 400);
  EXPECT_EQ(at.y, 300);
  const RECT parent{0, 0, 100, 100}; // centred over it, then moved back inside
  at = CenteredWindowPosition(window, &parent, work);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 50);
  const RECT empty{10, 10, 10, 10};
  at = CenteredWindowPosition(window, &empty, work);
  EXPECT_EQ(at.x, 400);

  at = KeptInWorkAreaPosition(RECT{850, 600, 1050, 700}, work);
  EXPECT_EQ(at.x, 700);
  EXPECT_EQ(at.y, 550);

  at = SnappedToWorkAreaPosition(RECT{105, 300, 305, 400}, 10, 0, work);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 300);
  at = SnappedToWorkAreaPosition(RECT{300, 300, 895, 645}, 10, 0, work);
  EXPECT_EQ(at.x, 305);
  EXPECT_EQ(at.y, 305);

  RECT work96{};
  GetWorkArea(&work96);
  RECT centred{};
  CenterRectInWorkArea(&centred, 101, 51);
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

TEST(WorkArea, WindowsMoveThroughTheLentGeometry) {
  std::map<HWND, RECT> rects;
  int moves = 0;
  HWND window = reinterpret_cast<HWND>(1);
  HWND parent = reinterpret_cast<HWND>(2);
  rects[window] = RECT{0, 0, 100, 100};
  rects[parent] = RECT{200, 100, 400, 300};
  SetWindowGeometryFunctions({[&](HWND h, RECT* r) {
                                auto it = rects.find(h);
                                if (it == rects.end()) return false;
                                *r = it->second;
                                return true;
                              },
                              [&](HWND h, RECT* r) {
                                auto it = rects.find(h);
                                if (it == rects.end()) return false;
                                *r = it->second;
                                return true;
                              },
                              [&](HWND h, int x, int y) {
                                RECT& r = rects[h];
                                r = RECT{x, y, x + r.right - r.left, y + r.bottom - r.top};
                                ++moves;
                                return true;
                              }});
  RECT work{};
  GetWorkArea(&work);
  ASSERT_GE(work.right - work.left, 400);
  CenterWindow(window, parent);
  EXPECT_EQ(rects[window].left, 250);
  EXPECT_EQ(rects[window].top, 150);
  CenterWindow(window, parent); // already there: not moved again
  EXPECT_EQ(moves, 1);
  rects[window] = RECT{0, 40, 100, 140};
  CenterWindowHorizontally(window, parent);
  EXPECT_EQ(rects[window].left, 250);
  EXPECT_EQ(rects[window].top, 40);
  rects[window] = RECT{work.right - 10, work.top, work.right + 90, work.top + 100};
  KeepWindowInWorkArea(window, 0);
  EXPECT_EQ(rects[window].right, work.right);
  SetWindowGeometryFunctions({});
  CenterWindow(window, parent); // no window layer: nothing happens
}

} // namespace
