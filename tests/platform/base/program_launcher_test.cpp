/*
 * Checks starting programs and the shell-style execute built around it. Small shell scripts in a
 * temporary folder act as the programs: one records its arguments and working folder, the other
 * blocks until a file appears, so a launch is observed through files. What is not a program goes
 * to a recorder set as the desktop opener, and the test compares what it was given.
 */
#include "platform/base/program_launcher.h"

#include "common/test_integration.h"
#include "platform/base/desktop_opener.h"
#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/base/shell.h"
#include "platform/base/shell_execute.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the event loop until the condition holds or a generous bound passes.
bool WaitUntil(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the time, so one that already holds returns at once. The bound
  // is 20 seconds. processEvents returns early when nothing is pending, and the short sleep then
  // keeps the loop from spinning.
  while (!condition()) {
    if (timer.elapsed() > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ::usleep(1000);
  }
  return true;
}

// A process that ended but was not collected keeps its folder in /proc, so true means that it was
// collected too.
bool ProcessGone(int pid) {
  return !fs::exists("/proc/" + std::to_string(pid));
}

// Each test gets a fresh folder with both scripts, and the files they exchange with the test lie
// there as well.
class LauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the pattern has to be writable and holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "vantorel-launch-XXXXXX").native();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Writes one line per argument, in brackets, to the file named by its first argument.
    echo_ = Script("echo-args", "out=\"$1\"; shift; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
                                "done > \"$out\"; pwd >> \"$out\"");
    // Waits until the file named by its first argument exists, then writes the second.
    hold_ = Script("hold", "while [ ! -e \"$1\" ]; do sleep 0.01; done; : > \"$2\"");
  }
  void TearDown() override {
    // With an error code the removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Linux refuses to execute a file that is still open for writing. The stream is a temporary, so
  // it is closed at the end of its statement, before any launch.
  fs::path Script(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  fs::path echo_;
  fs::path hold_;
};

TEST_F(LauncherTest, WaitsForTheExitCodeAndFailsForWhatCannotRun) {
  platform::ProgramLaunch launch;
  launch.wait = true;
  launch.program = platform::FindProgram("true");
  // FindProgram gives an empty path when it finds nothing, and launching that would make the
  // checks below meaningless.
  ASSERT_FALSE(launch.program.empty());
  platform::LaunchedProgram run = platform::LaunchProgram(launch);
  EXPECT_TRUE(run.started && run.ended);
  EXPECT_EQ(run.exitCode, 0);
  launch.program = platform::FindProgram("false");
  EXPECT_EQ(platform::LaunchProgram(launch).exitCode, 1);

  // A missing file and a folder cannot be executed; both must count as not started, not as a run
  // with an error code.
  for (const fs::path& bad : {dir_ / "missing", dir_}) {
    launch.program = bad;
    EXPECT_FALSE(platform::LaunchProgram(launch).started) << bad;
  }
  launch.program = echo_;
  // The program itself is fine here, but it must not run in some other folder instead.
  launch.workingFolder = dir_ / "no-such-folder";
  EXPECT_FALSE(platform::LaunchProgram(launch).started);
  EXPECT_TRUE(platform::FindProgram("no-such-program-anywhere").empty());
  EXPECT_TRUE(platform::FindProgram((dir_ / "missing").native()).empty());
}

TEST_F(LauncherTest, ArgumentsArriveUnchangedInTheWorkingFolder) {
  fs::create_directories(dir_ / "work dir");
  platform::ProgramLaunch launch;
  launch.program = echo_;
  // No shell may touch these: one would expand $HOME and "*", split at blanks and drop the empty
  // text. The script takes the first argument as its output file and prints the other six in
  // brackets, then its working folder.
  launch.arguments = {(dir_ / "out").native(),
                      "two words",
                      "say \"hi\"",
                      "back\\slash\\",
                      "$HOME;echo x|cat&",
                      "*",
                      ""};
  launch.workingFolder = dir_ / "work dir";
  launch.wait = true;
  EXPECT_EQ(platform::LaunchProgram(launch).exitCode, 0);
  EXPECT_EQ(Read(dir_ / "out"), "[two words]\n[say \"hi\"]\n[back\\slash\\]\n[$HOME;echo x|cat&]\n"
                                "[*]\n[]\n" +
                                    (dir_ / "work dir").native() + "\n");
}

TEST_F(LauncherTest, AProgramNotWaitedForRunsOnAndIsCollectedWhenItEnds) {
  struct Case {
    bool wait;
    std::uint32_t milliseconds;
  };
  // No wait at all and a wait of 50 ms that runs out must end alike: started, not ended, and the
  // program left running.
  for (const Case c : {Case{false, 0}, Case{true, 50}}) {
    SCOPED_TRACE(c.wait);
    // A "go" left over from the first round would let the second script end at once.
    fs::remove(dir_ / "go");
    fs::remove(dir_ / "done");
    platform::ProgramLaunch launch;
    launch.program = hold_;
    launch.arguments = {(dir_ / "go").native(), (dir_ / "done").native()};
    launch.wait = c.wait;
    launch.waitMilliseconds = c.milliseconds;
    const platform::LaunchedProgram run = platform::LaunchProgram(launch);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.ended); // it waits for "go", which nobody has made yet
    EXPECT_FALSE(fs::exists(dir_ / "done"));
    EXPECT_FALSE(ProcessGone(run.processId));
    // Releases the script; the "done" it then writes shows that it lived on after LaunchProgram
    // had returned.
    std::ofstream(dir_ / "go") << "";
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "done"); }));
    // Once it ended nothing of it is left (no process entry waiting to be collected).
    EXPECT_TRUE(WaitUntil([&] { return ProcessGone(run.processId); }));
  }
}

TEST_F(LauncherTest, ElevationGoesThroughPkexecWhenItIsInstalled) {
  // PATH belongs to the whole process, and other tests find their programs through it, so it is
  // put back below.
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  fs::create_directories(dir_ / "bin");
  // A stand-in that notes how it was called and runs what it was asked to.
  Script("bin/pkexec",
         "printf '%s\\n' \"$@\" > \"" + (dir_ / "elevated").native() + "\"; exec \"$@\"");
  platform::ProgramLaunch launch;
  launch.program = echo_;
  launch.arguments = {(dir_ / "out").native(), "x y"};
  launch.elevated = true;
  launch.wait = true;

  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  EXPECT_EQ(platform::LaunchProgram(launch).exitCode, 0);
  // The program comes first and its arguments follow unchanged, with "x y" still in one piece.
  EXPECT_EQ(Read(dir_ / "elevated"), echo_.native() + "\n" + (dir_ / "out").native() + "\nx y\n");
  EXPECT_EQ(Read(dir_ / "out").substr(0, 6), "[x y]\n");

  // Both files go, so that what is found after the second run comes from that run.
  fs::remove(dir_ / "elevated");
  fs::remove(dir_ / "out");
  ::setenv("PATH", "/nonexistent", 1); // no pkexec: the program runs as it is
  EXPECT_EQ(platform::LaunchProgram(launch).exitCode, 0);
  ::setenv("PATH", savedPath.c_str(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "elevated"));
  EXPECT_EQ(Read(dir_ / "out").substr(0, 6), "[x y]\n");
}

// --- The shell's execute ------------------------------------------------------------------------

class Recorder : public platform::IDesktopOpener {
public:
  // Registers itself as the desktop opener for as long as it lives, and the destructor sets the
  // opener back to null. Both Open methods report success and note which of them was called with
  // what.
  Recorder() { TestPlatform().SetDesktopOpener(this); }
  ~Recorder() override { TestPlatform().SetDesktopOpener(nullptr); }
  bool OpenAddress(std::u16string_view address) override {
    opened.push_back("address " + platform::Utf16ToUtf8(address));
    return true;
  }
  bool OpenPath(const fs::path& path) override {
    opened.push_back("path " + path.native());
    return true;
  }
  std::vector<std::string> opened;
};

// One letter before the colon is a drive and not a scheme, so "c:" is no address while "a1:" is. A
// scheme begins with a letter, which rules out "1a:", and a slash or a blank before the colon
// rules out "/tmp/a:b" and "a b:".
TEST(ShellAddress, SchemesAreTwoCharactersAtLeast) {
  for (const char16_t* text : {u"http://x", u"mailto:a", u"file:///tmp", u"svn+ssh://h", u"a1:"})
    EXPECT_TRUE(platform::IsShellAddress(text)) << platform::Utf16ToUtf8(text);
  for (const char16_t* text : {u"C:\\dir", u"c:", u"www.x.org", u"/tmp/a:b", u"1a:", u"a b:", u""})
    EXPECT_FALSE(platform::IsShellAddress(text)) << platform::Utf16ToUtf8(text);
}

TEST_F(LauncherTest, ExecuteStartsProgramsAndHandsEverythingElseToTheDesktop) {
  Recorder desktop;
  std::ofstream(dir_ / "Manual.PDF") << "%PDF";
  fs::create_directories(dir_ / "Folder");
  const std::u16string base = platform::FromFsPath(dir_);

  platform::ShellExecuteRequest request;
  // The escape %40 must reach the desktop as it is, not decoded to "@".
  request.file = u"mailto:a%40b";
  EXPECT_TRUE(platform::ShellExecute(request));
  request.file = base + u"\\manual.pdf"; // a stored path: "\" and another case
  EXPECT_TRUE(platform::ShellExecute(request));
  request.file = base + u"/Folder";
  EXPECT_TRUE(platform::ShellExecute(request));
  // A path that does not exist fails here and is not passed on to the desktop.
  request.file = base + u"/missing.txt";
  EXPECT_FALSE(platform::ShellExecute(request));
  request.file.clear();
  EXPECT_FALSE(platform::ShellExecute(request));
  // Three records for five requests: the two that failed left none, and manual.pdf arrived in its
  // spelling on disk.
  EXPECT_EQ(desktop.opened, (std::vector<std::string>{"address mailto:a%40b",
                                                      "path " + (dir_ / "Manual.PDF").native(),
                                                      "path " + (dir_ / "Folder").native()}));

  // A program gets its line of parameters as arguments; a bare name is found in PATH.
  request.file = platform::FromFsPath(echo_);
  // The line is split by the Windows rules: the quotes keep "a b" together, and the backslash
  // makes the quote in c"d a literal one.
  request.parameters = u"\"" + platform::FromFsPath(dir_ / "out") + u"\" \"a b\" c\\\"d";
  request.directory = base;
  request.wait = true;
  EXPECT_TRUE(platform::ShellExecute(request));
  EXPECT_EQ(Read(dir_ / "out"), "[a b]\n[c\"d]\n" + dir_.native() + "\n");
  request.file = u"true";
  request.parameters.clear();
  EXPECT_TRUE(platform::ShellExecute(request));
  // Still three, so neither program went to the desktop.
  EXPECT_EQ(desktop.opened.size(), 3u);
}

TEST_F(LauncherTest, ACopyRefusesAPipeInPlaceOfAFileWithoutWaitingForAWriter) {
  // Opening a pipe to read blocks until a writer comes, and none does here, so a copy that simply
  // opened its source would hang the test.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(platform::CopyFileReplacing(dir_ / "pipe", dir_ / "copy"));
  EXPECT_FALSE(fs::exists(dir_ / "copy"));
}

} // namespace
