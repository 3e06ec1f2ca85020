#pragma once
// The widget of a window of the layer: it turns its Qt events into the window's messages.
// Inside the ui room only.

#include "platform/base/window_handle.h"

#include <QWidget>

namespace platform {

class WindowWidget : public QWidget {
public:
  WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);

  HWND Handle() const { return hwnd_; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  HWND hwnd_;
};

} // namespace platform
