#pragma once
// Modal dialogs made from a template whose controls are placed in dialog units, and the dialog
// keyboard: Tab and Shift+Tab move the focus between the tab stops, the arrow keys between the
// controls of a group, Enter is the default command and Escape the cancel command.

#include "platform/ui/window.h"

#include <string>
#include <vector>

namespace platform {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;

// Asks a dialog for its default button: the id in the low word, DC_HASDEFID in the high word.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr WORD DC_HASDEFID = 0x534B;

// The controls a template can hold (the hosted controls of later kinds come with them).
enum class DialogControlKind { Label, CentredLabel, Edit, PasswordEdit, Button, DefaultButton };

struct DialogControl {
  DialogControlKind kind = DialogControlKind::Label;
  int id = 0;
  int x = 0; // dialog units
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::u16string text;
  DWORD style = 0; // WS_TABSTOP, WS_GROUP, WS_DISABLED
};

struct DialogTemplate {
  std::u16string title;
  int cx = 0; // client size in dialog units
  int cy = 0;
  std::u16string face = u"Liberation Sans";
  int pointSize = 8;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  std::vector<DialogControl> controls;
};

// A dialog's window. The derived class's message map answers WM_INITDIALOG (TRUE gives the focus
// to the first tab stop) and WM_COMMAND; default processing turns WM_CLOSE into the cancel
// command.
class Dialog : public WindowImpl {
public:
  // Creates the dialog from the template, disables the owner, sends WM_INITDIALOG with init,
  // centres the dialog over the owner (the work area without one), shows it and runs a modal
  // loop until EndDialog; then enables the owner and destroys the dialog. Answers the result
  // given to EndDialog, -1 when the dialog could not be made.
  INT_PTR DoModal(HWND owner, const DialogTemplate& dialog, LPARAM init = 0);
  // Ends the modal loop with the result (also from WM_INITDIALOG).
  BOOL EndDialog(INT_PTR result);

  LRESULT DefaultMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  class Filter;
  INT_PTR result_ = 0;
  bool ended_ = false;
  class MessageLoop* loop_ = nullptr;
};

// The dialog keyboard for a message of the dialog or one of its controls; TRUE when the message
// was used (it goes no further). A control's WM_GETDLGCODE answer keeps the keys it wants.
BOOL IsDialogMessage(HWND dialog, MSG* message);
// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);
BOOL SetDlgItemText(HWND dialog, int id, std::u16string_view text);
std::u16string GetDlgItemText(HWND dialog, int id);

} // namespace platform

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
