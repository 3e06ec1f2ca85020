/*
 * Builds a modal dialog from a template, runs it and gives it its keyboard. DoModal scales dialog
 * units by the font, hosts a Qt widget for each control, lets WM_INITDIALOG run while the window
 * is hidden, then enters a message loop whose filter hands messages to IsDialogMessage. Button
 * clicks, Enter, Escape and WM_CLOSE all become WM_COMMAND messages to the dialog, and none of
 * them closes it: the loop runs on until EndDialog stores the result and stops it.
 */
#include "platform/ui/dialog.h"

#include "platform/base/qt_text.h"
#include "platform/ui/hosted_widget.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/qt_window.h"
#include "platform/ui/work_area.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace platform {

namespace {

// The dialog base units of a font: the average width of the letters and the height.
QSize BaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The 52 letters are averaged with rounding to the nearest pixel: a total advance of 312 gives
  // (12 + 1) / 2 = 6, and 338 gives (13 + 1) / 2 = 7.
  return QSize((letters / 26 + 1) / 2, metrics.height());
}

QFont DialogFont(const DialogTemplate& dialog) {
  QFont font(ToQString(dialog.face));
  // Points become pixels at 96 dots per inch, rounded down: 8 points give 768 / 72 = 10 pixels.
  font.setPixelSize(dialog.pointSize * 96 / 72);
  return font;
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Position and size are scaled separately, so controls of equal size stay equal wherever they
// stand. With a base width of 6, x = 7 and cx = 50 give left 10 and right 10 + 75 = 85.
RECT Map(const QSize& units, int x, int y, int cx, int cy) {
  const int left = x * units.width() / 4;
  const int top = y * units.height() / 8;
  return RECT{left, top, left + cx * units.width() / 4, top + cy * units.height() / 8};
}

// The control's widget; a button sends its command to the dialog.
QWidget* MakeControl(const DialogControl& control, HWND dialog) {
  const QString text = ToQString(control.text);
  switch (control.kind) {
  case DialogControlKind::Label:
  case DialogControlKind::CentredLabel: {
    auto* label = new QLabel(text);
    if (control.kind == DialogControlKind::CentredLabel) label->setAlignment(Qt::AlignHCenter);
    return label;
  }
  case DialogControlKind::Edit:
  case DialogControlKind::PasswordEdit: {
    auto* edit = new QLineEdit(text);
    if (control.kind == DialogControlKind::PasswordEdit) edit->setEchoMode(QLineEdit::Password);
    return edit;
  }
  case DialogControlKind::Button:
  case DialogControlKind::DefaultButton: {
    auto* button = new QPushButton(text);
    button->setDefault(control.kind == DialogControlKind::DefaultButton);
    button->setAutoDefault(false);
    // The id is copied because the click handler can run long after this reference to the control
    // has gone.
    const int id = control.id;
    QObject::connect(button, &QPushButton::clicked, [dialog, id, button] {
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetWidgetWindow(button)));
    });
    return button;
  }
  }
  return nullptr;
}

// Shown (even while the dialog is not yet) and enabled.
bool CanTakeFocus(HWND hwnd) {
  const LONG style = GetWindowLong(hwnd, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The next (or previous) control after from that passes the test, wrapping around; from itself
// when there is none.
template <class Test> HWND NextControl(HWND dialog, HWND from, bool forward, Test test) {
  std::vector<HWND> controls;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
  if (controls.empty()) return nullptr;
  const auto at = std::find(controls.begin(), controls.end(), from);
  const std::size_t count = controls.size();
  // When from is not among the controls, the index starts one step before the wanted end, so the
  // first step lands on the first control going forward or on the last going back.
  std::size_t index = at == controls.end() ? (forward ? count - 1 : 0)
                                           : static_cast<std::size_t>(at - controls.begin());
  // Taking count steps visits from itself last: with three controls and from at index 2, forward
  // tries 0, 1 and 2.
  for (std::size_t step = 0; step < count; ++step) {
    index = forward ? (index + 1) % count : (index + count - 1) % count;
    if (test(controls[index])) return controls[index];
  }
  return from;
}

bool IsTabStop(HWND hwnd) {
  return CanTakeFocus(hwnd) && (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP);
}

// The controls of from's group: from the control with WS_GROUP at or before it to the next one.
HWND NextInGroup(HWND dialog, HWND from, bool forward) {
  std::vector<HWND> group;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // A WS_GROUP control starts a new group. If the group collected so far holds from, it is
    // complete; otherwise it is dropped. With A and C marked in the order A, B, C, D, starting
    // from B stops at C with A and B, while D ends up with C and D.
    if ((GetWindowLong(c, GWL_STYLE) & WS_GROUP) && !group.empty()) {
      if (std::find(group.begin(), group.end(), from) != group.end()) break;
      group.clear();
    }
    group.push_back(c);
  }
  if (std::find(group.begin(), group.end(), from) == group.end()) return from;
  // The search walks all the dialog's controls, and the test keeps it inside the group, so the
  // arrows wrap within it. WS_TABSTOP is not asked for, as arrows may reach controls that Tab
  // passes over.
  return NextControl(dialog, from, forward, [&](HWND c) {
    return CanTakeFocus(c) && std::find(group.begin(), group.end(), c) != group.end() &&
           !(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
  });
}

void Command(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Picks the command for Enter in order: the focused push button, the id the dialog answers to
// DM_GETDEFID, the first child that reports itself as the default button, then IDOK.
int DefaultId(HWND dialog, HWND focus, LRESULT focusCode) {
  if (focus && (focusCode & DLGC_DEFPUSHBUTTON || focusCode & DLGC_UNDEFPUSHBUTTON))
    return GetDlgCtrlID(focus);
  const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(static_cast<std::uintptr_t>(answer)) == DC_HASDEFID)
    return LOWORD(static_cast<std::uintptr_t>(answer));
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(c);
  return IDOK;
}

} // namespace

class Dialog::Filter : public MessageFilter {
public:
  explicit Filter(HWND dialog) : dialog_(dialog) {}
  BOOL PreTranslateMessage(MSG* message) override { return IsDialogMessage(dialog_, message); }

private:
  HWND dialog_;
};

INT_PTR Dialog::DoModal(HWND owner, const DialogTemplate& dialog, LPARAM init) {
  const QFont font = DialogFont(dialog);
  const QSize units = BaseUnits(font);
  RECT outer = Map(units, 0, 0, dialog.cx, dialog.cy);
  AdjustWindowRectEx(&outer, dialog.style, FALSE, 0);
  result_ = 0;
  ended_ = false;
  // Created hidden, so that WM_INITDIALOG can fill the controls before anything is seen.
  if (!Create(owner, outer, dialog.title, dialog.style & ~WS_VISIBLE)) return -1;
  const HWND hwnd = Handle();
  GetWindowWidget(hwnd)->setFont(font);
  for (const DialogControl& control : dialog.controls) {
    QWidget* widget = MakeControl(control, hwnd);
    widget->setFont(font);
    const RECT place = Map(units, control.x, control.y, control.cx, control.cy);
    const DWORD tabStop = control.kind == DialogControlKind::Label ||
                                  control.kind == DialogControlKind::CentredLabel
                              ? 0
                              : WS_TABSTOP;
    HostWidget(widget, hwnd, place, control.style | tabStop | WS_VISIBLE, nullptr,
               static_cast<UINT_PTR>(control.id));
  }
  // Only an owner that was enabled is disabled here and enabled again later; one already disabled,
  // for example by another dialog, stays so.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  const HWND first = NextControl(hwnd, nullptr, true, IsTabStop);
  // The handler may destroy the control while it runs, so first is checked again before it gets
  // the focus.
  if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) && first &&
      IsWindow(first))
    SetFocus(first);
  // An EndDialog call from WM_INITDIALOG leaves ended_ set, and the dialog is then never shown and
  // no loop starts.
  if (IsWindow(hwnd) && !ended_) {
    CenterWindow(hwnd, owner);
    ShowWindow(hwnd, SW_SHOW);
    MessageLoop loop;
    Filter filter(hwnd);
    loop.AddMessageFilter(&filter);
    // EndDialog reaches the running loop through this pointer. It refers to a local object, so it
    // is cleared as soon as Run returns.
    loop_ = &loop;
    loop.Run();
    loop_ = nullptr;
  }
  // The owner is enabled before the dialog is destroyed, so it can take input again by the time
  // the dialog is gone.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  DestroyWindow();
  // A loop that stopped without EndDialog also answers -1.
  return ended_ ? result_ : -1;
}

BOOL Dialog::EndDialog(INT_PTR result) {
  result_ = result;
  ended_ = true;
  // Without a loop, as during WM_INITDIALOG, setting ended_ is enough. The window itself is
  // destroyed by DoModal, not here, so the calling handler can finish on a live window.
  if (loop_) loop_->Exit(0);
  return TRUE;
}

LRESULT Dialog::DefaultMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    Command(hwnd, IDCANCEL);
    return 0;
  }
  return WindowImpl::DefaultMessage(hwnd, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (!message || !IsWindow(dialog) ||
      (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
    return FALSE;
  const HWND focus = GetFocus();
  // Keys are judged by the focused control when it belongs to the dialog, otherwise by the window
  // the message was sent to.
  const HWND target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : message->hwnd;
  if (message->message == WM_CHAR) {
    const WPARAM c = message->wParam;
    // Tab, Enter and Escape also arrive as characters after their key-down. They are swallowed
    // here so the control does not receive them as text, unless its dialog code claims them.
    if (c != '\t' && c != '\r' && c != 0x1B) return FALSE;
    const LRESULT code = SendMessage(target, WM_GETDLGCODE, c, reinterpret_cast<LPARAM>(message));
    return (code & (DLGC_WANTALLKEYS | DLGC_WANTTAB)) ? FALSE : TRUE;
  }
  if (message->message != WM_KEYDOWN) return FALSE;
  const int key = static_cast<int>(message->wParam);
  const LRESULT code = SendMessage(target, WM_GETDLGCODE, message->wParam,
                                   reinterpret_cast<LPARAM>(message));
  if (code & DLGC_WANTALLKEYS) return FALSE;
  switch (key) {
  case VK_TAB: {
    if (code & DLGC_WANTTAB) return FALSE;
    // GetKeyState sets the high bit while a key is held, which makes the value negative.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    if (HWND next = NextControl(dialog, target, !back, IsTabStop)) SetFocus(next);
    return TRUE;
  }
  case VK_LEFT:
  case VK_UP:
  case VK_RIGHT:
  case VK_DOWN: {
    if (code & DLGC_WANTARROWS) return FALSE;
    if (HWND next = NextInGroup(dialog, target, key == VK_RIGHT || key == VK_DOWN))
      SetFocus(next);
    return TRUE;
  }
  case VK_RETURN:
    Command(dialog, DefaultId(dialog, target, code));
    return TRUE;
  case VK_ESCAPE:
    Command(dialog, IDCANCEL);
    return TRUE;
  default:
    return FALSE;
  }
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  QWidget* widget = GetWindowWidget(dialog);
  if (!widget || !rect) return FALSE;
  // The units come from the font DoModal set on the dialog's widget, so the result matches the
  // scale its controls were placed with.
  const QSize units = BaseUnits(widget->font());
  *rect = Map(units, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, std::u16string_view text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

std::u16string GetDlgItemText(HWND dialog, int id) {
  return GetWindowText(GetDlgItem(dialog, id));
}

} // namespace platform
