/*
 * Asks for a project's password and ends with IDOK once the typed text matches. DoModal runs the
 * template, ProcessWindowMessage picks out initialisation and the two buttons, and OK leads
 * through OnCommand to the comparison. A wrong entry keeps the dialog open, so the user can try
 * again without a limit here.
 */
#include "player/dlg_password.h"

#include "model/project_settings.h"
#include "platform/base/secure_wipe.h"

#include <string>

using namespace platform;

CDlgPassword::CDlgPassword(CProjectSettings* settings) : settings_(settings) {}

DialogTemplate CDlgPassword::Template() {
  DialogTemplate t;
  t.title = u"Password protection";
  t.cx = 210;
  t.cy = 81;
  t.pointSize = 8;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
  using K = DialogControlKind;
  t.controls = {
      {K::CentredLabel, kTitleText, 7, 8, 196, 11, u"MENU IS PROTECTED !"},
      {K::CentredLabel, kPromptText, 7, 19, 196, 11, u"Enter password for menu and press OK !"},
      {K::PasswordEdit, kPasswordEdit, 7, 33, 196, 14, u""},
      {K::DefaultButton, IDOK, 50, 58, 50, 16, u"OK"},
      {K::Button, IDCANCEL, 109, 58, 50, 16, u"Cancel"},
  };
  return t;
}

INT_PTR CDlgPassword::DoModal(HWND owner, LPARAM init) {
  const INT_PTR result = Dialog::DoModal(owner, Template(), init);
  // Whatever else the base dialog answers, a failure to open included, becomes IDCANCEL, so
  // callers need to test for IDOK alone.
  return result == IDOK ? IDOK : IDCANCEL;
}

bool CDlgPassword::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM,
                                        LRESULT& result) {
  if (message == WM_INITDIALOG) {
    result = OnInitDialog(hwnd);
    return true;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
      result = OnCommand(hwnd, id);
      return true;
    }
  }
  return false;
}

LRESULT CDlgPassword::OnInitDialog(HWND hwnd) {
  // The dialog layer centres the dialog on its owner, or on the screen without one.
  if (settings_) {
    // The project's own texts replace the default ones of the template; without settings the
    // defaults stay.
    SetDlgItemText(hwnd, kTitleText, settings_->GetPasswordTitle());
    SetDlgItemText(hwnd, kPromptText, settings_->GetPasswordPrompt());
  }
  return TRUE; // the focus goes to the first tab stop, the edit
}

LRESULT CDlgPassword::OnCommand(HWND hwnd, int id) {
  if (id == IDCANCEL) {
    EndDialog(IDCANCEL);
    return 0;
  }
  if (IsTypedPasswordRight(hwnd)) {
    EndDialog(IDOK);
    return 0;
  }
  // A wrong password: no message, the edit is emptied and takes the focus again.
  const HWND edit = GetDlgItem(hwnd, kPasswordEdit);
  SetWindowText(edit, u"");
  SetFocus(edit);
  return 0;
}

bool CDlgPassword::IsTypedPasswordRight(HWND hwnd) const {
  const HWND edit = GetDlgItem(hwnd, kPasswordEdit);
  // Without settings or the edit no entry counts as right, which leaves Cancel as the way out.
  if (!settings_ || !edit) return false;
  const auto length = static_cast<std::size_t>(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0));
  // WM_GETTEXT counts the terminating null in the buffer size but not in its answer: "abc" needs 4
  // units and answers 3, and the resize below then drops the terminator, which would otherwise
  // become part of the password.
  std::u16string typed(length + 1, u'\0');
  const auto read = static_cast<std::size_t>(
      SendMessage(edit, WM_GETTEXT, typed.size(), reinterpret_cast<LPARAM>(typed.data())));
  typed.resize(read < length ? read : length);
  std::u16string transformed = TransformProjectPassword(typed);
  // The plain text is needed just for the transform, so it is wiped before the comparison; the
  // transformed copy is wiped right after it.
  SecureWipe(typed);
  const bool right = transformed == settings_->GetStoredPassword();
  SecureWipe(transformed);
  return right;
}
