// Tooltips, scroll bars, hosted widgets and cursors of windows.
#include "platform/ui/cursor.h"
#include "platform/ui/hosted_widget.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/tooltip.h"

#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using namespace platform;
using ui_test::LogWindow;
using ui_test::RunUntil;

// A mouse move as a message loop would relay it, with the point packed into lParam in client
// coordinates.
MSG Move(HWND hwnd, int x, int y) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(x, y);
  return msg;
}

TEST(Tooltip, ToolsShowTheirTextWhileTheMouseIsOverThem) {
  LogWindow owner;
  ASSERT_TRUE(owner.Create(nullptr, RECT{0, 0, 300, 200}, u"", WS_POPUP | WS_VISIBLE));
  const HWND tip = CreateTooltipWindow(owner.Handle(), TTS_ALWAYSTIP | TTS_NOPREFIX);
  ASSERT_NE(tip, nullptr);
  SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 120);
  TOOLINFOW one;
  one.hwnd = owner.Handle();
  one.uId = 1;
  one.rect = RECT{10, 10, 60, 40};
  one.lpszText = u"First tool";
  // A tool is known by its window and uId together, so the copy becomes a second tool through its
  // new id.
  TOOLINFOW two = one;
  two.uId = 2;
  two.rect = RECT{100, 10, 200, 40};
  two.lpszText = u"A second tool with a tip long enough to be wrapped at the maximum width";
  EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&one)));
  EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&two)));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);

  MSG over = Move(owner.Handle(), 20, 20);
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&over));
  // The tip may appear after a delay, so the loop has to run; hiding is checked straight after the
  // message.
  ASSERT_TRUE(RunUntil([&] { return IsWindowVisible(tip) != FALSE; }));
  EXPECT_EQ(GetWindowText(tip), u"First tool");
  // The point 80, 80 lies in neither tool's rectangle.
  MSG away = Move(owner.Handle(), 80, 80);
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
  EXPECT_FALSE(IsWindowVisible(tip));

  MSG second = Move(owner.Handle(), 150, 20);
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&second));
  ASSERT_TRUE(RunUntil([&] { return IsWindowVisible(tip) != FALSE; }));
  RECT shown{};
  GetWindowRect(tip, &shown);
  EXPECT_LE(shown.right - shown.left, 120);
  EXPECT_GT(shown.bottom - shown.top, 30); // wrapped onto several lines
  // Keeps the point 20, 20 inside the first tool, so it is the button and not the place that hides
  // the tip.
  MSG press = over;
  press.message = WM_LBUTTONDOWN;
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&press));
  EXPECT_FALSE(IsWindowVisible(tip));

  SendMessage(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&one));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  const HWND top = owner.Handle();
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(tip)); // it went with its owner
}

TEST(ScrollBars, RangePagePositionAndTheClientArea) {
  LogWindow window({WM_SIZE, WM_VSCROLL});
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 200, 100}, u"", WS_POPUP | WS_VISIBLE));
  const HWND hwnd = window.Handle();
  // Drops the messages of the creation, so that the one WM_SIZE counted below belongs to the
  // scroll bar appearing.
  window.log.clear();
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 1000;
  info.nPage = 101;
  info.nPos = 5000; // kept within max - (page - 1)
  // The result is the position settled on: 1000 - (101 - 1) = 900.
  EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &info, TRUE), 900);
  EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL);
  RECT client{};
  GetClientRect(hwnd, &client);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  // The bar takes its width out of the client area, while the height stays 100.
  EXPECT_EQ(client.right, 200 - bar);
  ASSERT_EQ(window.Count(WM_SIZE), 1u);
  EXPECT_EQ(window.log.back().lParam, MAKELPARAM(200 - bar, 100));
  // This returns the position now held, -4 raised to the minimum 0, and not the 900 held before.
  EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, -4, TRUE), 0);

  // The user's actions arrive as messages; the bar keeps the position the program set.
  window.log.clear();
  ScrollBarAction(hwnd, SB_VERT, QAbstractSlider::SliderPageStepAdd);
  ScrollBarAction(hwnd, SB_VERT, QAbstractSlider::SliderSingleStepSub);
  ASSERT_EQ(window.Count(WM_VSCROLL), 2u);
  EXPECT_EQ(LOWORD(window.log[0].wParam), SB_PAGEDOWN);
  EXPECT_EQ(LOWORD(window.log[1].wParam), SB_LINEUP);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
  auto* widget = GetWindowWidget(hwnd)->findChild<QScrollBar*>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->value(), 0);
  // Qt reports a slider as moved by the user only while it is down, so the press must come before
  // the move. During the drag nTrackPos follows the thumb to 300, while nPos stays at the 0 that
  // was set.
  widget->setSliderDown(true);
  widget->setSliderPosition(300); // a drag of the thumb
  SCROLLINFO track;
  track.fMask = SIF_TRACKPOS | SIF_POS;
  GetScrollInfo(hwnd, SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, 300);
  EXPECT_EQ(track.nPos, 0);
  EXPECT_EQ(LOWORD(window.log.back().wParam), SB_THUMBTRACK);
  // The high word carries the thumb position, which limits it to 16 bits; GetScrollInfo gives it
  // in full.
  EXPECT_EQ(HIWORD(window.log.back().wParam), 300);
  widget->setSliderDown(false);

  // A page that holds the whole range hides the bar again.
  info.fMask = SIF_PAGE;
  // 0 to 1000 makes 1001 positions. Only SIF_PAGE is in the mask, so the range set earlier stays
  // and the old nPos in info is ignored.
  info.nPage = 1001;
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  EXPECT_FALSE(GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 200);
}

TEST(HostedWidget, PlacedShapedAndRelayingItsInput) {
  LogWindow owner;
  ASSERT_TRUE(owner.Create(nullptr, RECT{0, 0, 300, 200}, u"", WS_POPUP | WS_VISIBLE));
  LogWindow relay({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_KEYDOWN, WM_CHAR, WM_SETFOCUS});
  // Returning true keeps a message from the widget, so an x should never reach the edit.
  relay.onMessage = [](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    return message == WM_CHAR && wParam == 'x'; // takes an x, lets the rest through
  };
  auto* edit = new QLineEdit;
  const HWND hwnd = HostWidget(edit, owner.Handle(), RECT{10, 20, 110, 44},
                               WS_VISIBLE | WS_TABSTOP, &relay, 33);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetDlgItem(owner.Handle(), 33), hwnd);
  // Hosting attaches the relay to the new window, so its handle is the hosted one.
  EXPECT_EQ(relay.Handle(), hwnd);
  EXPECT_EQ(edit->geometry(), QRect(10, 20, 100, 24));
  // SetWindowPos takes a width and a height, while the RECT above holds edges: 110 - 10 = 100 and
  // 44 - 20 = 24.
  SetWindowPos(hwnd, nullptr, 30, 40, 50, 20, SWP_NOZORDER);
  EXPECT_EQ(edit->geometry(), QRect(30, 40, 50, 20));
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_TRUE(edit->isHidden());
  ShowWindow(hwnd, SW_SHOW);
  EnableWindow(hwnd, FALSE);
  EXPECT_FALSE(edit->isEnabled());
  // Must come before the input below, since a disabled Qt widget ignores mouse and key events.
  EnableWindow(hwnd, TRUE);
  // The region counts from the widget's own corner. As in Win32 it belongs to the window from here
  // on, so it isn't deleted.
  SetWindowRgn(hwnd, CreateRectRgn(0, 0, 25, 20), TRUE); // the right half covered
  EXPECT_EQ(edit->mask(), QRegion(0, 0, 25, 20));
  HostedFont font;
  font.face = u"Liberation Serif";
  // A negative height means the character height in pixels, hence the pixel size of 20; a weight
  // of 700 is bold.
  font.height = -20;
  font.weight = 700;
  SetHostedFont(hwnd, font);
  EXPECT_EQ(edit->font().pixelSize(), 20);
  EXPECT_TRUE(edit->font().bold());
  SetHostedColors(hwnd, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 0, 255));
  SetWindowText(hwnd, u"abc");
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 5), QPointF(edit->mapToGlobal(QPoint(4, 5))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &press);
  ASSERT_EQ(relay.Count(WM_LBUTTONDOWN), 1u);
  SetFocus(hwnd);
  EXPECT_EQ(relay.Count(WM_SETFOCUS), 1u);
  // Removes "abc", so that the final text holds typed characters alone.
  edit->setText(QString());
  for (const char c : {'a', 'x', 'b'}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(edit, &key);
  }
  // All three presses arrive as WM_KEYDOWN, the x too, because the relay takes only its WM_CHAR;
  // that leaves "ab" in the edit.
  EXPECT_EQ(relay.Count(WM_KEYDOWN), 3u);
  EXPECT_EQ(edit->text(), QStringLiteral("ab"));
  // The hosted window goes with its owner, so edit isn't used after this.
  DestroyWindow(owner.Handle());
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Cursor, StandardKindsGoToTheWindowUnderTheMouse) {
  LogWindow window;
  ASSERT_TRUE(window.Create(nullptr, RECT{0, 0, 100, 100}, u"", WS_POPUP | WS_VISIBLE));
  HCURSOR chosen = LoadCursor(nullptr, IDC_HAND);
  // Captures chosen by reference, so each round of the loop below changes what the handler sets.
  // Returning true with TRUE as the result keeps default processing from setting its own cursor.
  window.onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_SETCURSOR) return false;
    SetCursor(chosen);
    result = TRUE;
    return true;
  };
  for (const int id : {IDC_ARROW, IDC_HAND, IDC_IBEAM, IDC_CROSS, IDC_HELP, IDC_WAIT, IDC_NO}) {
    chosen = LoadCursor(nullptr, id);
    ASSERT_NE(chosen, nullptr);
    // The move makes the window ask for its cursor through WM_SETCURSOR.
    ui_test::SendMouse(window.Handle(), QEvent::MouseMove, QPoint(5, 5));
    EXPECT_EQ(GetWindowCursor(window.Handle()), chosen) << id;
  }
  // An id that is no standard cursor gives null.
  EXPECT_EQ(LoadCursor(nullptr, 1), nullptr);
  // Default processing gives the arrow.
  window.onMessage = nullptr;
  // The loop ended with IDC_NO, so an arrow can only come from this move.
  ui_test::SendMouse(window.Handle(), QEvent::MouseMove, QPoint(6, 6));
  EXPECT_EQ(GetWindowCursor(window.Handle()), LoadCursor(nullptr, IDC_ARROW));
}

} // namespace
