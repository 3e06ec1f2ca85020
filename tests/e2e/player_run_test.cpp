// The player program run as a user runs it: a menu made by our writer, started in its own
// process on the X server, looked at through the screen's pixels and driven through XTEST.

#include "e2e_menu.h"
#include "player_process.h"
#include "x_display.h"

#include "common/package_damage.h"
#include "common/temp_folder.h"
#include "objects/saved_variables.h"
#include "platform/base/encoding.h"
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The page's box on the screen: the bounding box of its colour, once it has the page's size.
std::optional<Box> FindPage(Display& display, Rgb colour, Screenshot& shot, int boundMs = 20000) {
  std::optional<Box> box;
  WaitForScreen(
      display,
      [&](const Screenshot& s) {
        box = s.Find(colour);
        return box && box->Width() == kPageSize.cx && box->Height() == kPageSize.cy;
      },
      shot, boundMs);
  if (box && box->Width() == kPageSize.cx && box->Height() == kPageSize.cy) return box;
  return std::nullopt;
}

Box OnScreen(const Box& page, const RECT& rect) {
  return Box{page.left + rect.left, page.top + rect.top, page.left + rect.right,
             page.top + rect.bottom};
}

// Without a window manager the keyboard goes to the window under the pointer: the start-up
// dialogs lie in the middle of the screen.
void PointAtTheMiddle(Display& display) {
  const Screenshot shot = display.Grab();
  display.MoveMouse(shot.width / 2, shot.height / 2);
}

bool HasWindowTitled(Display& display, const std::string& title) {
  const std::vector<std::string> titles = display.WindowTitles();
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

bool WaitForWindowTitled(Display& display, const std::string& title, int boundMs = 20000) {
  Screenshot ignored;
  const bool found = WaitForScreen(
      display, [&](const Screenshot&) { return HasWindowTitled(display, title); }, ignored, boundMs);
  if (!found && std::getenv("VANTOREL_E2E_KEEP")) {
    for (const std::string& t : display.WindowTitles()) fprintf(stderr, "title [%s]\n", t.c_str());
    ignored.SavePpm(std::getenv("VANTOREL_E2E_KEEP"));
  }
  return found;
}

// The value the saved-values file holds for a variable; none without file or value.
std::optional<std::string> SavedValue(const UserFolders& folders, const std::string& exeName,
                                      const char* variable) {
  const fs::path file = folders.state / "vantorel" / (exeName + ".vdata") / "variable.dat";
  std::optional<unfs::Settings> record = ReadSavedVariablesRecord(file);
  if (!record) return {};
  std::u16string text;
  record->SelectNamedKey(variable).ReadWString(text);
  return platform::Utf16ToUtf8(text);
}

class PlayerRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!display.IsOpen() || !display.HasTestInput()) GTEST_SKIP() << "no X server with XTEST";
    // The mouse stays away from where the menu appears until a test clicks.
    display.MoveMouse(0, 0);
  }

  // The test menu packaged as the executable "menu".
  fs::path Package(const MenuOptions& options = {}) {
    std::unique_ptr<CProject> project = BuildTestMenu(options);
    fs::path exe = temp / "menu";
    EXPECT_TRUE(PackageMenu(*project, exe));
    return exe;
  }

  // Starts the menu protected by the password and waits for its dialog, the pointer over it.
  void StartAskingPassword(PlayerProcess& player, const std::u16string& password) {
    ASSERT_TRUE(player.Start(Package(MenuOptions{password}), folders));
    ASSERT_TRUE(WaitForWindowTitled(display, "Password protection"));
    PointAtTheMiddle(display);
  }

  test_common::TempFolder temp;
  UserFolders folders{temp.Path()};
  Display display;
};

TEST_F(PlayerRun, PlaysTheMenuSavesTheValueAndLeavesNoWorkFolder) {
  const fs::path exe = Package();
  Screenshot shot;
  Box textBox;
  std::vector<Rgb> afterClick;
  {
    PlayerProcess player;
    ASSERT_TRUE(player.Start(exe, folders));
    const std::optional<Box> page = FindPage(display, kPageOne, shot);
    ASSERT_TRUE(page) << "the first page never showed";
    EXPECT_EQ(folders.RuntimeEntries(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(shot.At(OnScreen(*page, kGoRect).CentreX(), OnScreen(*page, kGoRect).CentreY()), kGo);
    textBox = OnScreen(*page, kCountTextRect);
    const std::vector<Rgb> before = shot.Crop(textBox);
    EXPECT_NE(std::count(before.begin(), before.end(), Rgb{0, 0, 0}), 0) << "no text shown";

    // A click on Count changes the variable the text shows.
    const Box count = OnScreen(*page, kCountRect);
    display.Click(count.CentreX(), count.CentreY());
    const bool changed =
        WaitForScreen(display, [&](const Screenshot& s) { return s.Crop(textBox) != before; }, shot);
    if (!changed) shot.SavePpm((temp / "after-click.ppm").string());
    if (!changed && std::getenv("VANTOREL_E2E_KEEP")) shot.SavePpm(std::getenv("VANTOREL_E2E_KEEP"));
    ASSERT_TRUE(changed) << "the text did not change";
    afterClick = shot.Crop(textBox);

    // A click on Go opens page two; Close there ends the program.
    const Box go = OnScreen(*page, kGoRect);
    display.Click(go.CentreX(), go.CentreY());
    const std::optional<Box> two = FindPage(display, kPageTwo, shot);
    ASSERT_TRUE(two) << "page two never showed";
    const Box close = OnScreen(*two, kCloseRect);
    display.Click(close.CentreX(), close.CentreY());
    const std::optional<int> code = player.WaitForExit();
    EXPECT_EQ(code, 0);
  }
  EXPECT_EQ(SavedValue(folders, "menu", "clicks"), "1");
  EXPECT_TRUE(folders.RuntimeEntries().empty());

  // The next start shows the saved value; SIGTERM ends it in order.
  PlayerProcess again;
  ASSERT_TRUE(again.Start(exe, folders));
  ASSERT_TRUE(FindPage(display, kPageOne, shot));
  ASSERT_TRUE(WaitForScreen(display, [&](const Screenshot& s) { return s.Crop(textBox) == afterClick; },
                            shot))
      << "the restored value is not shown";
  again.Signal(SIGTERM);
  EXPECT_EQ(again.WaitForExit(), 0);
  EXPECT_TRUE(folders.RuntimeEntries().empty());
  EXPECT_EQ(SavedValue(folders, "menu", "clicks"), "1");
}

TEST_F(PlayerRun, TwoPlayersOfOneNameEachKeepAndDeleteTheirOwnWorkFolder) {
  const fs::path exe = Package();
  PlayerProcess first, second;
  ASSERT_TRUE(first.Start(exe, folders));
  Screenshot shot;
  ASSERT_TRUE(FindPage(display, kPageOne, shot));
  ASSERT_TRUE(second.Start(exe, folders));
  ASSERT_TRUE(WaitForScreen(display, [&](const Screenshot&) { return folders.RuntimeEntries().size() == 2; },
                            shot));
  std::vector<std::string> entries = folders.RuntimeEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"menu", "menu(1)"}));
  second.Signal(SIGINT);
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(folders.RuntimeEntries(), (std::vector<std::string>{"menu"}));
  first.Signal(SIGHUP);
  EXPECT_EQ(first.WaitForExit(), 0);
  EXPECT_TRUE(folders.RuntimeEntries().empty());
}

TEST_F(PlayerRun, PasswordRefusedThenAcceptedThroughTheKeyboard) {
  PlayerProcess player;
  StartAskingPassword(player, u"Open4me");
  ASSERT_FALSE(HasFatalFailure());
  Screenshot shot;
  display.Type("wrong");
  display.PressKey("Return");
  // Still asking, and nothing of the menu shown.
  EXPECT_FALSE(FindPage(display, kPageOne, shot, 1500));
  EXPECT_TRUE(HasWindowTitled(display, "Password protection"));
  EXPECT_TRUE(player.IsRunning());
  display.Type("Open4me");
  display.PressKey("Return");
  ASSERT_TRUE(FindPage(display, kPageOne, shot)) << "the right password did not open the menu";
  player.Signal(SIGTERM);
  EXPECT_EQ(player.WaitForExit(), 0);
  EXPECT_TRUE(folders.RuntimeEntries().empty());
}

TEST_F(PlayerRun, CancelledPasswordEndsWithoutAMessage) {
  PlayerProcess player;
  StartAskingPassword(player, u"secret");
  ASSERT_FALSE(HasFatalFailure());
  display.PressKey("Escape");
  EXPECT_EQ(player.WaitForExit(), 0);
  EXPECT_FALSE(HasWindowTitled(display, "Vantorel"));
  EXPECT_TRUE(folders.RuntimeEntries().empty());
}

// A package whose bytes were damaged, and a player without any package: the message box of the
// start-up comes up, and answering it ends the program.
TEST_F(PlayerRun, DamagedOrMissingPackageShowsTheMessageAndEnds) {
  const fs::path packaged = Package();
  const fs::path damaged = temp / "damaged";
  fs::copy_file(packaged, damaged);
  ASSERT_TRUE(test_common::DamageProjectDataBlock(damaged));
  const fs::path bare = temp / "bare";
  fs::copy_file(PlayerProgram(), bare);
  for (const fs::path& exe : {damaged, bare}) {
    SCOPED_TRACE(exe.filename().string());
    PlayerProcess player;
    ASSERT_TRUE(player.Start(exe, folders));
    ASSERT_TRUE(WaitForWindowTitled(display, "Vantorel"));
    PointAtTheMiddle(display);
    display.PressKey("Return");
    EXPECT_EQ(player.WaitForExit(), 0);
    EXPECT_TRUE(folders.RuntimeEntries().empty());
  }
}

} // namespace
} // namespace e2e
