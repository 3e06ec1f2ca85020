/*
 * Shows Windows-style message boxes with Qt and translates both ways, from the flag bits to
 * buttons and icon and from the clicked button to the Windows answer. The integration is asked
 * first, so it can answer even without an application. The order in the button list matters,
 * because the default-button flags choose by position.
 */
#include "platform/ui/message_box.h"

#include "platform/base/encoding.h"
#include "platform/base/integration.h"
#include "platform/base/qt_text.h"
#include "platform/ui/qt_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Button = std::pair<QMessageBox::StandardButton, int>;

// The low four bits are one number, not separate flags: MB_YESNO | MB_ICONWARNING is 0x34 and
// gives 4. A number not listed gets OK alone.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & 0x0F) {
  case MB_OKCANCEL:
    return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
  case MB_ABORTRETRYIGNORE:
    return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY},
            {QMessageBox::Ignore, IDIGNORE}};
  case MB_YESNOCANCEL:
    return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
  case MB_YESNO:
    return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
  case MB_RETRYCANCEL:
    return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
  default:
    return {{QMessageBox::Ok, IDOK}};
  }
}

// The icon is a number too: 0x30 contains the bits of 0x10 and 0x20, so testing single bits would
// mistake a warning for another icon.
QMessageBox::Icon IconOf(UINT type) {
  switch (type & 0xF0) {
  case MB_ICONHAND:
    return QMessageBox::Critical;
  case MB_ICONQUESTION:
    return QMessageBox::Question;
  case MB_ICONEXCLAMATION:
    return QMessageBox::Warning;
  case MB_ICONASTERISK:
    return QMessageBox::Information;
  default:
    return QMessageBox::NoIcon;
  }
}

// The answer of a box closed without a button.
int ClosedAnswer(const std::vector<Button>& buttons) {
  // Cancel goes first, then the only button, then No. Abort, Retry and Ignore match none of these
  // and end at the last line.
  for (const auto& [button, answer] : buttons)
    if (answer == IDCANCEL) return IDCANCEL;
  if (buttons.size() == 1) return buttons.front().second;
  for (const auto& [button, answer] : buttons)
    if (answer == IDNO) return IDNO;
  return IDCANCEL;
}

} // namespace

int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
  // Any answer but 0 is returned as it is; 0 means that the box is to be shown.
  if (const int answer = GetIntegration().AnswerMessageBox(owner, text, caption, type))
    return answer;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  const std::vector<Button> buttons = ButtonsOf(type);
  QMessageBox box(IconOf(type), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                  GetWindowWidget(owner));
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (const auto& [button, answer] : buttons) made.emplace_back(box.addButton(button), answer);
  // The third-button flag wins if both are set. An index beyond the buttons, such as 2 for Yes and
  // No, leaves the default to Qt.
  const std::size_t defaultIndex = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  if (defaultIndex < made.size())
    box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndex].first));
  // Only an owner that was enabled is enabled again afterwards; one already disabled, say by an
  // outer modal window, stays so.
  const bool ownerEnabled = owner && IsWindowEnabled(owner);
  if (ownerEnabled) EnableWindow(owner, FALSE);
  box.exec();
  if (ownerEnabled) EnableWindow(owner, TRUE);
  for (const auto& [button, answer] : made)
    if (box.clickedButton() == button) return answer;
  return ClosedAnswer(buttons);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  std::u16string wideText;
  std::u16string wideCaption;
  // A null text or caption is shown as an empty one.
  MultiByteToWide(text ? text : "", kAnsiCodePage, wideText);
  MultiByteToWide(caption ? caption : "", kAnsiCodePage, wideCaption);
  return MessageBox(owner, wideText, wideCaption, type);
}

} // namespace platform
