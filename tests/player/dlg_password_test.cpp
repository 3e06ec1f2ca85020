/*
 * Drives the password dialog as a user would and checks its result, focus, texts and hidden entry.
 * Each test gives Run a list of steps, which zero-delay timers carry out one by one inside the
 * dialog's modal loop, because DoModal does not return until the dialog ends. A callback can
 * examine the dialog after a press that left it open. The fixture's settings hold the stored
 * password and texts, and Run passes them to each dialog it makes.
 */
#include "player/dlg_password.h"

#include "model/project_settings.h"
#include "platform/ui/qt_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

// What a user does in the dialog.
enum class Act { Type, PressOk, PressEnter, PressCancel, PressEscape, Close };
// The text is used only by Act::Type; the other acts leave it empty.
struct Step {
  Act act;
  std::u16string text = {};
};

void Key(int key) {
  QWidget* target = GetWindowWidget(GetFocus());
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  // The press may have closed the dialog or moved the focus, so the release goes to whatever has
  // the focus now, or nowhere.
  if (QWidget* now = GetWindowWidget(GetFocus())) QApplication::sendEvent(now, &release);
}

void Click(HWND dialog, int id) {
  auto* button = qobject_cast<QPushButton*>(GetWindowWidget(GetDlgItem(dialog, id)));
  ASSERT_NE(button, nullptr);
  button->click();
}

class DlgPasswordTest : public ::testing::Test {
protected:
  // The settings keep the transformed password, not the text that is typed, so the same
  // transformation is applied here.
  void SetUp() override { settings.SetStoredPassword(TransformProjectPassword(u"Open sesame")); }

  // Runs the dialog; inside its modal loop the steps are done one a turn, and before each step
  // that follows a press the dialog survived, check(dialog) runs.
  INT_PTR Run(std::vector<Step> steps, const std::function<void(HWND)>& check = {}) {
    CDlgPassword dialog(&settings);
    // Serves as the context of the timers: when Run returns, a turn still due is dropped with it
    // and cannot touch the local variables it refers to.
    QObject turns; // the turns still due go with it
    std::size_t next = 0;
    std::function<void()> turn = [&] {
      const HWND d = dialog.Handle();
      // After a press that ended the dialog one more turn may still come; it stops here and
      // schedules nothing.
      if (!IsWindow(d)) return;
      if (next >= steps.size()) {
        ADD_FAILURE() << "the dialog stayed open after the last step";
        // Ends the dialog so that the test fails instead of waiting forever; the tests expect only
        // IDOK or IDCANCEL, so -5 cannot pass for a result.
        dialog.EndDialog(-5);
        return;
      }
      // The check comes a turn after the press, when the dialog has dealt with it, and is skipped
      // after typing.
      if (next > 0 && steps[next - 1].act != Act::Type && check) check(d);
      const Step step = steps[next++];
      switch (step.act) {
      case Act::Type:
        // Typing goes to the focused control, which must be the edit.
        ASSERT_EQ(GetFocus(), GetDlgItem(d, CDlgPassword::kPasswordEdit));
        qobject_cast<QLineEdit*>(GetWindowWidget(GetFocus()))
            ->insert(QString::fromStdU16String(step.text));
        break;
      case Act::PressOk:
        Click(d, IDOK);
        break;
      case Act::PressEnter:
        Key(Qt::Key_Return);
        break;
      case Act::PressCancel:
        Click(d, IDCANCEL);
        break;
      case Act::PressEscape:
        Key(Qt::Key_Escape);
        break;
      case Act::Close:
        GetWindowWidget(d)->close();
        break;
      }
      QTimer::singleShot(0, &turns, turn);
    };
    // The first turn is queued before the modal loop exists and fires once DoModal runs it.
    QTimer::singleShot(0, &turns, turn);
    return dialog.DoModal();
  }

  CProjectSettings settings;
};

TEST_F(DlgPasswordTest, TheRightPasswordOpensTheProject) {
  EXPECT_EQ(Run({{Act::Type, u"Open sesame"}, {Act::PressOk}}), IDOK);
  EXPECT_EQ(Run({{Act::Type, u"Open sesame"}, {Act::PressEnter}}), IDOK);
}

TEST_F(DlgPasswordTest, AWrongEntryEmptiesAndRefocusesTheEditAndTheRightOneIsThenTaken) {
  int refusals = 0;
  // The first entry differs only in case and the second lacks the last letter. Typing inserts into
  // what the edit already holds, so the third entry can match only if the refused text was
  // removed.
  const INT_PTR result = Run({{Act::Type, u"open sesame"},
                              {Act::PressOk},
                              {Act::Type, u"Open sesam"},
                              {Act::PressEnter},
                              {Act::Type, u"Open sesame"},
                              {Act::PressOk}},
                             [&](HWND d) {
                               const HWND edit = GetDlgItem(d, CDlgPassword::kPasswordEdit);
                               EXPECT_EQ(GetWindowText(edit), u"");
                               EXPECT_EQ(GetFocus(), edit);
                               ++refusals;
                             });
  EXPECT_EQ(result, IDOK);
  // The check ran before the third and the fifth step; the last press closes the dialog, so none
  // follows it.
  EXPECT_EQ(refusals, 2);
}

TEST_F(DlgPasswordTest, WithoutAStoredPasswordOnlyTheEmptyEntryIsTaken) {
  settings.SetStoredPassword(u"");
  EXPECT_EQ(Run({{Act::PressOk}}), IDOK);
  int refusals = 0;
  EXPECT_EQ(Run({{Act::Type, u"x"}, {Act::PressOk}, {Act::PressCancel}}, [&](HWND) { ++refusals; }),
            IDCANCEL);
  EXPECT_EQ(refusals, 1);
}

TEST_F(DlgPasswordTest, CancelEscapeAndClosingEndWithCancel) {
  for (const Act act : {Act::PressCancel, Act::PressEscape, Act::Close}) {
    // The right password is typed first, so IDCANCEL shows that these ways out ignore the entry.
    EXPECT_EQ(Run({{Act::Type, u"Open sesame"}, {act}}), IDCANCEL) << static_cast<int>(act);
  }
}

TEST_F(DlgPasswordTest, ShowsTheProjectsTextsOverAHiddenEdit) {
  settings.SetPasswordTitle(u"Private menu");
  settings.SetPasswordPrompt(u"Type the word");
  std::u16string title, prompt, caption;
  bool hidden = false;
  // The wrong entry keeps the dialog open, which gives the check its one turn, before the cancel
  // step. The texts are copied out there because the controls are gone once Run returns.
  Run({{Act::Type, u"?"}, {Act::PressOk}, {Act::PressCancel}}, [&](HWND d) {
    title = GetDlgItemText(d, CDlgPassword::kTitleText);
    prompt = GetDlgItemText(d, CDlgPassword::kPromptText);
    caption = GetWindowText(d);
    auto* edit = qobject_cast<QLineEdit*>(GetWindowWidget(GetDlgItem(d, CDlgPassword::kPasswordEdit)));
    hidden = edit && edit->echoMode() == QLineEdit::Password;
  });
  EXPECT_EQ(title, u"Private menu");
  EXPECT_EQ(prompt, u"Type the word");
  EXPECT_EQ(caption, u"Password protection");
  EXPECT_TRUE(hidden);
}

} // namespace
