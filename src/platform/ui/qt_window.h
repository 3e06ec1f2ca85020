#pragma once
// The QWidget behind a window, for platform code that hands windows to Qt (and for tests that
// drive windows with Qt events).

#include "platform/base/window_handle.h"

class QWidget;

namespace platform {

// The window's widget; null for a dead window.
QWidget* GetWindowWidget(HWND hwnd);
// The window of a widget or of its nearest ancestor that is one; null for none.
HWND GetWidgetWindow(const QWidget* widget);

} // namespace platform
