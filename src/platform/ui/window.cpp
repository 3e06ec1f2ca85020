/*
 * Implements window handles with their messages, styles, geometry and lifetime on top of QWidget.
 * CreateWindowFor makes a WindowRecord and a widget and ties them to a handler; SendMessage offers
 * a message to that handler first and falls back to DefWindowProc. A handler may destroy windows
 * while it runs, so code that goes on after a send looks the record up again, and destroyed
 * records wait in a graveyard until the outermost message or destruction ends. Visibility,
 * enabling and the minimised or maximised state live in the widget and are read back from it, not
 * from the record's style.
 */
#include "platform/ui/window.h"

#include "platform/base/integration.h"
#include "platform/base/qt_text.h"
#include "platform/base/secure_wipe.h"
#include "platform/gdi/qt_region.h"
#include "platform/ui/cursor.h"
#include "platform/ui/icon_p.h"
#include "platform/ui/scroll_bar_p.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/window_input_p.h"
#include "platform/ui/window_table_p.h"
#include "platform/ui/window_widget_p.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

// Called with the new handle before WM_CREATE and with null before OnFinalMessage, so a handler
// can use hwnd_ in its first message and its destructor finds none after the last.
void AttachHandle(WindowImpl& handler, HWND hwnd) {
  handler.hwnd_ = hwnd;
}

namespace {

// Records of destroyed windows live on until no message of theirs is being handled.
struct Graveyard {
  // Counts the SendMessage and DestroyWindow calls now running; nested calls raise it further.
  int depth = 0;
  std::vector<std::unique_ptr<WindowRecord>> records;
};

Graveyard& Dead() {
  static Graveyard graveyard;
  return graveyard;
}

// Runs after each decrease of depth. While depth is above zero, a caller further up, such as
// DefWindowProc, may still hold a pointer to one of the records.
void Bury() {
  Graveyard& dead = Dead();
  if (dead.depth == 0) dead.records.clear();
}

bool IsTopLevel(const WindowRecord& record) {
  return !(record.style & WS_CHILD);
}

bool HasCaption(DWORD style) {
  // WS_CAPTION is made of two bits, so a plain non-zero test would also take a window that has
  // just a border.
  return (style & WS_CAPTION) == WS_CAPTION;
}

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle) {
  Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
  if (HasCaption(style)) {
    // CustomizeWindowHint turns off Qt's default title bar buttons, so that just those added below
    // appear.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // The boxes come with the system menu only.
    if (style & WS_SYSMENU) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
      if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    }
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// The frame the window has, or the one windows of its kind got, until it knows its own.
FrameExtents FrameOf(const WindowRecord& record) {
  FrameExtents frame = GetFrameExtents(record.handle);
  if (frame.left || frame.top || frame.right || frame.bottom) return frame;
  // Adjusting an empty rectangle leaves the frame itself: if it grew to {-8, -31, 8, 8}, the
  // extents would be 8, 31, 8 and 8.
  RECT probe{0, 0, 0, 0};
  AdjustWindowRectEx(&probe, record.style, FALSE, record.exStyle);
  return FrameExtents{-probe.left, -probe.top, probe.right, probe.bottom};
}

// Places the widget: for a top-level window (x, y) is the outer top-left corner and (cx, cy) the
// outer size; for a child both are in its parent's client area.
void Place(WindowRecord& record, int x, int y, int cx, int cy, bool move, bool size) {
  QWidget* widget = record.widget;
  if (!widget) return;
  const FrameExtents frame = IsTopLevel(record) ? FrameOf(record) : FrameExtents{};
  if (size) {
    // Sizes come from callers and stored projects: kept in range, computed in 64 bits.
    const auto inner1 = [](int outer, int a, int b) {
      // With a frame of 8 on both sides, an outer 300 gives 284, and an outer 10 gives 0 rather
      // than -6.
      return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{outer} - a - b, 0,
                                                       QWIDGETSIZE_MAX));
    };
    const QSize inner(inner1(cx, frame.left, frame.right), inner1(cy, frame.top, frame.bottom));
    if (IsTopLevel(record) && !(record.style & WS_THICKFRAME)) {
      widget->setFixedSize(inner);
    } else {
      // A fixed size sets both the minimum and the maximum. They are lifted before the resize, or
      // a window that has gained WS_THICKFRAME would keep its old size.
      widget->setMinimumSize(0, 0);
      widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      widget->resize(inner);
    }
  }
  // QWidget::move counts a top-level window's frame in, so the outer corner needs no correction
  // here.
  if (move) widget->move(x, y);
  ReportGeometry(record.handle);
}

// Creates the layer's widget of a new window.
// An owned top-level window is no child of its owner's widget (which would disable it with the
// owner); it only stays above the owner.
WindowWidget* MakeWidget(WindowRecord& record, WindowRecord* parent) {
  QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
  if (!IsTopLevel(record)) return new WindowWidget(record.handle, parentWidget, Qt::Widget);
  auto* widget =
      new WindowWidget(record.handle, nullptr, TopLevelFlags(record.style, record.exStyle));
  StayAboveOwner(*widget, parentWidget);
  return widget;
}

void DestroyTree(HWND hwnd);

void SendDestroy(HWND hwnd) {
  // Owned windows go first, as the owner's own children go after its WM_DESTROY.
  if (WindowRecord* record = LookupWindow(hwnd)) {
    // DestroyTree takes each window out of its owner's or parent's list, so both loops run over
    // copies.
    const std::vector<HWND> owned = record->owned;
    for (HWND window : owned) DestroyTree(window);
  }
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return;
  const std::vector<HWND> children = record->children;
  for (HWND child : children) DestroyTree(child);
}

// Takes down one window with everything below it, and must run with depth raised, as DestroyWindow
// does. Handlers called on the way may destroy the same window, hence the lookup after each send:
// a missing record means that the nested call has finished the job.
void DestroyTree(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return;
  CancelDrag(hwnd);
  InputState& input = Input();
  if (input.capture == hwnd) ReleaseCapture();
  SendDestroy(hwnd);
  record = LookupWindow(hwnd);
  if (!record) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  record = LookupWindow(hwnd);
  if (!record) return;
  for (auto& [id, timer] : record->timers) {
    timer->stop();
    // A timer's own tick may be what destroys the window, so the timer is left to the event loop.
    timer.release()->deleteLater();
  }
  record->timers.clear();
  if (WindowRecord* parent = LookupWindow(record->parent)) {
    for (auto* list : {&parent->children, &parent->owned})
      list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
  }
  if (input.cursorWindow == hwnd) input.cursorWindow = nullptr;
  if (QWidget* widget = record->widget) {
    // deleteLater keeps the widget alive until a later turn of the loop, so it is unmapped and
    // hidden now to stop standing for the window.
    UnmapWidget(widget);
    widget->hide();
    widget->deleteLater();
  }
  // Read before the record moves to the graveyard. OnFinalMessage comes last, since it may delete
  // the handler, and the handler is detached first so that its destructor does not destroy the
  // window again.
  WindowImpl* handler = record->handler;
  Dead().records.push_back(RemoveWindow(hwnd));
  if (handler) {
    AttachHandle(*handler, nullptr);
    handler->OnFinalMessage(hwnd);
  }
}

} // namespace

void StayAboveOwner(QWidget& widget, QWidget* owner) {
  if (!owner) return;
  // winId() forces the native windows into being; without them windowHandle() may be null and
  // there would be nothing to link.
  owner->window()->winId();
  widget.winId();
  if (QWindow* window = widget.windowHandle())
    window->setTransientParent(owner->window()->windowHandle());
}

// --- Handlers --------------------------------------------------------------------------------

WindowImpl::~WindowImpl() {
  // A handle still set here means that the handler goes before its window. With the record's
  // handler cleared, DestroyTree also skips OnFinalMessage, so an override that deletes the object
  // does not run during its destruction.
  if (hwnd_) {
    if (WindowRecord* record = LookupWindow(hwnd_)) {
      record->handler = nullptr; // no message reaches the half-destroyed handler
      platform::DestroyWindow(hwnd_);
    }
  }
}

LRESULT WindowImpl::DefaultMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The default leaves the handler to its owner. An override may delete it, as DestroyTree does not
// touch the handler afterwards.
void WindowImpl::OnFinalMessage(HWND) {}

HWND WindowImpl::Create(HWND parent, const RECT& rect, std::u16string_view title, DWORD style,
                        DWORD exStyle, UINT_PTR id) {
  return CreateWindowFor(this, parent, rect, title, style, exStyle, id);
}

BOOL WindowImpl::DestroyWindow() {
  return platform::DestroyWindow(hwnd_);
}

// --- Creation and destruction ------------------------------------------------------------------

HWND CreateWindowFor(WindowImpl* handler, HWND parent, const RECT& rect,
                     std::u16string_view title, DWORD style, DWORD exStyle, UINT_PTR id) {
  // Widgets need a QApplication; a plain QCoreApplication will not do.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  WindowRecord* parentRecord = LookupWindow(parent);
  if (parent && !parentRecord) return nullptr;
  if ((style & WS_CHILD) && !parentRecord) return nullptr;
  InstallInputFilter();

  auto owned = std::make_unique<WindowRecord>();
  WindowRecord* record = owned.get();
  record->handler = handler;
  record->parent = parent;
  record->id = id;
  // These four are states read from the widget or the scroll bars; GetWindowLong adds them back.
  record->style = style & ~(WS_VISIBLE | WS_DISABLED | WS_HSCROLL | WS_VSCROLL);
  record->exStyle = exStyle;
  record->title = std::u16string(title);
  const HWND hwnd = AddWindow(std::move(owned));
  if (handler) AttachHandle(*handler, hwnd);
  // A child goes on the list of children, another window with a parent on the list of owned ones.
  // Both are torn down with the parent, at different points of SendDestroy.
  if (parentRecord) ((style & WS_CHILD) ? parentRecord->children : parentRecord->owned).push_back(hwnd);

  WindowWidget* widget = MakeWidget(*record, parentRecord);
  record->widget = widget;
  MapWidget(widget, hwnd);
  if (IsTopLevel(*record)) widget->setWindowTitle(ToQString(title));
  // A default position or size (the framework's default rectangle) starts at the origin with no
  // size; the program places the window later.
  const auto extent = [](LONG from, LONG to) {
    // Left 10 and right 110 give 100; a right edge below the left gives 0. The 64-bit difference
    // cannot overflow, however far apart the edges are.
    const std::int64_t size = std::int64_t{to} - from;
    return from == CW_USEDEFAULT || to == CW_USEDEFAULT || size < 0 || size > QWIDGETSIZE_MAX
               ? 0
               : static_cast<int>(size);
  };
  const int x = rect.left == CW_USEDEFAULT ? 0 : rect.left;
  const int y = rect.top == CW_USEDEFAULT ? 0 : rect.top;
  const int cx = extent(rect.left, rect.right);
  const int cy = extent(rect.top, rect.bottom);
  Place(*record, x, y, cx, cy, true, true);
  if (style & WS_DISABLED) widget->setEnabled(false);
  SyncBackBuffer(*record);

  CREATESTRUCT create;
  create.hwndParent = parent;
  create.x = x;
  create.y = y;
  create.cx = cx;
  create.cy = cy;
  // The handler sees the style as asked for, WS_VISIBLE included, though the window is not shown
  // yet.
  create.style = style;
  create.dwExStyle = exStyle;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    // This also runs OnFinalMessage, so a handler that deletes itself there is already gone when
    // null is returned.
    DestroyWindow(hwnd);
    return nullptr;
  }
  // WM_CREATE may have destroyed the window without answering -1.
  if (!LookupWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  if (!LookupWindow(hwnd)) return FALSE;
  // The raised depth keeps the records of the whole tree until the last window is done; the
  // messages sent in between would otherwise clear them.
  ++Dead().depth;
  DestroyTree(hwnd);
  --Dead().depth;
  Bury();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return LookupWindow(hwnd) ? TRUE : FALSE;
}

// --- Messages --------------------------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return 0;
  Graveyard& dead = Dead();
  // Keeps this record, and those held by callers further up, valid even if the handler destroys
  // the window.
  ++dead.depth;
  LRESULT result = 0;
  WindowImpl* handler = record->handler;
  const bool handled =
      handler && handler->ProcessWindowMessage(hwnd, message, wParam, lParam, result);
  if (!handled) {
    // The handler may have gone with its window meanwhile.
    record = LookupWindow(hwnd);
    result = record && record->handler ? record->handler->DefaultMessage(hwnd, message, wParam,
                                                                         lParam)
                                       : DefWindowProc(hwnd, message, wParam, lParam);
  }
  --dead.depth;
  Bury();
  return result;
}

namespace {

// The text of a hosted widget, through its "text" or "plainText" property.
const char* TextProperty(const QWidget& widget) {
  if (widget.metaObject()->indexOfProperty("text") >= 0) return "text";
  if (widget.metaObject()->indexOfProperty("plainText") >= 0) return "plainText";
  return nullptr;
}

// A hosted widget is asked for its current text, since the user may have changed it after the
// title was stored.
std::u16string TextOf(const WindowRecord& record) {
  if (record.hosted && record.widget) {
    if (const char* property = TextProperty(*record.widget))
      return FromQString(record.widget->property(property).toString());
  }
  return record.title;
}

void SetTextOf(WindowRecord& record, std::u16string_view text) {
  record.title = std::u16string(text);
  if (!record.widget) return;
  if (record.hosted) {
    if (const char* property = TextProperty(*record.widget))
      record.widget->setProperty(property, ToQString(text));
  } else if (IsTopLevel(record)) {
    record.widget->setWindowTitle(ToQString(text));
  }
}

// What a hosted widget of its kind wants of the keyboard in a dialog.
LRESULT HostedDialogCode(const QWidget& widget) {
  // Checked before QAbstractButton, from which QPushButton derives; in the other order the default
  // button would not be told apart.
  if (const auto* button = qobject_cast<const QPushButton*>(&widget))
    return DLGC_BUTTON | (button->isDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  if (qobject_cast<const QAbstractButton*>(&widget)) return DLGC_BUTTON;
  if (qobject_cast<const QLineEdit*>(&widget)) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (qobject_cast<const QAbstractScrollArea*>(&widget))
    return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
  if (qobject_cast<const QLabel*>(&widget)) return DLGC_STATIC;
  return 0;
}

LRESULT SetIcon(WindowRecord& record, WPARAM kind, HICON icon) {
  const std::size_t slot = kind == ICON_BIG ? 1 : 0;
  HICON previous = record.icons[slot];
  record.icons[slot] = icon;
  if (record.widget && IsTopLevel(record)) {
    // The big icon is preferred, and the small one stands in when it is null. The previous icon is
    // handed back, not freed.
    HICON shown = record.icons[1] ? record.icons[1] : record.icons[0];
    record.widget->setWindowIcon(QtIconOf(shown));
  }
  return reinterpret_cast<LRESULT>(previous);
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return 0;
  switch (message) {
  case WM_CLOSE:
    DestroyWindow(hwnd);
    return 0;
  case WM_NCHITTEST:
    return HTCLIENT;
  case WM_SETCURSOR:
    // The parent is asked first, and its default asks its own parent in turn, so an ancestor that
    // answers non-zero keeps its cursor; the arrow is set when none does.
    if (record->parent && !IsTopLevel(*record) &&
        SendMessage(record->parent, WM_SETCURSOR, wParam, lParam))
      return TRUE;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
  case WM_NCLBUTTONDOWN:
    // The drag state is complete before WM_ENTERSIZEMOVE goes out, and record is not used after
    // it, as the handler may destroy the window.
    if (wParam == HTCAPTION && record->widget && !record->hosted) {
      record->dragging = true;
      record->dragPress = QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      record->dragOrigin = record->widget->pos();
      SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    }
    return 0;
  case WM_MOUSEWHEEL:
  case WM_MOUSEHWHEEL:
    // The wheel climbs from child to parent until a handler takes it or a top-level window drops
    // it.
    if (!IsTopLevel(*record)) return SendMessage(record->parent, message, wParam, lParam);
    return 0;
  case WM_ERASEBKGND:
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return 0;
  }
  case WM_SETTEXT:
    // The text must be zero-terminated; a null pointer sets an empty one.
    SetTextOf(*record, lParam ? std::u16string_view(reinterpret_cast<const char16_t*>(lParam))
                              : std::u16string_view());
    return TRUE;
  case WM_GETTEXTLENGTH: {
    // The copies of a text are wiped: it may be a typed password.
    std::u16string text = TextOf(*record);
    const auto length = static_cast<LRESULT>(text.size());
    SecureWipe(text);
    return length;
  }
  case WM_GETTEXT: {
    if (!lParam || wParam == 0) return 0;
    std::u16string text = TextOf(*record);
    // wParam counts the terminator: for "hello" and a wParam of 4, three characters and a zero are
    // written and 3 is answered. The test for 0 above keeps wParam - 1 from wrapping round.
    const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::memcpy(out, text.data(), count * sizeof(char16_t));
    out[count] = u'\0';
    SecureWipe(text);
    return static_cast<LRESULT>(count);
  }
  case WM_SETICON:
    return SetIcon(*record, wParam, reinterpret_cast<HICON>(lParam));
  case WM_GETDLGCODE:
    return record->hosted && record->widget ? HostedDialogCode(*record->widget) : 0;
  case WM_GETICON:
    return reinterpret_cast<LRESULT>(record->icons[wParam == ICON_BIG ? 1 : 0]);
  default:
    return 0;
  }
}

// --- Show states and input -------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  // isHidden is the widget's own state, so a child can count as shown while its parent is hidden;
  // IsWindowVisible takes the ancestors into account through isVisible.
  const bool wasShown = !widget->isHidden();
  const bool show = command != SW_HIDE;
  if (show != wasShown) {
    // Sent before the change, and just when there is one. The handler may destroy the window,
    // hence the lookup.
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    record = LookupWindow(hwnd);
    if (!record || !record->widget) return wasShown ? TRUE : FALSE;
  }
  widget->setAttribute(Qt::WA_ShowWithoutActivating,
                       command == SW_SHOWNOACTIVATE || command == SW_SHOWNA);
  switch (command) {
  case SW_HIDE:
    widget->hide();
    break;
  case SW_SHOWMINIMIZED:
  case SW_MINIMIZE:
    // Child windows are not minimised or maximised here; they are simply shown.
    IsTopLevel(*record) ? widget->showMinimized() : widget->show();
    break;
  case SW_SHOWMAXIMIZED:
    IsTopLevel(*record) ? widget->showMaximized() : widget->show();
    break;
  case SW_SHOWNORMAL:
  case SW_RESTORE:
    IsTopLevel(*record) ? widget->showNormal() : widget->show();
    break;
  default:
    widget->show();
    break;
  }
  if (show && !wasShown) InvalidateRect(hwnd, nullptr, TRUE);
  return wasShown ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  return record && record->widget && record->widget->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  return record && record->widget && record->widget->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  return record && record->widget && record->widget->isMaximized() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  const bool wasDisabled = widget->testAttribute(Qt::WA_Disabled);
  // Asking for the state the window already has sends no WM_ENABLE: for an enabled window and TRUE
  // both sides are false. The answer tells whether the window was disabled before, not whether the
  // call worked.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  widget->setEnabled(enable != FALSE);
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  return record && record->widget && !record->widget->testAttribute(Qt::WA_Disabled) ? TRUE
                                                                                    : FALSE;
}

// --- Position and size -----------------------------------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  // Of the z-order requests, the two topmost ones are handled and other insertAfter values have no
  // effect. SetWindowLong runs just on a real change, since it may rebuild the native window.
  if (!(flags & SWP_NOZORDER) && IsTopLevel(*record) &&
      (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
    const DWORD ex = insertAfter == HWND_TOPMOST ? (record->exStyle | WS_EX_TOPMOST)
                                                 : (record->exStyle & ~WS_EX_TOPMOST);
    if (ex != record->exStyle) SetWindowLong(hwnd, GWL_EXSTYLE, static_cast<LONG>(ex));
  }
  record = LookupWindow(hwnd);
  if (!record) return FALSE;
  Place(*record, x, y, cx, cy, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE));
  // Shown after placing, so that the window appears at its new position.
  if (flags & SWP_SHOWWINDOW)
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  if (!SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
    return FALSE;
  if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

namespace {

// A stand-in handle for the whole screen; it never lies in the table.
const HWND kDesktop = reinterpret_cast<HWND>(std::uintptr_t{0x3FFFFFF0});

RECT ScreenRect() {
  const SIZE size = GetIntegration().GetScreenSize();
  return RECT{0, 0, size.cx, size.cy};
}

} // namespace

HWND GetDesktopWindow() {
  return kDesktop;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  if (hwnd == kDesktop) {
    *rect = ScreenRect();
    return TRUE;
  }
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  QRect outer;
  if (IsTopLevel(*record)) {
    // The widget covers the area inside the frame, so the frame is added: a 284 by 161 widget at
    // (108, 131) with a frame of 8, 31, 8 and 8 gives {100, 100, 400, 300}.
    const FrameExtents frame = FrameOf(*record);
    const QPoint client = record->widget->mapToGlobal(QPoint(0, 0));
    outer = QRect(client.x() - frame.left, client.y() - frame.top,
                  record->widget->width() + frame.left + frame.right,
                  record->widget->height() + frame.top + frame.bottom);
  } else {
    outer = QRect(record->widget->mapToGlobal(QPoint(0, 0)), record->widget->size());
  }
  *rect = RECT{outer.x(), outer.y(), outer.x() + outer.width(), outer.y() + outer.height()};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  if (hwnd == kDesktop) {
    *rect = ScreenRect();
    return TRUE;
  }
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  const QRect area = ClientArea(*record);
  *rect = RECT{0, 0, area.width(), area.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!point) return FALSE;
  // The desktop's client coordinates are the screen's, so the point stays as it is.
  if (hwnd == kDesktop) return TRUE;
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  const QPoint p = record->widget->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!point) return FALSE;
  if (hwnd == kDesktop) return TRUE;
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return FALSE;
  const QPoint p = record->widget->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

// --- Relations -------------------------------------------------------------------------------

HWND GetParent(HWND hwnd) {
  WindowRecord* record = LookupWindow(hwnd);
  // For a top-level window this is its owner. A parent that is gone answers null.
  return record && LookupWindow(record->parent) ? record->parent : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!LookupWindow(parent)) return FALSE;
  // Climbs through child windows and stops at the first top-level one, so an owner does not count
  // as a parent, and a window is not its own child.
  for (WindowRecord* record = LookupWindow(hwnd); record && !IsTopLevel(*record);
       record = LookupWindow(record->parent)) {
    if (record->parent == parent) return TRUE;
  }
  return FALSE;
}

HWND WindowFromPoint(POINT point) {
  return WindowOfWidget(QApplication::widgetAt(QPoint(point.x, point.y)));
}

HWND GetDlgItem(HWND parent, int id) {
  WindowRecord* record = LookupWindow(parent);
  if (!record) return nullptr;
  for (HWND child : record->children) {
    const WindowRecord* c = LookupWindow(child);
    // Looks at direct children, oldest first; with duplicate ids the first created wins.
    if (c && c->id == static_cast<UINT_PTR>(id)) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  const WindowRecord* record = LookupWindow(hwnd);
  return record ? static_cast<int>(record->id) : 0;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return nullptr;
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.front();
  WindowRecord* parent = LookupWindow(record->parent);
  // Top-level windows have no siblings here, even under a common owner.
  if (!parent || IsTopLevel(*record)) return nullptr;
  const auto& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  if (at == siblings.end()) return nullptr;
  if (relation == GW_HWNDNEXT) return at + 1 == siblings.end() ? nullptr : *(at + 1);
  if (relation == GW_HWNDPREV) return at == siblings.begin() ? nullptr : *(at - 1);
  return nullptr;
}

// --- Styles and text -------------------------------------------------------------------------

LONG GetWindowLong(HWND hwnd, int index) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return 0;
  if (index == GWL_EXSTYLE) return static_cast<LONG>(record->exStyle);
  if (index != GWL_STYLE) return 0;
  // The stored bits lack the live states, which are added from the widget and the scroll bars
  // below.
  DWORD style = record->style;
  if (record->widget) {
    if (!record->widget->isHidden()) style |= WS_VISIBLE;
    if (record->widget->testAttribute(Qt::WA_Disabled)) style |= WS_DISABLED;
    if (record->widget->isMinimized()) style |= WS_MINIMIZE;
    if (record->widget->isMaximized()) style |= WS_MAXIMIZE;
  }
  if (record->scrollBars) {
    if (record->scrollBars->horizontal.shown) style |= WS_HSCROLL;
    if (record->scrollBars->vertical.shown) style |= WS_VSCROLL;
  }
  return static_cast<LONG>(style);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || (index != GWL_STYLE && index != GWL_EXSTYLE)) return 0;
  const LONG previous = GetWindowLong(hwnd, index);
  // The states the layer keeps itself stay as they are.
  constexpr DWORD kStates = WS_VISIBLE | WS_DISABLED | WS_HSCROLL | WS_VSCROLL | WS_MINIMIZE |
                            WS_MAXIMIZE | WS_CHILD;
  if (index == GWL_STYLE)
    record->style = (static_cast<DWORD>(value) & ~kStates) | (record->style & WS_CHILD);
  else
    record->exStyle = static_cast<DWORD>(value);
  QWidget* widget = record->widget;
  if (widget && IsTopLevel(*record) && !record->hosted) {
    const Qt::WindowFlags flags = TopLevelFlags(record->style, record->exStyle);
    if (flags != widget->windowFlags()) {
      const bool shown = !widget->isHidden();
      // setWindowFlags hides the widget and may replace its native window, so the link to the
      // owner and the shown state are restored after it.
      widget->setWindowFlags(flags);
      if (WindowRecord* owner = LookupWindow(record->parent)) StayAboveOwner(*widget, owner->widget);
      if (shown) widget->show();
    }
    if (!(record->style & WS_THICKFRAME)) {
      // Locks the present size, as Place does for a window without WS_THICKFRAME; the other branch
      // frees it again.
      widget->setFixedSize(widget->size());
    } else {
      widget->setMinimumSize(0, 0);
      widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
  }
  return previous;
}

BOOL SetWindowText(HWND hwnd, std::u16string_view text) {
  if (!LookupWindow(hwnd)) return FALSE;
  // WM_SETTEXT carries a bare pointer, and a view need not end in a zero. DefWindowProc reads up
  // to the first zero, so text after an embedded one is lost.
  const std::u16string terminated(text);
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
  return TRUE;
}

std::u16string GetWindowText(HWND hwnd) {
  if (!LookupWindow(hwnd)) return {};
  const auto length = static_cast<std::size_t>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  // Leaves room for the terminator: a length of 3 gives a buffer of 4, and WM_GETTEXT copies 3.
  // Handlers may answer both messages themselves, so the smaller count is taken at the end.
  std::u16string text(length + 1, u'\0');
  const auto copied = static_cast<std::size_t>(
      SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

// --- Shape and opacity -----------------------------------------------------------------------

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget) return 0;
  if (!region) {
    record->widget->clearMask();
    return 1;
  }
  QRegion shape = ToQRegion(region);
  // The call takes the region over, so the caller must not use or delete it after success. The
  // answer 0 above leaves it with the caller.
  DeleteObject(region);
  if (IsTopLevel(*record) && !record->hosted) {
    const FrameExtents frame = FrameOf(*record);
    // The region counts from the window's outer corner and the mask from the widget's: with a
    // frame of 8 at the left and 31 above, (8, 31) becomes (0, 0).
    shape.translate(-frame.left, -frame.top);
  }
  record->widget->setMask(shape);
  if (redraw) record->widget->update();
  return 1;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF, BYTE alpha, DWORD flags) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !record->widget || !IsTopLevel(*record) || !(record->exStyle & WS_EX_LAYERED))
    return FALSE;
  // A colour key is refused outright, and an alpha given with it is not applied either.
  if (flags & LWA_COLORKEY) return FALSE;
  // Maps 0 to 255 onto 0.0 to 1.0, so 51 gives 0.2.
  if (flags & LWA_ALPHA) record->widget->setWindowOpacity(alpha / 255.0);
  return TRUE;
}

// --- System metrics --------------------------------------------------------------------------

int GetSystemMetrics(int index) {
  switch (index) {
  case SM_CXSCREEN:
    return GetIntegration().GetScreenSize().cx;
  case SM_CYSCREEN:
    return GetIntegration().GetScreenSize().cy;
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
    // The width comes from the current style, which needs a QApplication; without one the answer
    // is 0.
    return qobject_cast<QApplication*>(QCoreApplication::instance())
               ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)
               : 0;
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK:
    return 4;
  default:
    return 0;
  }
}

} // namespace platform
