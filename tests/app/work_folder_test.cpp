/*
 * Checks MakeUniqueFolderName and DeleteWorkFolder on real folders, with a TempFolder for each
 * test. The first takes the wished path in a string, makes a folder under a free name and writes
 * the path it made back into that string; the second removes a tree.
 */
#include "app/work_folder.h"

#include "common/temp_folder.h"
#include "platform/base/fs_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::u16string W(const std::filesystem::path& path) {
  return platform::FromFsPath(path);
}

TEST(WorkFolder, TakesTheFirstFreeNameAndMakesIt) {
  test_common::TempFolder temp;
  const std::filesystem::path base = temp.Path() / "Setup";
  // A file takes a name as much as a folder does.
  std::filesystem::create_directory(base);
  std::ofstream(temp.Path() / "Setup(1)") << "x";

  // Trailing separators of either kind must go before a number is added. "Setup" is a folder and
  // "Setup(1)" a file, so "Setup(2)" is the first free name.
  std::u16string first = W(base) + u"//\\\\";
  ASSERT_TRUE(MakeUniqueFolderName(first));
  EXPECT_EQ(first, W(temp.Path() / "Setup(2)"));
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "Setup(2)"));

  // The folder made by the first call now counts as taken, hence 3.
  std::u16string second = W(base);
  ASSERT_TRUE(MakeUniqueFolderName(second));
  EXPECT_EQ(second, W(temp.Path() / "Setup(3)"));

  std::u16string fresh = W(temp.Path() / "Other") + u"/";
  ASSERT_TRUE(MakeUniqueFolderName(fresh));
  EXPECT_EQ(fresh, W(temp.Path() / "Other"));
}

TEST(WorkFolder, NeverTakesAFolderItDidNotMakeWhenAllNumbersAreUsed) {
  test_common::TempFolder temp;
  const std::filesystem::path base = temp.Path() / "Menu";
  std::filesystem::create_directory(base);
  for (int i = 1; i <= 99; ++i) {
    std::filesystem::create_directory(temp.Path() / ("Menu(" + std::to_string(i) + ")"));
  }
  // The plain name and 1 to 99 are taken, so the answer must be some other "Menu(" name, and an
  // empty folder shows that it was newly made.
  std::u16string path = W(base);
  ASSERT_TRUE(MakeUniqueFolderName(path));
  EXPECT_NE(path.find(u"Menu("), std::u16string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(platform::ToFsPath(path)));
  EXPECT_TRUE(std::filesystem::is_empty(platform::ToFsPath(path)));
  for (int i = 1; i <= 99; ++i) {
    EXPECT_NE(path, W(temp.Path() / ("Menu(" + std::to_string(i) + ")")));
  }
}

TEST(WorkFolder, DeletesTheTreeButNotWhatLinksPointAt) {
  test_common::TempFolder temp;
  const std::filesystem::path outside = temp.Path() / "outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "keep";
  const std::filesystem::path work = temp.Path() / "work";
  std::filesystem::create_directories(work / "Resources" / "deep");
  std::ofstream(work / "Resources" / "deep" / "a.txt") << "a";
  std::filesystem::create_directory_symlink(outside, work / "link");

  // The tree holds a link to a folder outside it: the link must go without being followed, or
  // keep.txt would be lost.
  DeleteWorkFolder(W(work));
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
  DeleteWorkFolder(u""); // nothing
}

} // namespace
