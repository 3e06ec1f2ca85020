/*
 * Checks that FolderWriter creates files only below the folder it was opened on. The test plants
 * links that lead out of the root, writes one good path, tries a row of bad ones through the same
 * writer and then looks outside for changes. At the end it writes the good path again.
 */
#include "platform/base/folder_writer.h"

#include "platform/base/base_test_util.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using vantorel_test::Bytes;
using vantorel_test::FilesBelow;
using vantorel_test::ReadAll;
using vantorel_test::TempFolder;

TEST(FolderWriter, CreatesInsideAndRefusesLinksAndClimbs) {
  TempFolder temp;
  const fs::path root = temp / "work";
  fs::create_directories(temp / "outside");
  fs::create_directories(root / "Sub");
  // The two links are met at different steps: linkdir as a middle component, linkfile as the last
  // one, where following it would overwrite victim.
  fs::create_directory_symlink(temp / "outside", root / "linkdir");
  std::ofstream(temp / "outside" / "victim") << "keep";
  fs::create_symlink(temp / "outside" / "victim", root / "linkfile");

  platform::FolderWriter writer;
  ASSERT_TRUE(writer.Open(root));
  platform::NativeFile out;
  // Missing folders such as "deeper" are made on the way.
  ASSERT_TRUE(writer.CreateFile({u"sub", u"deeper", u"a.txt"}, out)); // "Sub" is reused
  ASSERT_EQ(out.Write("hi", 2), 2u);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadAll(root / "Sub" / "deeper" / "a.txt"), Bytes("hi"));

  // "Sub" is refused because a folder already has that name, and the empty list because it names
  // no file.
  const std::vector<std::vector<std::u16string>> refused = {{u"linkdir", u"x"},
                                                            {u"linkfile"},
                                                            {u".."},
                                                            {u"..", u"x"},
                                                            {u""},
                                                            {u"."},
                                                            {u"a/b"},
                                                            {u"a\\b"},
                                                            {std::u16string(u"a\0b", 3)},
                                                            {u"Sub"},
                                                            {}};
  for (const auto& components : refused) EXPECT_FALSE(writer.CreateFile(components, out));
  // A refusal could still have left something behind, so the target of the links is inspected too.
  EXPECT_EQ(FilesBelow(temp / "outside"), std::vector<std::string>{"victim"});
  EXPECT_EQ(ReadAll(temp / "outside" / "victim"), Bytes("keep"));

  // An existing file is replaced by the new content.
  ASSERT_TRUE(writer.CreateFile({u"Sub", u"deeper", u"a.txt"}, out));
  ASSERT_EQ(out.Write("x", 1), 1u);
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadAll(root / "Sub" / "deeper" / "a.txt"), Bytes("x"));
}

} // namespace
