/*
 * Sends Qt mouse, wheel and key events to a window's widget and checks the window messages they
 * turn into. The fixture's LogWindow records the listed messages in order. Tests steer it through
 * hitTest, which sets the hit code it answers, and onMessage, which sees messages as they come and
 * returns whether it handled them. A mouse event normally starts with a hit test, whose answer
 * decides between client, non-client and no mouse message; capture skips that step.
 */
#include "platform/ui/window.h"

#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>

namespace {

using namespace platform;
using ui_test::LogWindow;
using ui_test::SendMouse;

class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(window.Create(nullptr, RECT{40, 30, 240, 130}, u"", WS_POPUP | WS_VISIBLE));
    hwnd = window.Handle();
    // Creation and showing can leave events behind; they are run off here so that each log starts
    // with the test's own messages.
    ui_test::Drain();
    window.log.clear();
  }

  LogWindow window{{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                    WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSELEAVE, WM_NCLBUTTONDOWN,
                    WM_NCLBUTTONUP, WM_NCMOUSEMOVE, WM_MOUSEWHEEL, WM_MOUSEHWHEEL,
                    WM_CAPTURECHANGED, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN,
                    WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}};
  HWND hwnd = nullptr;
};

TEST_F(InputTest, MouseSequenceInOrder) {
  window.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT&) {
    // A leave message has to be asked for, and one request is used up by one WM_MOUSELEAVE.
    if (message == WM_MOUSEMOVE) TrackMouseLeave(hwnd);
    return false;
  };
  const QPoint at(12, 7);
  SendMouse(hwnd, QEvent::MouseMove, at);
  SendMouse(hwnd, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(hwnd, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  SendMouse(hwnd, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  SendMouse(hwnd, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(GetWindowWidget(hwnd), &leave);
  QApplication::sendEvent(GetWindowWidget(hwnd), &leave); // asked for once: one message

  EXPECT_EQ(window.Messages(),
            (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE,  // move
                               WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, // press
                               WM_NCHITTEST, WM_LBUTTONUP,                 // release
                               WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDBLCLK, WM_NCHITTEST,
                               WM_LBUTTONUP, WM_MOUSELEAVE}));
  // Entry 5 of the log: three for the move, then hit test and WM_SETCURSOR, then the press.
  const ui_test::Logged& press = window.log[5];
  EXPECT_EQ(press.wParam, MK_LBUTTON);
  EXPECT_EQ(GET_X_LPARAM(press.lParam), 12);
  EXPECT_EQ(GET_Y_LPARAM(press.lParam), 7);
  // The hit test gets the screen point; WM_SETCURSOR the hit code and the mouse message.
  const QPoint screen = GetWindowWidget(hwnd)->mapToGlobal(at);
  EXPECT_EQ(GET_X_LPARAM(window.log[0].lParam), screen.x());
  // The hit code is in the low word, the mouse message in the high word.
  EXPECT_EQ(window.log[1].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

TEST_F(InputTest, NonClientAnswersGiveNonClientMessages) {
  window.hitTest = HTBORDER;
  SendMouse(hwnd, QEvent::MouseMove, QPoint(3, 4));
  SendMouse(hwnd, QEvent::MouseButtonPress, QPoint(3, 4), Qt::RightButton, Qt::RightButton);
  const QPoint screen = GetWindowWidget(hwnd)->mapToGlobal(QPoint(3, 4));
  ASSERT_EQ(window.Count(WM_NCMOUSEMOVE), 1u);
  EXPECT_EQ(window.Count(WM_MOUSEMOVE), 0u);
  for (const ui_test::Logged& l : window.log) {
    if (l.message != WM_NCMOUSEMOVE) continue;
    EXPECT_EQ(l.wParam, WPARAM{HTBORDER});
    EXPECT_EQ(l.lParam, MAKELPARAM(screen.x(), screen.y()));
  }
  EXPECT_EQ(window.Count(WM_RBUTTONDOWN), 0u); // it went to WM_NCRBUTTONDOWN
  window.log.clear();
  // With HTNOWHERE the cursor is still asked for, but no move follows in either form.
  window.hitTest = HTNOWHERE;
  SendMouse(hwnd, QEvent::MouseMove, QPoint(3, 4));
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR}));
}

TEST_F(InputTest, CaptionPressMovesTheWindowAndEndsWithOneRelease) {
  window.hitTest = HTCAPTION;
  RECT before{};
  GetWindowRect(hwnd, &before);
  SendMouse(hwnd, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(window.Count(WM_NCLBUTTONDOWN), 1u);
  // The hit test is answered normally again, so the move at the end of the test counts as a client
  // one.
  window.hitTest.reset();
  // Qt keeps sending the moves to the widget that took the press; the widget moves meanwhile.
  QWidget* widget = GetWindowWidget(hwnd);
  const QPoint press = widget->mapToGlobal(QPoint(10, 10));
  // Offsets from the press point, not from each other, so the window must end up 30 right and 20
  // down.
  for (const QPoint step : {QPoint(5, 3), QPoint(25, 13), QPoint(30, 20)}) {
    const QPoint global = press + step;
    // The local point is worked out anew each time, because the window may have moved under the
    // mouse since the last event.
    QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(global)), QPointF(global),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  const QPoint end = press + QPoint(30, 20);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(widget->mapFromGlobal(end)),
                      QPointF(end), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  RECT after{};
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  // The press was a non-client one, yet the drag ends with a single client release and its moves
  // are not passed on.
  EXPECT_EQ(window.Count(WM_LBUTTONUP), 1u);
  EXPECT_EQ(window.Count(WM_NCLBUTTONUP), 0u);
  EXPECT_EQ(window.Count(WM_MOUSEMOVE) + window.Count(WM_NCMOUSEMOVE), 0u);
  EXPECT_EQ(window.Count(WM_ENTERSIZEMOVE), 1u);
  EXPECT_EQ(window.Count(WM_EXITSIZEMOVE), 1u);
  EXPECT_EQ(window.Messages().back(), WM_LBUTTONUP);
  // After the move the mouse is the window's again.
  SendMouse(hwnd, QEvent::MouseMove, QPoint(1, 1));
  EXPECT_EQ(window.Messages().back(), WM_MOUSEMOVE);
}

TEST_F(InputTest, WheelDeltasBelowOneNotchAccumulate) {
  QWidget* widget = GetWindowWidget(hwnd);
  const auto wheel = [&](QPoint angle) {
    QWheelEvent event(QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))), QPoint(), angle,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
  };
  std::vector<int> deltas;
  window.onMessage = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_MOUSEWHEEL) deltas.push_back(GET_WHEEL_DELTA_WPARAM(wParam));
    // Horizontal turns get 1000 added so that one list tells both wheels apart.
    if (message == WM_MOUSEHWHEEL) deltas.push_back(1000 + GET_WHEEL_DELTA_WPARAM(wParam));
    return true;
  };
  wheel(QPoint(0, 60));
  EXPECT_TRUE(deltas.empty());
  wheel(QPoint(0, 70)); // 130: one notch, 10 kept
  wheel(QPoint(0, 230)); // 240: two notches
  wheel(QPoint(0, -100)); // the other way: what was kept is dropped
  wheel(QPoint(0, -20));
  wheel(QPoint(-120, 0)); // a turn to the right
  // 60 sends nothing; 60 + 70 = 130 sends 120 and keeps 10; 10 + 230 sends 240 in one message;
  // -100 - 20 sends -120. The sideways -120 comes out as +120, since WM_MOUSEHWHEEL counts right
  // as positive.
  EXPECT_EQ(deltas, (std::vector<int>{120, 240, -120, 1120}));
}

TEST_F(InputTest, CaptureTakesTheMouseFromOtherWindows) {
  LogWindow other({WM_MOUSEMOVE, WM_NCHITTEST});
  ASSERT_TRUE(other.Create(nullptr, RECT{300, 30, 400, 130}, u"", WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(SetCapture(hwnd), nullptr);
  EXPECT_EQ(GetCapture(), hwnd);
  SendMouse(other.Handle(), QEvent::MouseMove, QPoint(5, 6));
  EXPECT_TRUE(other.log.empty());
  // Captured moves skip the hit test and arrive in the capturing window's coordinates.
  ASSERT_EQ(window.Messages(), (std::vector<UINT>{WM_MOUSEMOVE}));
  // With the windows where they were asked for, (5, 6) is (305, 36) on screen and (265, 6) in the
  // capturing window, beyond its width of 200.
  POINT expected{5, 6};
  ClientToScreen(other.Handle(), &expected);
  ScreenToClient(hwnd, &expected);
  EXPECT_EQ(window.log[0].lParam, MAKELPARAM(expected.x, expected.y));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(window.Messages().back(), WM_CAPTURECHANGED);
  EXPECT_EQ(GetCapture(), nullptr);
  SendMouse(other.Handle(), QEvent::MouseMove, QPoint(5, 6));
  EXPECT_EQ(other.Count(WM_MOUSEMOVE), 1u);
}

TEST_F(InputTest, KeysAndCharacters) {
  QWidget* widget = GetWindowWidget(hwnd);
  const auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers,
                       const QString& text) {
    QKeyEvent event(type, code, modifiers, text);
    QApplication::sendEvent(widget, &event);
  };
  key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  // Negative means the key is down; 0 after the release means neither down nor toggled.
  EXPECT_LT(GetKeyState('A'), 0);
  key(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
  EXPECT_EQ(GetKeyState('A'), 0);
  key(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, QString());
  EXPECT_EQ(window.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN}));
  // WM_KEYDOWN carries a key code and WM_CHAR a character; with Shift held both are 'A'.
  EXPECT_EQ(window.log[0].wParam, WPARAM{'A'});
  EXPECT_EQ(window.log[1].wParam, WPARAM{'A'});
  EXPECT_TRUE(window.log[2].lParam & (LPARAM{1} << 31)); // a release
  // F1 to F4 are consecutive codes; Alt makes the press a WM_SYSKEYDOWN, and with no text there is
  // no WM_CHAR.
  EXPECT_EQ(window.log[3].wParam, WPARAM(VK_F1 + 3));
}

} // namespace
