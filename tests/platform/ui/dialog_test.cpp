/*
 * Runs modal dialogs and message boxes and checks the results, commands and focus changes they
 * produce. DoModal and MessageBox block, so user actions are queued with a zero timer and run
 * inside the modal loop. ScriptedDialog starts its script from WM_INITDIALOG, logs commands and
 * lets IDCANCEL end the loop; Key sends a press and a release to the focused window.
 */
#include "platform/ui/dialog.h"

#include "common/test_integration.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_test_util.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using namespace platform;

// A dialog that logs its commands and ends on IDCANCEL; a script runs inside its modal loop.
class ScriptedDialog : public Dialog {
public:
  bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override {
    if (message == WM_INITDIALOG) {
      initParam = lParam;
      // Queued rather than called, so that the script runs after this message is answered and the
      // loop is running.
      QTimer::singleShot(0, [this] { script(); });
      // TRUE leaves the focus to the dialog, which puts it on the first tab stop.
      result = TRUE;
      return true;
    }
    if (message == WM_COMMAND) {
      commands.push_back(LOWORD(wParam));
      // lParam carries the control's handle, and this must hold for commands that come from the
      // keyboard too.
      EXPECT_EQ(reinterpret_cast<HWND>(lParam), GetDlgItem(hwnd, LOWORD(wParam)));
      if (LOWORD(wParam) == IDCANCEL) EndDialog(IDCANCEL);
      result = 0;
      return true;
    }
    return false;
  }
  std::function<void()> script;
  std::vector<int> commands;
  LPARAM initParam = 0;
};

void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QWidget* target = GetWindowWidget(GetFocus());
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  // The press may move the focus, as Tab does, so the release goes to whichever window has it now.
  QApplication::sendEvent(GetWindowWidget(GetFocus()), &release);
}

DialogTemplate NavigationTemplate() {
  DialogTemplate t;
  t.title = u"Navigation";
  t.cx = 200;
  t.cy = 80;
  using K = DialogControlKind;
  // WS_GROUP starts a group that lasts until the next WS_GROUP: buttons 10, 11 and 12 form one, OK
  // and Cancel the next, and arrow keys stay within a group.
  t.controls = {
      {K::Label, 100, 5, 5, 100, 10, u"Prompt"},
      {K::Edit, 1000, 5, 18, 190, 14, u""},
      {K::Button, 10, 5, 40, 40, 14, u"One", WS_GROUP},
      {K::Button, 11, 50, 40, 40, 14, u"Two"},
      {K::Button, 12, 95, 40, 40, 14, u"Three"},
      {K::DefaultButton, IDOK, 5, 60, 50, 14, u"OK", WS_GROUP},
      {K::Button, IDCANCEL, 60, 60, 50, 14, u"Cancel"},
  };
  return t;
}

TEST(Dialog, KeyboardNavigationAndDefaultCommands) {
  ui_test::LogWindow owner;
  ASSERT_TRUE(owner.Create(nullptr, RECT{0, 0, 400, 300}, u"", WS_POPUP | WS_VISIBLE));
  ScriptedDialog dialog;
  std::vector<int> focusIds;
  bool ownerDisabled = false;
  dialog.script = [&] {
    const HWND d = dialog.Handle();
    ownerDisabled = !IsWindowEnabled(owner.Handle());
    const auto note = [&] { focusIds.push_back(GetDlgCtrlID(GetFocus())); };
    note();                                          // the first tab stop: the edit
    Key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); // reaches the edit
    Key(Qt::Key_Tab);
    note();
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    note();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Right);
    note();
    Key(Qt::Key_Down);
    note();
    Key(Qt::Key_Right); // around the group
    note();
    Key(Qt::Key_Left);
    note();
    Key(Qt::Key_Return); // a focused button is the command
    SetFocus(GetDlgItem(d, 1000));
    Key(Qt::Key_Return); // else the default button
    Key(Qt::Key_Escape);
  };
  const INT_PTR result = dialog.DoModal(owner.Handle(), NavigationTemplate(), 42);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.initParam, 42);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  // Edit, Tab to 10, back to 1000, Tab and Right to 11, Down to 12, Right wraps to 10, Left wraps
  // to 12. Return then presses 12, gives IDOK from the edit, and Escape gives IDCANCEL.
  EXPECT_EQ(focusIds, (std::vector<int>{1000, 10, 1000, 11, 12, 10, 12}));
  EXPECT_EQ(dialog.commands, (std::vector<int>{12, IDOK, IDCANCEL}));
  EXPECT_EQ(dialog.Handle(), nullptr); // destroyed after the loop
}

TEST(Dialog, EndedDuringInitAndClosedByTheWindowManager) {
  struct EndsAtOnce : Dialog {
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result) override {
      if (message != WM_INITDIALOG) return false;
      // Ending inside WM_INITDIALOG must still make DoModal return 7; no later step would end this
      // dialog.
      EndDialog(7);
      result = FALSE;
      return true;
    }
  } ends;
  EXPECT_EQ(ends.DoModal(nullptr, NavigationTemplate()), 7);

  ScriptedDialog closed;
  HWND edit = nullptr;
  closed.script = [&] {
    edit = GetDlgItem(closed.Handle(), 1000);
    SetDlgItemText(closed.Handle(), 1000, u"typed");
    EXPECT_EQ(GetDlgItemText(closed.Handle(), 1000), u"typed");
    // 4 by 8 dialog units are one average character cell; its pixel size depends on the font, so
    // it is just checked to be positive.
    RECT units{0, 0, 4, 8};
    MapDialogRect(closed.Handle(), &units);
    EXPECT_GT(units.right, 0);
    EXPECT_GT(units.bottom, 0);
    GetWindowWidget(closed.Handle())->close(); // WM_CLOSE is the cancel command
  };
  EXPECT_EQ(closed.DoModal(nullptr, NavigationTemplate()), IDCANCEL);
  EXPECT_EQ(closed.commands, (std::vector<int>{IDCANCEL}));
  EXPECT_FALSE(IsWindow(edit));
}

TEST(MessageBox, AnswersOfButtonsAndOfClosing) {
  // Answered by the test platform without a real box, so IDCANCEL comes back although MB_OK offers
  // no such button. The byte E9 must arrive as U+00E9.
  EXPECT_EQ(MessageBoxA(nullptr, "Caf\xE9", "Title", MB_OK | MB_ICONHAND), IDCANCEL);
  ASSERT_EQ(TestPlatform().MessageBoxes().size(), 1u);
  EXPECT_EQ(TestPlatform().MessageBoxes()[0].text, u"Caf\u00E9");
  EXPECT_EQ(TestPlatform().MessageBoxes()[0].type, MB_OK | MB_ICONHAND);

  TestPlatform().SetMessageBoxAnswer(0); // the real box from here on
  struct Case {
    UINT type;
    QMessageBox::StandardButton click; // NoButton: the box is closed
    int expected;
  };
  // Closing without a button gives the answer that declines, IDCANCEL or IDNO, and IDOK when OK is
  // the one button.
  const Case cases[] = {
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
      {MB_YESNOCANCEL, QMessageBox::Yes, IDYES},
      {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, QMessageBox::Ignore, IDIGNORE},
      {MB_OK, QMessageBox::NoButton, IDOK},
      {MB_OKCANCEL, QMessageBox::NoButton, IDCANCEL},
      {MB_YESNO, QMessageBox::NoButton, IDNO},
  };
  for (const Case& c : cases) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (c.click == QMessageBox::NoButton)
        box->reject();
      else
        box->button(c.click)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, u"Question", u"Caption", c.type), c.expected) << c.type;
  }
}

} // namespace
