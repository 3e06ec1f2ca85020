/*
 * Turns Qt mouse, wheel, key and focus events into Windows-style messages for the window handles
 * the widgets belong to. Mouse, wheel and key input first update the shared InputState, which
 * MouseKeyFlags, GetKeyState and the focus and capture functions read, and only then send messages
 * built from it. Own windows get theirs through DeliverMessage or SendMessage; hosted widgets are
 * offered theirs through the message filters and their handler alone, and the bool result tells Qt
 * whether the event is used up. A handler may destroy windows or change focus and capture during a
 * send, so handles are looked up again afterwards instead of trusting an earlier WindowRecord
 * pointer.
 */
#include "platform/ui/window_input_p.h"

#include "platform/ui/window.h"
#include "platform/ui/window_table_p.h"
#include "platform/ui/window_widget_p.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// Must run before MouseKeyFlags in each input path, as the flags come from this stored state and
// not from the event. On a release Qt has already taken the released button out of buttons(), so
// WM_LBUTTONUP carries no MK_LBUTTON.
void NoteInput(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  InputState& input = Input();
  input.buttons = buttons;
  input.modifiers = modifiers;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, QPoint global) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = MessageTime();
  msg.pt = POINT{global.x(), global.y()};
  return msg;
}

// Each coordinate keeps 16 bits, x in the low word and y in the high word: (10, 20) gives 20 *
// 65536 + 10 = 1310730. A negative coordinate survives only when the reader sign-extends its word.
LPARAM Pack(QPoint point) {
  return MAKELPARAM(point.x(), point.y());
}

// The window's handler alone (no default processing): whether it handled the message.
bool RelayToHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = LookupWindow(hwnd);
  // A window without a handler counts as not having handled the message, so the event stays with
  // Qt.
  if (!record || !record->handler) return false;
  LRESULT result = 0;
  return record->handler->ProcessWindowMessage(hwnd, message, wParam, lParam, result);
}

// A move of the window with the mouse after a caption press; the release ends it with exactly
// one WM_LBUTTONUP.
void Drag(WindowRecord& record, QPoint global, UINT message) {
  if (message == WM_MOUSEMOVE) {
    // Works from the fixed origin and press point, not from the previous move, so no rounding or
    // lost event adds up: origin (100, 100), press (300, 120) and mouse at (310, 115) put the
    // window at (110, 95).
    record.widget->move(record.dragOrigin + (global - record.dragPress));
    return;
  }
  if (message != WM_LBUTTONUP) return;
  // Cleared before any message goes out, so input that arrives while a handler runs takes the
  // normal path instead of coming back here.
  record.dragging = false;
  // Copied because the record may be gone once WM_EXITSIZEMOVE has been handled; from there on
  // only the handle is used.
  const HWND hwnd = record.handle;
  SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
  WindowRecord* alive = LookupWindow(hwnd);
  if (!alive || !alive->widget) return;
  const QPoint local = alive->widget->mapFromGlobal(global);
  DeliverMessage(MakeMessage(hwnd, WM_LBUTTONUP, MouseKeyFlags(), Pack(local), global));
}

// Picks the messages that are preceded by WM_SETCURSOR in MouseInput; button releases are left
// out.
bool IsPressOrMove(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
         message == WM_MBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
         message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// The non-client twin of a client mouse message.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

} // namespace

WPARAM MouseKeyFlags() {
  const InputState& input = Input();
  WPARAM flags = 0;
  if (input.buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (input.buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (input.buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (input.modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (input.modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// Routes in this order: a live capture window replaces the receiver, a running drag swallows the
// input, a captured window gets the client message directly, and otherwise WM_NCHITTEST decides
// between the client message, its non-client twin and nothing.
void MouseInput(HWND hwnd, const QMouseEvent& event, UINT clientMessage) {
  NoteInput(event.buttons(), event.modifiers());
  InputState& input = Input();
  const QPoint global = event.globalPosition().toPoint();
  // A capture handle whose window no longer exists is ignored, and the input goes to the widget's
  // own window.
  const HWND target = LookupWindow(input.capture) ? input.capture : hwnd;
  WindowRecord* record = LookupWindow(target);
  if (!record || !record->widget) return;
  if (record->dragging) {
    Drag(*record, global, clientMessage);
    return;
  }
  input.cursorWindow = target;
  // Mapped from the global position because the event's local position belongs to the receiving
  // widget, which need not be the captured target.
  const QPoint local = record->widget->mapFromGlobal(global);
  // Capture skips the hit test and WM_SETCURSOR, so the window keeps getting client messages with
  // the mouse outside it; its coordinates may then be negative or beyond its size.
  if (input.capture == target) {
    DeliverMessage(MakeMessage(target, clientMessage, MouseKeyFlags(), Pack(local), global));
    return;
  }
  const LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, Pack(global));
  // The hit-test handler may have destroyed the window.
  if (!IsWindow(target)) return;
  if (IsPressOrMove(clientMessage)) {
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                MAKELPARAM(static_cast<int>(hit), static_cast<int>(clientMessage)));
    if (!IsWindow(target)) return;
  }
  if (hit == HTCLIENT) {
    DeliverMessage(MakeMessage(target, clientMessage, MouseKeyFlags(), Pack(local), global));
  } else if (hit != HTNOWHERE && hit != HTTRANSPARENT && hit != HTERROR) {
    // Subtracting the offset turns WM_LBUTTONDOWN (0x201) into WM_NCLBUTTONDOWN (0xA1). Non-client
    // messages carry the hit code in wParam and screen coordinates in lParam, where client
    // messages carry key flags and client coordinates.
    DeliverMessage(MakeMessage(target, clientMessage - kNonClientOffset,
                               static_cast<WPARAM>(hit), Pack(global), global));
  }
}

// Unlike MouseInput it does no hit test and does not redirect to the capture window, as Qt still
// runs the widget itself. True means a filter or the handler took the message and Qt must not
// process the event.
bool HostedMouseInput(HWND hwnd, const QMouseEvent& event, UINT clientMessage) {
  NoteInput(event.buttons(), event.modifiers());
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return false;
  Input().cursorWindow = hwnd;
  const QPoint global = event.globalPosition().toPoint();
  MSG msg = MakeMessage(hwnd, clientMessage, MouseKeyFlags(),
                        Pack(record->widget->mapFromGlobal(global)), global);
  if (RunMessageFilters(msg)) return true;
  return RelayToHandler(hwnd, msg.message, msg.wParam, msg.lParam);
}

namespace {

// Whole notches of the accumulated delta; the rest stays for the next turn. A turn the other way
// drops what was left.
int TakeNotches(int& rest, int delta) {
  // With WHEEL_DELTA 120, two turns of 90 give 0 notches with 90 left, then 1 notch with 60 left.
  // A following -30 drops the 60 and leaves -30, so a reversal needs no extra travel to undo the
  // remainder.
  if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
  rest += delta;
  // Division truncates toward zero, so both directions behave alike: -150 gives -1 notch and
  // leaves -30.
  const int notches = rest / WHEEL_DELTA;
  rest -= notches * WHEEL_DELTA;
  return notches;
}

} // namespace

void WheelInput(HWND hwnd, const QWheelEvent& event) {
  NoteInput(event.buttons(), event.modifiers());
  const HWND target = LookupWindow(Input().capture) ? Input().capture : hwnd;
  WindowRecord* record = LookupWindow(target);
  if (!record) return;
  const QPoint global = event.globalPosition().toPoint();
  const QPoint angle = event.angleDelta();
  // The remainders live in the target's record, one per axis, so fine-grained touchpad steps add
  // up per window. Both are taken before the first delivery, after which the record may no longer
  // exist.
  const int vertical = TakeNotches(record->wheel, angle.y());
  // Qt counts a turn to the left as positive; the horizontal wheel message counts right.
  const int horizontal = TakeNotches(record->hwheel, -angle.x());
  const auto flags = static_cast<int>(MouseKeyFlags());
  // Several notches travel in one message: two give a delta of 240 in the high word. Wheel
  // messages carry screen coordinates, not client ones.
  if (vertical)
    DeliverMessage(MakeMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(flags, vertical * WHEEL_DELTA),
                               Pack(global), global));
  if (horizontal && IsWindow(target))
    DeliverMessage(MakeMessage(target, WM_MOUSEHWHEEL,
                               MAKEWPARAM(flags, horizontal * WHEEL_DELTA), Pack(global), global));
}

// A request from TrackMouseLeave serves one WM_MOUSELEAVE; the flag is cleared before delivery so
// that the handler can ask again. During a drag the request stays pending.
void LeaveInput(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->trackLeave || record->dragging) return;
  record->trackLeave = false;
  DeliverMessage(MakeMessage(hwnd, WM_MOUSELEAVE, 0, 0, QCursor::pos()));
}

// Ends the drag silently: neither WM_EXITSIZEMOVE nor a button release is sent.
void CancelDrag(HWND hwnd) {
  if (WindowRecord* record = LookupWindow(hwnd)) record->dragging = false;
}

// --- Keys ------------------------------------------------------------------------------------

int VirtualKeyOfQtKey(int key) {
  // Virtual-key codes of digits and letters equal their ASCII codes, so Key_7 gives '7' (0x37).
  // The function keys form a run in both numberings, so Key_F5 gives VK_F1 + 4.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  // Several Qt keys may share one code: Qt reports Shift+Tab as Key_Backtab, and the keypad's
  // Enter separately from Return.
  static constexpr std::array<std::pair<int, int>, 27> kKeys{{
      {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},
      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},
      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
      {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},       {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Comma, 0xBC},         {Qt::Key_Minus, 0xBD},
      {Qt::Key_Period, 0xBE},        {Qt::Key_Slash, 0xBF},         {Qt::Key_Semicolon, 0xBA},
  }};
  for (const auto& [qt, vk] : kKeys)
    if (qt == key) return vk;
  return 0;
}

// Sends the key message and, on a press, one character message per UTF-16 unit of the text. The
// result is true for own windows in any case; for hosted ones only when something was taken, so
// that Qt handles the rest.
bool KeyInput(HWND hwnd, const QKeyEvent& event, bool press, bool hosted) {
  InputState& input = Input();
  input.modifiers = event.modifiers();
  const int vk = VirtualKeyOfQtKey(event.key());
  auto& down = input.keysDown;
  // Removing before adding keeps each key in the list once, however many auto-repeat presses
  // arrive.
  down.erase(std::remove(down.begin(), down.end(), vk), down.end());
  if (press && vk) down.push_back(vk);

  const bool alt = event.modifiers() & Qt::AltModifier;
  // Builds the Windows key lParam: repeat count 1, scan code in bits 16 to 23, bit 29 for Alt, bit
  // 30 for a key that was already down, bit 31 for a release. A first press thus has bits 30 and
  // 31 clear, a repeat only bit 30 set, a release both.
  LPARAM flags = 1 | static_cast<LPARAM>((event.nativeScanCode() & 0xFF) << 16);
  if (alt) flags |= LPARAM{1} << 29;
  if (!press || event.isAutoRepeat()) flags |= LPARAM{1} << 30;
  if (!press) flags |= LPARAM{1} << 31;
  const QPoint cursor = QCursor::pos();
  bool taken = false;
  const auto deliver = [&](UINT message, WPARAM wParam) {
    MSG msg = MakeMessage(hwnd, message, wParam, flags, cursor);
    if (RunMessageFilters(msg)) return true;
    // A window destroyed by a filter counts as having taken the message, which stops further work
    // on its handle.
    if (!IsWindow(hwnd)) return true;
    if (hosted) return RelayToHandler(hwnd, message, wParam, flags);
    SendMessage(hwnd, message, wParam, flags);
    return true;
  };
  if (vk) {
    const UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    if (deliver(message, static_cast<WPARAM>(vk))) {
      taken = true;
      // A key that a filter or the window took gives no characters.
      if (hosted || !IsWindow(hwnd)) return true;
    }
  }
  if (press && IsWindow(hwnd)) {
    // A character outside the basic plane arrives as two messages, one per surrogate.
    for (const QChar c : event.text()) {
      if (deliver(alt ? WM_SYSCHAR : WM_CHAR, c.unicode())) taken = true;
      if (!IsWindow(hwnd)) break;
    }
  }
  return taken || !hosted;
}

// --- Focus, capture, tracking ----------------------------------------------------------------

HWND SetFocus(HWND hwnd) {
  InputState& input = Input();
  const HWND previous = LookupWindow(input.focus) ? input.focus : nullptr;
  WindowRecord* record = LookupWindow(hwnd);
  if (hwnd && !record) return nullptr;
  if (hwnd == previous) return previous;
  // Stored before any message, so GetFocus in the WM_KILLFOCUS handler already names the new
  // window, and the FocusIn that setFocus causes finds nothing left to do in InputFilter.
  input.focus = hwnd;
  if (previous) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  record = LookupWindow(hwnd);
  // The WM_KILLFOCUS handler may have destroyed the window or moved the focus elsewhere;
  // WM_SETFOCUS is then not sent.
  if (record && input.focus == hwnd) {
    if (record->widget && !record->widget->hasFocus()) record->widget->setFocus(Qt::OtherFocusReason);
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND GetFocus() {
  const HWND focus = Input().focus;
  return LookupWindow(focus) ? focus : nullptr;
}

HWND SetCapture(HWND hwnd) {
  InputState& input = Input();
  const HWND previous = LookupWindow(input.capture) ? input.capture : nullptr;
  WindowRecord* record = LookupWindow(hwnd);
  // An unknown handle leaves the present capture in place; only ReleaseCapture ends it without a
  // successor.
  if (!record) return previous;
  input.capture = hwnd;
  // The layer sends the captured window its mouse input itself; the grab asks the display to
  // send it the mouse outside its widgets too (a display without grabs has no outside).
  if (record->widget && record->widget->isVisible() &&
      QGuiApplication::platformName() != QStringLiteral("offscreen"))
    record->widget->grabMouse();
  if (previous && previous != hwnd)
    SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  InputState& input = Input();
  const HWND previous = input.capture;
  // Cleared before WM_CAPTURECHANGED, so the handler already sees the capture as gone.
  input.capture = nullptr;
  if (WindowRecord* record = LookupWindow(previous)) {
    // The grab is given back only if this widget still holds it, since another widget may have
    // taken it meanwhile.
    if (record->widget && QWidget::mouseGrabber() == record->widget) record->widget->releaseMouse();
    SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  const HWND capture = Input().capture;
  return LookupWindow(capture) ? capture : nullptr;
}

BOOL TrackMouseLeave(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return FALSE;
  record->trackLeave = true;
  return TRUE;
}

// Answers from the last input noted here, not from the device. A held key gives -32768, only the
// high bit, so a test for a negative value works; the low toggle bit is never set.
short GetKeyState(int virtualKey) {
  const InputState& input = Input();
  bool down = false;
  switch (virtualKey) {
  case VK_LBUTTON:
    down = input.buttons & Qt::LeftButton;
    break;
  case VK_RBUTTON:
    down = input.buttons & Qt::RightButton;
    break;
  case VK_MBUTTON:
    down = input.buttons & Qt::MiddleButton;
    break;
  case VK_SHIFT:
    down = input.modifiers & Qt::ShiftModifier;
    break;
  case VK_CONTROL:
    down = input.modifiers & Qt::ControlModifier;
    break;
  case VK_MENU:
    down = input.modifiers & Qt::AltModifier;
    break;
  default:
    down = std::find(input.keysDown.begin(), input.keysDown.end(), virtualKey) !=
           input.keysDown.end();
    break;
  }
  return down ? static_cast<short>(-32768) : 0;
}

// --- The application's input filter ----------------------------------------------------------

namespace {

// 0 marks an event without a message here; InputFilter then leaves it to Qt.
UINT HostedMouseMessage(const QMouseEvent& event) {
  switch (event.type()) {
  case QEvent::MouseMove:
    return WM_MOUSEMOVE;
  case QEvent::MouseButtonPress:
    return event.button() == Qt::LeftButton ? WM_LBUTTONDOWN
           : event.button() == Qt::RightButton ? WM_RBUTTONDOWN
                                                : 0;
  case QEvent::MouseButtonRelease:
    return event.button() == Qt::LeftButton ? WM_LBUTTONUP
           : event.button() == Qt::RightButton ? WM_RBUTTONUP
                                                : 0;
  case QEvent::MouseButtonDblClick:
    return event.button() == Qt::LeftButton ? WM_LBUTTONDBLCLK : 0;
  default:
    return 0;
  }
}

// Hands every key and the mouse input of hosted widgets to the layer. An event that Qt passes on
// to the parents of the widget it went to is taken once, where it first arrived.
class InputFilter : public QObject {
public:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    const bool focus = type == QEvent::FocusIn;
    // An application-wide filter also sees events for windows and other objects, which must not be
    // cast to QWidget.
    if ((!key && !mouse && !focus) || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    const HWND hwnd = WindowOfWidget(widget);
    WindowRecord* record = LookupWindow(hwnd);
    if (!record) return false;
    if (focus) {
      // Focus that Qt gave to a hosted widget is copied into the layer's state; the comparison
      // stops SetFocus from being entered again for the same window. Qt still gets the event.
      if (record->hosted && GetFocus() != hwnd) SetFocus(hwnd);
      return false;
    }
    // The ancestor test limits the skip to the way up from the first receiver; an event at the
    // same address for an unrelated widget is still handled.
    if (event == last_ && lastReceiver_ && widget != lastReceiver_ &&
        widget->isAncestorOf(lastReceiver_))
      return false;
    last_ = event;
    lastReceiver_ = widget;
    if (key) {
      // The layer's own widgets take their keys in full; hosted ones see what is left.
      if (!record->hosted && widget != record->widget) return false;
      return KeyInput(hwnd, *static_cast<QKeyEvent*>(event), type == QEvent::KeyPress,
                      record->hosted);
    }
    if (!record->hosted) return false;
    const auto& mouseEvent = *static_cast<QMouseEvent*>(event);
    const UINT message = HostedMouseMessage(mouseEvent);
    return message && HostedMouseInput(hwnd, mouseEvent, message);
  }

private:
  // Only compared by address and never dereferenced, as the event is gone once Qt has finished
  // with it.
  const QEvent* last_ = nullptr;
  QPointer<QWidget> lastReceiver_;
};

} // namespace

void InstallInputFilter() {
  static InputFilter* filter = nullptr;
  // A call before the application object exists does nothing and may be repeated later; once
  // installed, further calls change nothing, so input is not filtered twice.
  if (filter || !QCoreApplication::instance()) return;
  filter = new InputFilter;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace platform
