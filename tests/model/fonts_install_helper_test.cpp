/*
 * Runs the font installer against a real font file and asks the platform whether the face can be
 * used. The fixture writes a renamed font into a temporary folder before each of its tests, so the
 * family is one the system lacks. Installing makes a face available to the whole process and
 * RemovePrivateFonts takes it back, so the tests that add a font remove it before they end;
 * otherwise it could leak into the next one.
 */
#include "model/fonts_install_helper.h"

#include "common/temp_folder.h"
#include "font_fixture.h"
#include "platform/text/fonts.h"
#include "platform/base/fs_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FontsInstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(folder_ / "Fonts");
    file_ = folder_ / "Fonts" / "vantorel.ttf";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // font file.
    ASSERT_TRUE(font_fixture::WriteRenamedFont(file_));
  }
  std::u16string File() const { return platform::FromFsPath(file_); }

  // Has to be declared before folder_, whose initialiser calls it: members are built in
  // declaration order.
  test_common::TempFolder temp_;
  const fs::path folder_ = temp_.Path();
  fs::path file_;
};

struct CountingListener : IFontHelperEvents {
  int calls = 0;
  void OnFontsChanged(int code, const CVectorPtr<tagFONT_DETAILS>& fonts) override {
    EXPECT_EQ(code, 0);
    ++calls;
  }
};

TEST_F(FontsInstallTest, AProjectFontIsUsableAfterInstallAndGoneAfterRemoval) {
  // Proves the starting point; with the family already present, the later checks would show
  // nothing.
  ASSERT_FALSE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  CFontsInstallHelper helper;
  EXPECT_EQ(helper.FindFont(font_fixture::kFamily), 0);
  CountingListener listener;
  helper.AddListener(&listener);

  ASSERT_TRUE(helper.InstallFont(font_fixture::kFamily, File()));
  EXPECT_TRUE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  EXPECT_EQ(listener.calls, 1);
  ASSERT_TRUE(helper.InstallFont(font_fixture::kFamily, File())); // counted, not added again
  // The second install raises the use count to 2 but leaves the set of fonts unchanged, so
  // listeners are not called.
  EXPECT_EQ(listener.calls, 1);
  tagFONT_DETAILS* record = nullptr;
  ASSERT_GT(helper.FindFont(font_fixture::kFamily, &record), 0);
  EXPECT_EQ(record->useCount, 2);
  EXPECT_EQ(record->installedHere, 1);
  EXPECT_EQ(record->systemFont, 0);

  std::u16string path;
  EXPECT_TRUE(helper.FindFontFile(font_fixture::kFamily, path, true));
  EXPECT_EQ(path, File());
  std::u16string folder;
  EXPECT_TRUE(helper.GetFontFile(font_fixture::kFamily, folder, false));
  // With false as the last argument the result is the folder, including a trailing slash, not the
  // file.
  EXPECT_EQ(folder, platform::FromFsPath(folder_ / "Fonts") + u"/");

  helper.RemovePrivateFonts();
  EXPECT_FALSE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  EXPECT_EQ(helper.FindFont(font_fixture::kFamily), 0);
  // The listener is declared after the helper and so is destroyed first; removing it keeps the
  // helper from holding a dead pointer.
  helper.RemoveListener(&listener);
}

TEST_F(FontsInstallTest, AProjectFontUnderAnotherFaceNameIsUsableThroughAnAlias) {
  CFontsInstallHelper helper;
  ASSERT_TRUE(helper.InstallFont(u"Demo Face", File()));
  EXPECT_TRUE(platform::IsFontFamilyAvailable(u"Demo Face"));
  helper.RemovePrivateFonts();
  EXPECT_FALSE(platform::IsFontFamilyAvailable(u"Demo Face"));
}

TEST_F(FontsInstallTest, SystemFacesAreKnownAndNeverAddedOrRemoved) {
  CFontsInstallHelper helper;
  tagFONT_DETAILS* record = nullptr;
  ASSERT_GT(helper.FindFont(u"Liberation Sans", &record), 0);
  EXPECT_EQ(record->systemFont, 1);
  EXPECT_EQ(helper.FindFont(u"liberation sans"), 0); // face names compare case-sensitively
  // Succeeds although the path does not exist: a face the system already has needs no file.
  EXPECT_TRUE(helper.InstallFont(u"Liberation Sans", u"/nowhere.ttf"));
  EXPECT_EQ(record->useCount, 1);

  std::u16string path;
  // With true the search leaves out system fonts; with false the same face is found.
  EXPECT_FALSE(helper.FindFontFile(u"Liberation Sans", path, true));
  ASSERT_TRUE(helper.FindFontFile(u"Liberation Sans", path, false));
  EXPECT_TRUE(fs::exists(platform::ToFsPath(path))) << std::string(path.begin(), path.end());

  helper.RemovePrivateFonts();
  EXPECT_GT(helper.FindFont(u"Liberation Sans"), 0);
  EXPECT_TRUE(platform::IsFontFamilyAvailable(u"Liberation Sans"));
}

TEST_F(FontsInstallTest, MissingAndBrokenFilesAreNotAdded) {
  CFontsInstallHelper helper;
  EXPECT_FALSE(helper.InstallFont(u"Nope", u""));
  EXPECT_FALSE(helper.InstallFont(u"Nope", platform::FromFsPath(folder_ / "missing.ttf")));
  // The file exists but holds no font data, so this case gets past a mere existence check, unlike
  // the one above.
  std::ofstream(folder_ / "broken.ttf") << "not a font";
  EXPECT_FALSE(helper.InstallFont(u"Nope", platform::FromFsPath(folder_ / "broken.ttf")));
  EXPECT_EQ(helper.FindFont(u"Nope"), 0);
}

TEST(FontsInstallHelperTest, TheProcessWideInstallerGoesWithItsObject) {
  {
    CFontsInstallHelper helper;
    // Registers a plain pointer to a local object; the block ends its life so that the lookup
    // afterwards can show the pointer was reset.
    SetFontsInstallHelper(&helper);
    EXPECT_EQ(GetFontsInstallHelper(), &helper);
  }
  EXPECT_EQ(GetFontsInstallHelper(), nullptr);
}

} // namespace
