#include "platform/ui/window_widget_p.h"

#include "platform/gdi/qt_bitmap.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scroll_bar_p.h"
#include "platform/ui/window.h"
#include "platform/ui/window_input_p.h"
#include "platform/ui/window_pump_p.h"
#include "platform/ui/window_table_p.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace platform {

WindowWidget::WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), hwnd_(hwnd) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The window paints all of itself from its back buffer.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

bool WindowWidget::event(QEvent* event) {
  if (event->type() == QEvent::Expose || event->type() == QEvent::Show) {
    if (WindowRecord* record = LookupWindow(hwnd_)) NoteFrameExtents(*record);
  }
  return QWidget::event(event);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  WindowRecord* record = LookupWindow(hwnd_);
  if (!record) return;
  SyncBackBuffer(*record);
  const QRegion waiting = record->update;
  if (!waiting.isEmpty() && IsHeldBack(hwnd_)) {
    // Another window is being served: the screen keeps what the back buffer has until then.
    NoteHeldBackWindow(hwnd_);
  } else if (!waiting.isEmpty()) {
    record->painting = true;
    SendMessage(hwnd_, WM_PAINT, 0, 0);
    record = LookupWindow(hwnd_);
    if (!record) return;
    record->painting = false;
  }
  const QImage image = WrapDibAsQImage(record->backBuffer);
  if (image.isNull()) return;
  QPainter painter(this);
  painter.setClipRegion(event->region() & QRegion(ClientArea(*record)));
  painter.drawImage(QPoint(0, 0), image);
  // What was painted beyond this event's region reaches the screen on the next turn.
  const QRegion rest = waiting - event->region();
  if (!rest.isEmpty() && !IsHeldBack(hwnd_)) update(rest);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  MouseInput(hwnd_, *event, WM_MOUSEMOVE);
}

namespace {

UINT ButtonMessage(Qt::MouseButton button, UINT left, UINT right, UINT middle) {
  switch (button) {
  case Qt::LeftButton:
    return left;
  case Qt::RightButton:
    return right;
  case Qt::MiddleButton:
    return middle;
  default:
    return 0;
  }
}

} // namespace

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  if (const UINT m = ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN,
                                   WM_MBUTTONDOWN))
    MouseInput(hwnd_, *event, m);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (const UINT m = ButtonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP))
    MouseInput(hwnd_, *event, m);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (const UINT m = ButtonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK,
                                   WM_MBUTTONDBLCLK))
    MouseInput(hwnd_, *event, m);
}

void WindowWidget::wheelEvent(QWheelEvent* event) {
  WheelInput(hwnd_, *event);
}

void WindowWidget::leaveEvent(QEvent*) {
  LeaveInput(hwnd_);
}

void WindowWidget::focusInEvent(QFocusEvent*) {
  if (GetFocus() != hwnd_) SetFocus(hwnd_);
}

void WindowWidget::focusOutEvent(QFocusEvent*) {}

void WindowWidget::resizeEvent(QResizeEvent*) {
  ReportGeometry(hwnd_);
}

void WindowWidget::moveEvent(QMoveEvent*) {
  ReportGeometry(hwnd_);
  if (WindowRecord* record = LookupWindow(hwnd_)) NoteFrameExtents(*record);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // The window goes only when its handler (or default processing) destroys it.
  event->ignore();
  if (IsHeldBack(hwnd_)) {
    PostMessage(hwnd_, WM_CLOSE, 0, 0); // after the window being served
    return;
  }
  SendMessage(hwnd_, WM_CLOSE, 0, 0);
}

void WindowWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // A minimised or maximised window hears of its new state even when its size stays.
    if (WindowRecord* record = LookupWindow(hwnd_)) record->reportedSize = QSize(-1, -1);
    ReportGeometry(hwnd_);
  }
  QWidget::changeEvent(event);
}

bool WindowWidget::focusNextPrevChild(bool) {
  // Tab moves the focus only through the message filters (dialog navigation).
  return false;
}

} // namespace platform
