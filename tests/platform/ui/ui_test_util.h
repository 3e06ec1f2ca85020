#pragma once
// Helpers of the window-layer tests: running the event loop until a condition holds, a window
// that logs its messages, and Qt input sent to a window's widget.

#include "platform/ui/message_loop.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace ui_test {

// Runs the event loop until the condition holds or a generous bound passes; the condition.
inline bool RunUntil(const std::function<bool()>& done, int boundMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > boundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

// Lets the loop run the events that are waiting now.
inline void Drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct Logged {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A window that logs the messages of a set (all when the set is empty) and answers hit tests
// with hitTest.
class LogWindow : public platform::WindowImpl {
public:
  explicit LogWindow(std::set<UINT> watched = {}) : watched_(std::move(watched)) {}

  bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override {
    if (watched_.empty() || watched_.count(message)) log.push_back({message, wParam, lParam});
    if (message == platform::WM_NCHITTEST && hitTest) {
      result = *hitTest;
      return true;
    }
    if (onMessage) return onMessage(message, wParam, lParam, result);
    return false;
  }

  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Logged& l : log) out.push_back(l.message);
    return out;
  }
  std::size_t Count(UINT message) const {
    std::size_t n = 0;
    for (const Logged& l : log) n += l.message == message;
    return n;
  }

  std::vector<Logged> log;
  std::optional<LRESULT> hitTest;
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;

private:
  std::set<UINT> watched_;
};

// A mouse event at a point of the window's client area.
inline void SendMouse(HWND hwnd, QEvent::Type type, QPoint local,
                      Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton) {
  QWidget* widget = platform::GetWindowWidget(hwnd);
  QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

} // namespace ui_test
