#pragma once
// Qt input turned into window messages. Inside the ui room only.

#include "platform/ui/messages.h"

class QMouseEvent;
class QWheelEvent;
class QKeyEvent;
class QWidget;

namespace platform {

// A mouse event of a window's widget: WM_NCHITTEST, WM_SETCURSOR and the client or non-client
// message of the kind (WM_MOUSEMOVE, WM_LBUTTONDOWN, ... given as the client message), or,
// while a caption drag runs, the move of the window. The capture redirects it.
void MouseInput(HWND hwnd, const QMouseEvent& event, UINT clientMessage);
// A mouse event of a hosted widget: the client message, relayed to the window's handler. True
// when the handler took it (the widget then does not see it).
bool HostedMouseInput(HWND hwnd, const QMouseEvent& event, UINT clientMessage);
// Whole notches of the wheel: WM_MOUSEWHEEL or WM_MOUSEHWHEEL; the rest waits for the next turn.
void WheelInput(HWND hwnd, const QWheelEvent& event);
// WM_MOUSELEAVE when the window asked for it.
void LeaveInput(HWND hwnd);
// A key event of a widget of the window: the message filters see WM_KEYDOWN (WM_SYSKEYDOWN with
// Alt), WM_KEYUP or WM_CHAR first; what they leave goes to the window. True when the event was
// used up (a filter took it, or the window is the layer's own).
bool KeyInput(HWND hwnd, const QKeyEvent& event, bool press, bool hosted);
// The Windows virtual key of a Qt key; 0 for one without.
int VirtualKeyOfQtKey(int key);
// The MK_ flags of the buttons and keys held now.
WPARAM MouseKeyFlags();
// Installs the application's filter that hands the input of hosted widgets and every key to the
// layer (once).
void InstallInputFilter();
// Ends a caption drag of the window when one runs (the window goes away).
void CancelDrag(HWND hwnd);

} // namespace platform
