/*
 * Runs the actions that reach outside the program: starting files, opening folders, addresses and
 * mails, and copying. Programs and copies are real, made of small shell scripts and files in a
 * temporary folder, and are judged by the files they leave. Whatever would go to the desktop is
 * caught by a recording opener instead. Texts pass through variable expansion first, so many tests
 * put paths in project variables and refer to them as `%Name%`.
 */
#include "action_fixture.h"
#include "common/scoped_env.h"

#include "actions/prt_act_browse_folder.h"
#include "actions/prt_act_copy_files.h"
#include "actions/prt_act_copy_folder.h"
#include "actions/prt_act_open_url.h"
#include "actions/prt_act_run_file.h"
#include "actions/prt_act_send_mail.h"
#include "common/event_loop.h"
#include "common/test_integration.h"
#include "platform/base/system_info.h"
#include "storage/version_code.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace act_test {
namespace {

// Runs the action while the folder picker it opens is answered: with a folder typed into its
// edit box, or cancelled when the folder is empty.
int RunWithPicker(CPropertyBase& action, const std::u16string& folder) {
  // Set once the picker has been found; without this check an action that never asked could pass
  // as a cancelled one.
  bool answered = false;
  // Queued before `Execute()`, which doesn't return until the picker closes. The timer fires from
  // the event loop that the modal dialog runs.
  QTimer::singleShot(0, [&] {
    QDialog* dialog = nullptr;
    if (!test_common::RunEventLoopUntil(
            [&] {
              return (dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) !=
                     nullptr;
            },
            20000))
      return;
    answered = true;
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (folder.empty()) {
      buttons->button(QDialogButtonBox::Cancel)->click();
      return;
    }
    dialog->findChild<QLineEdit*>(QStringLiteral("folderEdit"))
        ->setText(QString::fromStdU16String(folder));
    buttons->button(QDialogButtonBox::Ok)->click();
    // If OK was refused, the dialog is still open and `Execute()` would wait forever; rejecting it
    // turns that into a failed expectation.
    if (dialog->isVisible()) dialog->reject();
  });
  const int result = action.Execute();
  EXPECT_TRUE(answered);
  return result;
}

// Gives each test its own folder, running project and desktop recorder, plus three scripts whose
// output files show how they were started. `folder_` is declared first and so destroyed last,
// after the project and the recorder.
class ShellActionsTest : public ::testing::Test {
protected:
  // The scripts are written anew for each test. They report through files, so a test must either
  // wait for the process or poll for the file before reading.
  void SetUp() override {
    // Writes one line per argument in brackets and then its working folder to the file named by
    // its first argument.
    echo_ = Script("tools/echo-args", "out=\"$1\"; shift; for a in \"$@\"; do printf '[%s]\\n' "
                                      "\"$a\"; done > \"$out\"; pwd >> \"$out\"");
    // Notes its number of arguments and its working folder beside itself.
    alternative_ = Script("alt/run-me", "{ echo \"$#\"; pwd; } > \"$(dirname \"$0\")/alt-out\"");
    // Waits until the file named by its first argument exists, then makes the second.
    hold_ = Script("tools/hold", "while [ ! -e \"$1\" ]; do sleep 0.01; done; : > \"$2\"");
  }

  // Adds the interpreter line and the execute permission, without which the file could not be
  // started as a program. Returns the full path.
  fs::path Script(const std::string& name, const std::string& body) {
    fs::path path = folder_.Write(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  std::u16string Wide(const fs::path& path) { return platform::FromFsPath(path); }
  std::string Out() { return (folder_.Path() / "out").native(); }

  TempFolder folder_;
  RunningProject tree_;
  RecordingOpener desktop_;
  fs::path echo_;
  fs::path alternative_;
  fs::path hold_;
};

// --- Run file ---------------------------------------------------------------------------------

TEST_F(ShellActionsTest, RunFileStartsRealProgramsOrItsAlternative) {
  auto& action = AddAction<CPrtActRunFile>(*tree_.item, ActionTypeRunFile);
  // A bare name without a folder must be found as well as a full path.
  action.GetFile().AssignText(u"true");
  EXPECT_EQ(action.Execute(), 1);

  action.GetFile().AssignText(folder_.Wide("tools/missing"));
  action.GetParameters().AssignText(u"a b");
  action.GetAlternativeFile().AssignText(Wide(alternative_));
  // Naming an alternative isn't enough: without `retryAlternative` the missing file simply fails.
  EXPECT_EQ(action.Execute(), 0); // no retry asked for
  action.retryAlternative = 1;
  // Needed for the read below, as the script might not have written its file yet.
  action.waitForProcess = 1;
  EXPECT_EQ(action.Execute(), 1);
  // The alternative ran without the parameters, in its own folder, and was waited for.
  EXPECT_EQ(folder_.Read("alt/alt-out"), "0\n" + (folder_.Path() / "alt").native() + "\n");

  action.GetAlternativeFile().AssignText(folder_.Wide("alt/missing"));
  EXPECT_EQ(action.Execute(), 0);
  // Neither the programs nor the failures may fall back on the desktop opener.
  EXPECT_TRUE(desktop_.opened.empty());
}

TEST_F(ShellActionsTest, TextFromVariablesReachesTheProgramOnlyAsItsArguments) {
  // The initial value is an expression, so a path has to be wrapped in quotes to count as text.
  AddVariable(*tree_.page, u"Tool", VariableText, u"\"" + Wide(echo_) + u"\"");
  AddVariable(*tree_.page, u"Out", VariableText, u"\"" + Wide(Out()) + u"\"");
  CMenuVariable* args = AddVariable(*tree_.page, u"Args", VariableText);
  // Assigned as a value rather than an expression because the text itself contains quotes and
  // backslashes.
  Assign(args, ValueKindString,
         u"\"two words\" $HOME;touch INJECTED |x `id` back\\slash say\\\"hi\\\" 'q'");
  auto& action = AddAction<CPrtActRunFile>(*tree_.item, ActionTypeRunFile);
  action.GetFile().AssignText(u"%Tool%");
  // The quotes keep the output path one argument, whatever it contains. `%Args%` stands bare, so
  // its text is split at blanks, except inside its own quotes.
  action.GetParameters().AssignText(u"\"%Out%\" %Args%");
  action.waitForProcess = 1;
  EXPECT_EQ(action.Execute(), 1);
  // Quotes group words and vanish, \" gives a plain quote, and a lone backslash or single quote
  // stays. $HOME, the semicolon, the bar and the backquotes arrive as typed, which shows that no
  // shell read the line.
  EXPECT_EQ(folder_.Read("out"), "[two words]\n[$HOME;touch]\n[INJECTED]\n[|x]\n[`id`]\n"
                                 "[back\\slash]\n[say\"hi\"]\n['q']\n" +
                                     (folder_.Path() / "tools").native() + "\n");
  // A shell would have made the file here, since the last line of the output shows this is the
  // working folder.
  EXPECT_FALSE(fs::exists(folder_.Path() / "tools" / "INJECTED"));
}

TEST_F(ShellActionsTest, RunFileWaitsOnlyWhenAskedAndNoLongerThanItsTimeOut) {
  auto& action = AddAction<CPrtActRunFile>(*tree_.item, ActionTypeRunFile);
  action.GetFile().AssignText(Wide(hold_));
  struct Case {
    int wait;
    int milliseconds;
  };
  // The first round doesn't wait at all; the second waits, but gives up after 50 milliseconds.
  for (const Case c : {Case{0, 0}, Case{1, 50}}) {
    SCOPED_TRACE(c.wait);
    // Files left from the first round would let the script finish at once and spoil the check that
    // it is still running.
    fs::remove(folder_.Path() / "go");
    fs::remove(folder_.Path() / "done");
    action.GetParameters().AssignText(folder_.Wide("go") + u" " + folder_.Wide("done"));
    action.waitForProcess = c.wait;
    action.waitMilliseconds = c.milliseconds;
    // Running out of time isn't a failure: the program was started, so the answer is 1.
    EXPECT_EQ(action.Execute(), 1);
    EXPECT_FALSE(fs::exists(folder_.Path() / "done")); // still running, waiting for "go"
    // Releases the script. Waiting for "done" afterwards also shows that the time-out didn't end
    // the process.
    folder_.Write("go", "");
    EXPECT_TRUE(
        test_common::RunEventLoopUntil([&] { return fs::exists(folder_.Path() / "done"); }, 20000));
  }
}

TEST_F(ShellActionsTest, RunAsAdministratorFromTheFirstSystemThatElevates) {
  // Leaves a marker file and then runs the given command in its own place, so the marker alone
  // tells whether the action went through it.
  Script("bin/pkexec",
         "echo elevated > \"" + (folder_.Path() / "elevated").native() + "\"; exec \"$@\"");
  // Only the test's pkexec can be found (the PATH comes back even when an expectation fails).
  const test_common::ScopedEnv path("PATH", (folder_.Path() / "bin").c_str());
  auto& action = AddAction<CPrtActRunFile>(*tree_.item, ActionTypeRunFile);
  action.GetFile().AssignText(Wide(echo_));
  action.GetParameters().AssignText(Wide(Out()));
  action.waitForProcess = 1;
  action.runElevated = 1;
  struct Case {
    int major, minor;
    bool elevated;
  };
  // Elevation starts at 6.0: version 5.1 must run the program directly, while 6.0 and 10.0 go
  // through pkexec.
  for (const Case c : {Case{5, 1, false}, Case{6, 0, true}, Case{10, 0, true}}) {
    SCOPED_TRACE(c.major);
    platform::OsVersion version;
    version.major = c.major;
    version.minor = c.minor;
    TestPlatform().SetOsVersion(version);
    // Must follow each change of version, or the check would go on using the version remembered
    // from the round before.
    ResetWindowsVersionCache();
    fs::remove(folder_.Path() / "elevated");
    EXPECT_EQ(action.Execute(), 1);
    EXPECT_EQ(fs::exists(folder_.Path() / "elevated"), c.elevated);
  }
  // The platform object is shared between tests, so the version is cleared again, and the cache
  // with it.
  TestPlatform().SetOsVersion(std::nullopt);
  ResetWindowsVersionCache();
}

// --- Folders, addresses and mails -------------------------------------------------------------

TEST_F(ShellActionsTest, FoldersAndAddressesGoToTheDesktopExpanded) {
  fs::create_directories(folder_.Path() / "Docs");
  AddVariable(*tree_.page, u"Base", VariableText, u"\"" + folder_.Wide() + u"\"");
  auto& browse = AddAction<CPrtActBrowseFolder>(*tree_.item, ActionTypeBrowseFolder);
  auto& url = AddAction<CPrtActOpenUrl>(*tree_.item, ActionTypeOpenUrl);
  // Written with a backslash and a small "d", while the folder on disk is "Docs"; the opener must
  // receive the real name with the real separator.
  browse.GetFolder().AssignText(u"%Base%\\docs");
  url.GetAddress().AssignText(u"https://example.org/%Base%");
  EXPECT_EQ(browse.Execute(), 1);
  EXPECT_EQ(url.Execute(), 1);
  EXPECT_EQ(desktop_.opened,
            (std::vector<std::string>{"path " + (folder_.Path() / "Docs").native(),
                                      "address https://example.org/" + folder_.Path().native()}));
  desktop_.answer = false; // the desktop has no handler
  EXPECT_EQ(url.Execute(), 0);
  browse.GetFolder().AssignText(u"%Base%\\nothing here");
  // The desktop would accept again, so the 0 can only come from the folder that doesn't exist.
  desktop_.answer = true;
  EXPECT_EQ(browse.Execute(), 0);
}

TEST_F(ShellActionsTest, MailAddressesArePercentEncoded) {
  // Tells two kinds of empty apart. A subject left blank is omitted from the address, but
  // "%Empty%" is a text that merely expands to nothing, and it leaves "?Subject=" behind.
  AddVariable(*tree_.page, u"Empty", VariableText, u"\"\"");
  struct Case {
    std::u16string recipient, subject, body;
    std::string address;
  };
  const Case cases[] = {
      {u"a b", u"Hi", u"", "mailto:a%20b?Subject=Hi"},
      {u"a b", u"", u"x", "mailto:a%20b?Body=x"},
      {u"me@x.org", u"%Empty%", u"", "mailto:me%40x%2Eorg?Subject="},
      {u"me", u"Re: 1&2", u"line\r\nnext", "mailto:me?Subject=Re%3A%201%262&Body=line%0D%0Anext"},
      {u"\u00e9", u"", u"", "mailto:%C3%A9"},
  };
  auto& action = AddAction<CPrtActSendMail>(*tree_.item, ActionTypeSendMail);
  for (const Case& c : cases) {
    action.GetRecipient().AssignText(c.recipient);
    action.GetSubject().AssignText(c.subject);
    action.GetBody().AssignText(c.body);
    desktop_.opened.clear();
    EXPECT_EQ(action.Execute(), 1);
    EXPECT_EQ(desktop_.opened, std::vector<std::string>{"address " + c.address});
  }
}

// --- Copies -----------------------------------------------------------------------------------

TEST_F(ShellActionsTest, CopyFilesCopiesWhatItCanAndAnswersFailureWhenAnyFileFailed) {
  folder_.Write("src/a.txt", "A");
  folder_.Write("src/b.txt", "B");
  // The link exists but its target doesn't, so the name can be listed and not read.
  fs::create_symlink(folder_.Path() / "src/gone", folder_.Path() / "src/dangling.txt");
  // Opening a pipe for reading normally blocks until something writes to it, so a copy that tried
  // would hang the test instead of failing.
  ASSERT_EQ(::mkfifo((folder_.Path() / "src/pipe").c_str(), 0600), 0);
  AddVariable(*tree_.page, u"Src", VariableText, u"\"" + folder_.Wide("src") + u"\"");
  auto& action = AddAction<CPrtActCopyFiles>(*tree_.item, ActionTypeCopyFiles);
  action.GetDestination().AssignText(folder_.Wide("out"));
  action.AddFile(u"%Src%\\a.txt");
  EXPECT_EQ(action.Execute(), 1);
  EXPECT_EQ(folder_.Read("out/a.txt"), "A");

  for (const char16_t* unreadable : {u"%Src%\\dangling.txt", u"%Src%\\pipe", u"%Src%\\missing"}) {
    SCOPED_TRACE(Narrow(unreadable));
    CPrtActCopyFiles& failing = AddAction<CPrtActCopyFiles>(*tree_.item, ActionTypeCopyFiles);
    failing.GetDestination().AssignText(folder_.Wide("out2"));
    failing.AddFile(u"%Src%\\a.txt");
    // Placed between two good files: b.txt arrives only if the copy carries on after the failure.
    failing.AddFile(unreadable);
    failing.AddFile(u"%Src%\\b.txt");
    EXPECT_EQ(failing.Execute(), 0);
    EXPECT_EQ(folder_.Read("out2/a.txt"), "A");
    EXPECT_EQ(folder_.Read("out2/b.txt"), "B");
    // Otherwise the next round would find a.txt and b.txt already there and prove nothing.
    fs::remove_all(folder_.Path() / "out2");
  }
}

TEST_F(ShellActionsTest, CopyActionsStartAtTheDocumentsFolder) {
  CMenuVariable* documents = tree_.project.GetInnerVariable(InnerVariableMyDocuments);
  ASSERT_NE(documents, nullptr);
  // With an empty documents folder, the comparisons below would only be checking for a lone
  // backslash.
  ASSERT_FALSE(ValueOf(documents).empty());
  auto& files = AddAction<CPrtActCopyFiles>(*tree_.item, ActionTypeCopyFiles);
  auto& folder = AddAction<CPrtActCopyFolder>(*tree_.item, ActionTypeCopyFolder);
  EXPECT_EQ(files.GetDestination().GetValue(), ValueOf(documents) + u"\\");
  EXPECT_EQ(folder.GetDestination().GetValue(), ValueOf(documents) + u"\\");
}

TEST_F(ShellActionsTest, ACopyIntoAChosenFolderNotesItAndAddsTheSubFolder) {
  folder_.Write("src/a.txt", "A");
  fs::create_directories(folder_.Path() / "chosen");
  CMenuVariable* last = tree_.project.GetInnerVariable(InnerVariableLastSelected);
  // A known starting value, so that the cancelled run can be shown to leave it alone.
  Assign(last, ValueKindString, u"before");
  auto& files = AddAction<CPrtActCopyFiles>(*tree_.item, ActionTypeCopyFiles);
  // With this at 0 the action asks for the folder instead of using its destination text.
  files.fixedDestination = 0;
  files.AddFile(folder_.Wide("src/a.txt"));
  files.GetSubFolder().AssignText(u"Data");

  EXPECT_EQ(RunWithPicker(files, u""), 0); // cancelled
  EXPECT_EQ(ValueOf(last), u"before");
  EXPECT_FALSE(fs::exists(folder_.Path() / "chosen/Data"));

  EXPECT_EQ(RunWithPicker(files, folder_.Wide("chosen")), 1);
  // The variable notes the folder as chosen, without "Data", although the files go into the
  // sub-folder.
  EXPECT_EQ(ValueOf(last), folder_.Wide("chosen"));
  EXPECT_EQ(folder_.Read("chosen/Data/a.txt"), "A");

  auto& copyFolder = AddAction<CPrtActCopyFolder>(*tree_.item, ActionTypeCopyFolder);
  copyFolder.fixedDestination = 0;
  copyFolder.GetSource().AssignText(folder_.Wide("src"));
  EXPECT_EQ(RunWithPicker(copyFolder, u""), 0);
  fs::create_directories(folder_.Path() / "second");
  EXPECT_EQ(RunWithPicker(copyFolder, folder_.Wide("second")), 1);
  // The contents of the source land directly in the chosen folder; no "src" folder is made inside
  // it.
  EXPECT_EQ(folder_.Read("second/a.txt"), "A");
  EXPECT_EQ(ValueOf(last), folder_.Wide("second"));
}

TEST_F(ShellActionsTest, CopyFolderTakesSubFoldersOnlyWhenAskedAndAnswersFailures) {
  folder_.Write("src/top.txt", "T");
  folder_.Write("src/sub/deep.txt", "D");
  auto& action = AddAction<CPrtActCopyFolder>(*tree_.item, ActionTypeCopyFolder);
  action.GetSource().AssignText(folder_.Wide("src"));
  // Neither "flat" nor "made" exists yet, so the action has to create both levels.
  action.GetDestination().AssignText(folder_.Wide("flat\\made"));
  action.includeSubFolders = 0;
  EXPECT_EQ(action.Execute(), 1);
  EXPECT_EQ(folder_.Read("flat/made/top.txt"), "T");
  EXPECT_FALSE(fs::exists(folder_.Path() / "flat/made/sub"));

  // A file where a sub-folder must go: the rest is copied, the answer is a failure.
  folder_.Write("tree/sub", "in the way");
  action.GetDestination().AssignText(folder_.Wide("tree"));
  action.includeSubFolders = 1;
  EXPECT_EQ(action.Execute(), 0);
  EXPECT_EQ(folder_.Read("tree/top.txt"), "T");

  // With the obstacle gone the same action succeeds, and the top.txt copied by the failed run
  // doesn't get in its way.
  fs::remove(folder_.Path() / "tree/sub");
  EXPECT_EQ(action.Execute(), 1);
  EXPECT_EQ(folder_.Read("tree/sub/deep.txt"), "D");

  // A missing source is a failure, not an empty copy that succeeds.
  action.GetSource().AssignText(folder_.Wide("no such folder"));
  EXPECT_EQ(action.Execute(), 0);
}

} // namespace
} // namespace act_test
