/*
 * Checks how folder kinds turn into paths, after setting the environment and the platform's
 * folders to known values. The fixture overrides the XDG variables and TMPDIR through Save, which
 * keeps the old values, and TearDown puts them back. One test compares a table of kinds with and
 * without a product folder; the other covers a short buffer, the fallback for the temporary
 * folder, and paths joined from a sub-folder and a file name.
 */
#include "storage/special_folders.h"

#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/base/program_runner.h"

#include "common/test_integration.h"
#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SpecialFoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestPlatform().SetSpecialFolder(platform::SpecialFolder::Documents, u"/home/u/Documents");
    TestPlatform().SetSpecialFolder(platform::SpecialFolder::LocalAppData, local_);
    Save("XDG_CONFIG_HOME", "/home/u/.config");
    Save("XDG_DATA_DIRS", "/usr/share");
    // Removed, so that the temporary folder is looked for under TMPDIR, which points into the
    // scratch folder.
    Save("XDG_RUNTIME_DIR", nullptr);
    Save("TMPDIR", scratch_.Path().c_str());
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void Save(const char* name, const char* value) {
    // The old value is copied before setenv runs, as setenv may invalidate the pointer from
    // getenv. Save each name once per test: TearDown restores in saving order, so a second save
    // would bring back the override.
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::u16string Temp() const {
    return platform::FromFsPath(scratch_.Path() / ("vantorel-" + std::to_string(::getuid()))) +
           u"/";
  }

  storage_test::ScratchFolder scratch_;
  // Ends in a slash while the Documents path does not; the results have a single slash in both
  // cases.
  std::u16string local_ = u"/home/u/.local/share/";
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SpecialFoldersTest, EachKindWithAndWithoutTheProductFolder) {
  const std::u16string exe =
      platform::FromFsPath(platform::GetRunningModulePath().parent_path()) + u"/";
  // The program and temporary kinds ignore the product name, so their two columns are equal. The
  // last two kinds give no folder.
  const struct {
    int kind;
    std::u16string withProduct;
    std::u16string without;
  } cases[] = {
      {CSIDL_PERSONAL, u"/home/u/Documents/Demo/", u"/home/u/Documents/"},
      {CSIDL_APPDATA, u"/home/u/.config/Demo/", u"/home/u/.config/"},
      {CSIDL_LOCAL_APPDATA, u"/home/u/.local/share/Demo/", u"/home/u/.local/share/"},
      {CSIDL_COMMON_APPDATA, u"/usr/share/Demo/", u"/usr/share/"},
      {CSIDL_PROGRAM_FILES, exe, exe},
      {kFolderKindTemporary, Temp(), Temp()},
      {0x0024, u"", u""},
      {0x10001, u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetSpecialFolder(c.kind, u"Demo"), c.withProduct);
    EXPECT_EQ(GetSpecialFolder(c.kind, u""), c.without);
    // A null buffer asks for the size needed, terminator included; 0 means that there is no
    // folder.
    EXPECT_EQ(GetSpecialFolderText(c.kind, u"Demo", nullptr, 0),
              c.withProduct.empty() ? 0 : static_cast<int>(c.withProduct.size()) + 1);
  }
}

TEST_F(SpecialFoldersTest, BoundedTextsAndBuiltPaths) {
  char16_t buffer[8];
  // Seven characters and the terminator fit, yet the result is the full 16 + 1 = 17, so a caller
  // can tell that the text was cut.
  EXPECT_EQ(GetSpecialFolderText(CSIDL_APPDATA, u"", buffer, 8), 17);
  EXPECT_EQ(std::u16string(buffer), u"/home/u");

  // A private temporary folder that cannot be had gives the user's data folder.
  fs::create_directory(scratch_.Path() / "other");
  // The link leads to a real directory, but a link in this place is still not accepted.
  fs::create_directory_symlink(scratch_.Path() / "other",
                               scratch_.Path() / ("vantorel-" + std::to_string(::getuid())));
  EXPECT_EQ(GetSpecialFolder(kFolderKindTemporary, u""), u"/home/u/.local/share/");

  local_ = platform::FromFsPath(scratch_.Path() / "local");
  TestPlatform().SetSpecialFolder(platform::SpecialFolder::LocalAppData, local_);
  const std::u16string base = local_ + u"/Demo/";
  // The two slashes after the sub-folder become one, and the last argument asks for the folders to
  // be created.
  EXPECT_EQ(
      GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, u"Demo", u"Setup.vdata//", u"variable.dat", true),
      base + u"Setup.vdata/variable.dat");
  EXPECT_TRUE(fs::is_directory(scratch_.Path() / "local" / "Demo" / "Setup.vdata"));
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, u"Demo", u"Cache", u"", false),
            base + u"Cache/");
  EXPECT_FALSE(fs::exists(scratch_.Path() / "local" / "Demo" / "Cache"));
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA, u"Demo", u"", u"a.txt", false),
            base + u"a.txt");
  // A kind without a folder builds only the sub-folder and the file name.
  EXPECT_EQ(GetSpecialFolderPath(0x0024, u"Demo", u"Sub", u"file.dat", false), u"Sub/file.dat");

  // The 8-bit path of the plug-ins is UTF-8, whatever the names hold.
  EXPECT_EQ(GetSpecialFolderPathA(CSIDL_APPDATA, u"Pr\u00F6dukt \u65E5\u672C", u"",
                                  "donn\xC3\xA9"
                                  "es.dat",
                                  false),
            "/home/u/.config/Pr\xC3\xB6"
            "dukt \xE6\x97\xA5\xE6\x9C\xAC/donn\xC3\xA9"
            "es.dat");
}

} // namespace
