/*
 * Checks how folders are found from the environment: a private temporary folder, the configuration
 * folder and the shared data folder. The first is the strict one, since PrivateTempFolder creates
 * the folder if needed but answers an empty path when what it finds there is open to others, a
 * link or a file. Environment changes are scoped, so each case starts from known variables.
 */
#include "platform/base/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Sets (or with null unsets) an environment variable for the span of a scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would put the old value back a second time, possibly over a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  std::optional<std::string> old_;
};

class UserFoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "vantorel-folders-XXXXXX").native();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(UserFoldersTest, PrivateTempFolderIsMadeForThisUserAloneAndRefusedOtherwise) {
  // The runtime folder would be preferred over TMPDIR, so it has to be unset for the first part.
  const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  const ScopedEnv tmp("TMPDIR", root_.c_str());
  const fs::path expected = root_ / ("vantorel-" + std::to_string(::getuid()));
  EXPECT_EQ(PrivateTempFolder(), expected);
  struct stat info {};
  // lstat looks at the entry itself, where stat would follow a link.
  ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(PrivateTempFolder(), expected); // found again

  // Open to others, a link to a folder, a file: refused and left as they are.
  fs::permissions(expected, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // The mode is now 0750, and access for the group alone is enough to refuse it.
  EXPECT_EQ(PrivateTempFolder(), fs::path());
  fs::remove(expected);
  fs::create_directory(root_ / "elsewhere");
  // The target is private itself, so the link is the only ground left for refusing.
  fs::permissions(root_ / "elsewhere", fs::perms::owner_all);
  fs::create_directory_symlink(root_ / "elsewhere", expected);
  EXPECT_EQ(PrivateTempFolder(), fs::path());
  EXPECT_TRUE(fs::is_symlink(expected));
  fs::remove(expected);
  {
    std::FILE* file = std::fopen(expected.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  EXPECT_EQ(PrivateTempFolder(), fs::path());

  // The runtime folder when it is set, checked the same way.
  fs::create_directory(root_ / "run");
  fs::permissions(root_ / "run", fs::perms::owner_all);
  {
    const ScopedEnv run("XDG_RUNTIME_DIR", (root_ / "run").c_str());
    EXPECT_EQ(PrivateTempFolder(), root_ / "run");
  }
  // Takes effect after the scoped value above has been undone, so the answer must come from TMPDIR
  // again.
  const ScopedEnv relative("XDG_RUNTIME_DIR", "run"); // not absolute: not used
  // Clears away the plain file made above, which would still be refused.
  fs::remove(expected);
  EXPECT_EQ(PrivateTempFolder(), expected);
}

TEST_F(UserFoldersTest, ConfigurationAndSharedDataFoldersFollowTheEnvironment) {
  {
    const ScopedEnv config("XDG_CONFIG_HOME", "/conf/here");
    EXPECT_EQ(UserConfigFolder(), fs::path("/conf/here"));
  }
  {
    const ScopedEnv config("XDG_CONFIG_HOME", "relative");
    const ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(UserConfigFolder(), fs::path("/home/someone/.config"));
  }
  // The first absolute entry wins. In "relative::/usr/share" the relative entry and the empty one
  // between the colons are skipped; an unset or empty variable gives /usr/local/share.
  const struct {
    const char* dirs;
    const char* expected;
  } cases[] = {
      {nullptr, "/usr/local/share"},
      {"/opt/share:/usr/share", "/opt/share"},
      {"relative::/usr/share", "/usr/share"},
      {"", "/usr/local/share"},
  };
  for (const auto& c : cases) {
    const ScopedEnv dirs("XDG_DATA_DIRS", c.dirs);
    // A null pointer must not be streamed as a string, so the unset case gets a label.
    EXPECT_EQ(SharedDataFolder(), fs::path(c.expected)) << (c.dirs ? c.dirs : "(unset)");
  }
}

} // namespace
