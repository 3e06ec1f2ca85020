/*
 * Checks the values the platform layer reports about the system: the state folder, the user's
 * special folders, the version, the screen and the clock. The folder tests steer the answers
 * through environment variables and files under a root folder of their own. The last test covers
 * the switch between integrations, where the free functions answer from whichever one is installed
 * for the process.
 */
#include "platform/base/system_values.h"

#include "platform/base/encoding.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::SpecialFolder;

// Sets an environment variable for the span of a test and puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  // Empty means the variable was not set, which differs from set to an empty string and is undone
  // with unsetenv.
  std::optional<std::string> old_;
};

class SystemValuesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    root_ = fs::temp_directory_path() /
            ("vantorel-system-values-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was cut off may have left this very folder behind.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(SystemValuesTest, StateFolderFollowsXdgStateHomeWhenAbsolute) {
  {
    // The path is a temporary, which is fine: setenv copies the string before the statement ends.
    ScopedEnv state("XDG_STATE_HOME", (root_ / "state").c_str());
    EXPECT_EQ(platform::UserStateFolder(), root_ / "state" / "vantorel");
  }
  {
    ScopedEnv home("HOME", root_.c_str());
    // A relative path is ignored, with the same result as the unset variable below.
    ScopedEnv state("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(platform::UserStateFolder(), root_ / ".local" / "state" / "vantorel");
  }
  {
    ScopedEnv home("HOME", root_.c_str());
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(platform::UserStateFolder(), root_ / ".local" / "state" / "vantorel");
  }
}

TEST_F(SystemValuesTest, SpecialFoldersAreTheXdgFolders) {
  const fs::path config = root_ / "config";
  fs::create_directories(config);
  // The folder names are unusual on purpose of the check: $HOME/Docs must come out as Docs under
  // root_, which a built-in default would not give.
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                                              "XDG_DESKTOP_DIR=\"$HOME/Table\"\n"
                                              "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n"
                                              "XDG_PICTURES_DIR=\"$HOME/Photos\"\n";
  ScopedEnv home("HOME", root_.c_str());
  ScopedEnv configHome("XDG_CONFIG_HOME", config.c_str());
  ScopedEnv dataHome("XDG_DATA_HOME", (root_ / "data").c_str());

  platform::DefaultIntegration values;
  const auto folder = [&](SpecialFolder which) {
    return platform::Utf16ToUtf8(values.GetSpecialFolder(which));
  };
  EXPECT_EQ(folder(SpecialFolder::Documents), (root_ / "Docs").string());
  EXPECT_EQ(folder(SpecialFolder::Desktop), (root_ / "Table").string());
  EXPECT_EQ(folder(SpecialFolder::Music), (root_ / "Tunes").string());
  EXPECT_EQ(folder(SpecialFolder::Pictures), (root_ / "Photos").string());
  // This one comes from XDG_DATA_HOME and not from user-dirs.dirs.
  EXPECT_EQ(folder(SpecialFolder::LocalAppData), (root_ / "data").string());
}

TEST_F(SystemValuesTest, DefaultProviderReportsTheVersionProfileScreenAndClock) {
  platform::DefaultIntegration values;
  const platform::OsVersion version = values.GetOsVersion();
  EXPECT_EQ(version.platformId, platform::VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(version.major, 10);
  EXPECT_EQ(version.minor, 0);
  EXPECT_EQ(version.productType, platform::VER_NT_WORKSTATION);
  EXPECT_TRUE(version.x64);

  // The offscreen platform of the tests has one screen of a fixed size.
  const SIZE screen = values.GetScreenSize();
  EXPECT_GT(screen.cx, 0);
  EXPECT_GT(screen.cy, 0);
  EXPECT_EQ(values.GetScreenSize().cx, screen.cx);

  const platform::LocalDateTime now = values.GetLocalDateTime();
  // The clock is the real one, so only ranges can be checked.
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.dayOfWeek, 0);
  EXPECT_LE(now.dayOfWeek, 6);
}

TEST_F(SystemValuesTest, TheInstalledIntegrationAnswersInPlaceOfTheSystem) {
  // The rest relies on the test platform being the installed integration from the start.
  EXPECT_EQ(&platform::GetIntegration(), &TestPlatform());
  TestPlatform().SetOsVersion(platform::OsVersion{platform::VER_PLATFORM_WIN32_NT, 5});
  TestPlatform().SetSysColor(15, RGB(1, 2, 3));
  EXPECT_EQ(platform::GetOsVersion().major, 5);
  EXPECT_EQ(platform::GetIntegration().GetSysColor(15), RGB(1, 2, 3));
  EXPECT_EQ(platform::GetIntegration().GetSysColor(31), 0u);
  // Drops both overrides at once: the version goes back from 5 to 10 and colour 15 to its default
  // grey.
  TestPlatform().Reset();
  EXPECT_EQ(platform::GetOsVersion().major, 10);
  EXPECT_EQ(platform::GetIntegration().GetSysColor(15), RGB(240, 240, 240));
  // Null takes the test platform out, and GetIntegration then answers with another object.
  platform::InstallIntegration(nullptr);
  EXPECT_NE(&platform::GetIntegration(), &TestPlatform());
  // The installed integration is shared by the whole process, so tests that run later need it put
  // back.
  platform::InstallIntegration(&TestPlatform());
}

} // namespace
