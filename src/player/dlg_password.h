#pragma once
// The password dialog of a protected project: start-up goes on only when the typed text, put
// through the password transform, equals the transformed password the settings hold. The typed
// text is never kept: the buffers that held it are wiped once it has been compared.

#include "platform/ui/dialog.h"

class CProjectSettings;

class CDlgPassword : public platform::Dialog {
public:
  // Control ids of the dialog.
  static constexpr int kPasswordEdit = 1000;
  static constexpr int kTitleText = 1001;
  static constexpr int kPromptText = 1002;

  // The settings stay the caller's.
  explicit CDlgPassword(CProjectSettings* settings);

  // Runs the dialog modally over the owner (centred on the screen without one). Answers IDOK
  // for the right password, IDCANCEL for Cancel, Escape, closing, or a dialog that could not be
  // made.
  INT_PTR DoModal(HWND owner = nullptr, LPARAM init = 0);

  bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override;

  // The dialog's template: caption, the two texts, the password edit, OK and Cancel.
  static platform::DialogTemplate Template();

private:
  LRESULT OnInitDialog(HWND hwnd);
  LRESULT OnCommand(HWND hwnd, int id);
  // Whether the edit's text is the project's password; the text is read and wiped here.
  bool IsTypedPasswordRight(HWND hwnd) const;

  CProjectSettings* settings_;
};
