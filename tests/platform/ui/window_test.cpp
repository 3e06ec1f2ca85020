/*
 * Exercises the window functions on windows that are backed by Qt widgets: creation and
 * destruction, styles, visibility, enabling, text, closing, and geometry. Each test creates
 * LogWindow objects, calls the functions on their handles, and compares return values, the
 * widget's state and the logged messages. A LogWindow records the messages named in its
 * constructor, and its onMessage handler can claim a message by returning true and setting the
 * result. The order and number of logged messages matter as much as the return values, because
 * several calls must send nothing when they change nothing.
 */
#include "platform/ui/window.h"

#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using namespace platform;
using ui_test::LogWindow;

constexpr DWORD kFramedStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

TEST(Window, CreateAndDestroyMessagesAndDeadHandles) {
  // Later counts are compared with this one, so windows that were alive before the test do not
  // disturb it.
  const std::size_t before = LiveWindowCount();
  LogWindow parent({WM_CREATE, WM_DESTROY, WM_NCDESTROY});
  LogWindow child({WM_CREATE, WM_DESTROY, WM_NCDESTROY});
  std::vector<std::pair<HWND, UINT>> order;
  parent.onMessage = child.onMessage = nullptr;
  ASSERT_TRUE(parent.Create(nullptr, RECT{10, 20, 210, 120}, u"Top", kFramedStyle));
  // The last argument, 7, is the child's identifier, by which GetDlgItem finds it below.
  ASSERT_TRUE(child.Create(parent.Handle(), RECT{5, 5, 55, 25}, u"", WS_CHILD | WS_VISIBLE, 0, 7));
  const HWND top = parent.Handle();
  const HWND inner = child.Handle();
  EXPECT_EQ(GetParent(inner), top);
  EXPECT_TRUE(IsChild(top, inner));
  EXPECT_EQ(GetDlgItem(top, 7), inner);
  EXPECT_EQ(GetWindowText(top), u"Top");
  RECT client{};
  ASSERT_TRUE(GetClientRect(top, &client));
  // The client rectangle starts at 0, 0 whatever the window's place: 210 - 10 = 200 wide and 120 -
  // 20 = 100 high.
  EXPECT_EQ(client, (RECT{0, 0, 200, 100})); // no frame is known here
  EXPECT_EQ(LiveWindowCount(), before + 2);

  // Destroying the parent takes the child with it: both logs get the full sequence and the live
  // count falls by two, though only the parent's handle is passed.
  EXPECT_TRUE(DestroyWindow(top));
  EXPECT_EQ(parent.Messages(), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(child.Messages(), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(parent.Handle(), nullptr);
  EXPECT_EQ(LiveWindowCount(), before);
  // A handle of a destroyed window answers failure everywhere.
  for (HWND dead : {top, inner}) {
    EXPECT_FALSE(IsWindow(dead));
    EXPECT_FALSE(DestroyWindow(dead));
    EXPECT_FALSE(ShowWindow(dead, SW_SHOW));
    EXPECT_FALSE(GetClientRect(dead, &client));
    EXPECT_EQ(SendMessage(dead, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetWindowText(dead), u"");
  }
  // Handles are never given out again.
  LogWindow next;
  ASSERT_TRUE(next.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP));
  EXPECT_NE(next.Handle(), top);
  EXPECT_NE(next.Handle(), inner);
}

TEST(Window, CreateRefusedByTheHandler) {
  LogWindow refusing;
  refusing.onMessage = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_CREATE) return false;
    // A result of -1 from WM_CREATE refuses the window, and it counts only because the handler
    // returns true. Create then returns null and the object keeps no handle.
    result = -1;
    return true;
  };
  EXPECT_EQ(refusing.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_POPUP), nullptr);
  EXPECT_EQ(refusing.Handle(), nullptr);
  // A child needs a live parent.
  LogWindow orphan;
  EXPECT_EQ(orphan.Create(nullptr, RECT{0, 0, 10, 10}, u"", WS_CHILD), nullptr);
}

TEST(Window, StylesBecomeWindowFlags) {
  // One style combination, with the flags that must all be set on the widget and those that must
  // all be clear.
  struct Case {
    DWORD style;
    DWORD exStyle;
    Qt::WindowFlags on;
    Qt::WindowFlags off;
  };
  // In Win32, WS_CAPTION is WS_BORDER and WS_DLGFRAME together. The row with WS_BORDER alone
  // therefore makes sure that sharing one bit with a caption does not give the window a title bar.
  const Case cases[] = {
      {kFramedStyle, 0,
       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint,
       Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, 0,
       Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint, Qt::WindowMinimizeButtonHint},
      {WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX, 0, Qt::WindowTitleHint,
       Qt::WindowMinimizeButtonHint}, // no box without the system menu
      {WS_POPUP | WS_BORDER, 0, Qt::FramelessWindowHint, Qt::WindowTitleHint},
      {WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
       Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint, {}},
  };
  for (const Case& c : cases) {
    LogWindow window;
    ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 50, 50}, u"", c.style, c.exStyle));
    const Qt::WindowFlags flags = GetWindowWidget(window.Handle())->windowFlags();
    // Compared with the whole set rather than with zero, because a value such as Qt::Tool has
    // several bits and a single match would not prove it.
    EXPECT_EQ(flags & c.on, c.on) << std::hex << c.style;
    EXPECT_EQ(flags & c.off, Qt::WindowFlags()) << std::hex << c.style;
  }
  // Without a thick frame the size is fixed; a style change follows.
  LogWindow window;
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 50, 40}, u"", kFramedStyle));
  // The same widget pointer is read after each change below, so a style change has to alter the
  // widget in place and not replace it.
  QWidget* widget = GetWindowWidget(window.Handle());
  // Equal minimum and maximum sizes are how a Qt widget is kept from being resized; adding
  // WS_THICKFRAME must set them apart again.
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
  SetWindowLong(window.Handle(), GWL_STYLE, static_cast<LONG>(kFramedStyle | WS_THICKFRAME));
  EXPECT_NE(widget->minimumSize(), widget->maximumSize());
  SetWindowLong(window.Handle(), GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST));
  EXPECT_TRUE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless, so only the stacking changes and
  // the topmost state is dropped.
  SetWindowPos(window.Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(Window, ShowStatesEnablingAndText) {
  LogWindow window({WM_SHOWWINDOW, WM_ENABLE, WM_SETTEXT});
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 50, 50}, u"", kFramedStyle));
  const HWND hwnd = window.Handle();
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // ShowWindow returns whether the window was visible before the call, not whether it succeeded,
  // so the first show answers FALSE.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW)); // already shown: no message
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  // EnableWindow returns whether the window was disabled before: FALSE here, then TRUE for the
  // repeated call and TRUE again when it is enabled.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(EnableWindow(hwnd, FALSE)); // no change: no message
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  EXPECT_TRUE(SetWindowText(hwnd, u"Caption"));
  EXPECT_EQ(GetWindowText(hwnd), u"Caption");
  EXPECT_EQ(GetWindowWidget(hwnd)->windowTitle(), QStringLiteral("Caption"));
  // Seven calls give five messages, as the second show and the second disable change nothing. The
  // first three entries are the show, the hide and the disable, which is why their wParam values
  // are TRUE, FALSE and FALSE.
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_SHOWWINDOW, WM_ENABLE,
                                                  WM_ENABLE, WM_SETTEXT}));
  EXPECT_EQ(window.log[0].wParam, WPARAM{TRUE});
  EXPECT_EQ(window.log[1].wParam, WPARAM{FALSE});
  EXPECT_EQ(window.log[2].wParam, WPARAM{FALSE});
}

TEST(Window, CloseDestroysUnlessTheHandlerKeepsIt) {
  LogWindow keeps({WM_CLOSE});
  // Returning true claims WM_CLOSE, so the default handling that destroys the window does not run.
  keeps.onMessage = [](UINT message, WPARAM, LPARAM, LRESULT&) { return message == WM_CLOSE; };
  ASSERT_TRUE(keeps.Create(nullptr, RECT{0, 0, 50, 50}, u"", kFramedStyle));
  GetWindowWidget(keeps.Handle())->close(); // as the window manager's close button does
  EXPECT_EQ(keeps.Count(WM_CLOSE), 1u);
  EXPECT_TRUE(IsWindow(keeps.Handle()));
  LogWindow goes;
  ASSERT_TRUE(goes.Create(nullptr, RECT{0, 0, 50, 50}, u"", kFramedStyle));
  const HWND hwnd = goes.Handle();
  // With no handler the default handling destroys the window inside SendMessage, so the handle is
  // already dead when the call returns. It was copied beforehand for that reason.
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Window, ChildGeometryAndMapping) {
  LogWindow parent;
  LogWindow child({WM_SIZE, WM_MOVE});
  ASSERT_TRUE(parent.Create(nullptr, RECT{100, 50, 400, 250}, u"", WS_POPUP));
  ASSERT_TRUE(child.Create(parent.Handle(), RECT{10, 20, 60, 50}, u"", WS_CHILD | WS_VISIBLE));
  // Creation may log a size and a place too; clearing the log leaves just what SetWindowPos
  // causes.
  child.log.clear();
  EXPECT_TRUE(SetWindowPos(child.Handle(), nullptr, 30, 40, 70, 20, SWP_NOZORDER));
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(child.Handle(), &rect));
  RECT parentRect{};
  ASSERT_TRUE(GetWindowRect(parent.Handle(), &parentRect));
  // A child's position is given relative to its parent's client area. The parent is a plain popup
  // without a frame, so its window rectangle starts at the same point and the difference is the
  // 30, 40 asked for.
  EXPECT_EQ(rect.left - parentRect.left, 30);
  EXPECT_EQ(rect.top - parentRect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 70);
  // Both conversions change the point in place, so going to the screen and back must restore 1, 2.
  POINT p{1, 2};
  ASSERT_TRUE(ClientToScreen(child.Handle(), &p));
  EXPECT_EQ(p.x, rect.left + 1);
  ASSERT_TRUE(ScreenToClient(child.Handle(), &p));
  EXPECT_EQ(p, (POINT{1, 2}));
  // The window hears of its new size and place at once, shown or not.
  ASSERT_EQ(child.Count(WM_SIZE), 1u);
  ASSERT_EQ(child.Count(WM_MOVE), 1u);
  for (const ui_test::Logged& l : child.log) {
    // The low word holds the width or x and the high word the height or y, so a size of 70 by 20
    // arrives as 20 * 65536 + 70 = 1310790.
    if (l.message == WM_SIZE) EXPECT_EQ(l.lParam, MAKELPARAM(70, 20));
    if (l.message == WM_MOVE) EXPECT_EQ(l.lParam, MAKELPARAM(30, 40));
  }
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &rect));
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
}

} // namespace
