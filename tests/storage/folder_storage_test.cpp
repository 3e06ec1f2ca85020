// The folder storage, the wildcard match, enumerators and the 8-bit path helpers.
#include "storage/folder_storage.h"
#include "storage/narrow_path_utils.h"
#include "storage/settings.h"

#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace storage_test;
using namespace storage_constants;

namespace {

// An open folder refuses a second Open with -4 and stays open, since the Close after it still
// succeeds. Closing once more answers -6.
TEST(FolderStorage, OpenKeepsOneTrailingSeparator) {
  ScratchFolder dir;
  std::filesystem::create_directory(dir / "f");
  unfsws::StorageFolder folder;
  // The literal is three backslashes, and the item path shows one of them, so a run of separators
  // at the end is cut to a single one.
  ASSERT_EQ(folder.Open(dir.Wide("f") + u"\\\\\\", 4), 1);
  EXPECT_EQ(folder.GetItemPath(u"a.txt"), dir.Wide("f") + u"\\a.txt");
  EXPECT_EQ(folder.Open(dir.Wide("f"), 4), -4);
  EXPECT_EQ(folder.Close(), 1);
  EXPECT_EQ(folder.Close(), -6);
  // The kind of separator the caller wrote is kept: two slashes become one slash, not a backslash.
  ASSERT_EQ(folder.Open(dir.Wide("f") + u"//", 4), 1);
  EXPECT_EQ(folder.GetItemPath(u"a.txt"), dir.Wide("f") + u"/a.txt");
}

// Mode 4 alone makes no folders, while 12 is 8 and 4 together and creates the whole missing chain.
TEST(FolderStorage, ModesOnAMissingFolder) {
  ScratchFolder dir;
  unfsws::StorageFolder folder;
  EXPECT_EQ(folder.Open(dir.Wide("a/b"), 4), -1);
  ASSERT_EQ(folder.Open(dir.Wide("a/b/c"), 12), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
  folder.Close();
  WriteAll(dir / "file", "x");
  // A regular file stands where a parent folder is needed, so the chain cannot be made. That gets
  // -5, apart from the -1 for a folder that is merely missing.
  EXPECT_EQ(folder.Open(dir.Wide("file/sub"), 8), -5);
  // IsStorage judges the path it is given and needs no open folder; the failed Open above left
  // this one closed.
  EXPECT_EQ(folder.IsStorage(dir.Wide("file")), -1);
  EXPECT_EQ(folder.IsStorage(dir.Wide("a")), 1);
}

TEST(FolderStorage, ItemsAndResults) {
  ScratchFolder dir;
  unfsws::StorageFolder folder;
  unfsws::FileInfo info;
  EXPECT_EQ(folder.GetFileInfo(u"x", info), -1); // closed
  // The closed state has its own answer here, -6, so callers can tell it from a missing item,
  // which gets -1.
  EXPECT_EQ(folder.Exists(u"x"), -6);
  ASSERT_EQ(folder.Open(dir.Wide(""), 4), 1);
  std::filesystem::create_directory(dir / "sub");
  WriteAll(dir / "Item.TXT", "12345");
  // Only files count as items. A subfolder gets the same -1 as a missing name, and Delete at the
  // end of this test treats it the same way.
  EXPECT_EQ(folder.Exists(u"sub"), -1);
  EXPECT_EQ(folder.Exists(u"item.txt"), 1); // names on disk match without regard to case
  ASSERT_EQ(folder.GetFileInfo(u"item.txt", info), 1);
  EXPECT_EQ(info.size, 5u);
  // The lookup used "item.txt", but the info carries the name as it is spelled on disk.
  EXPECT_EQ(info.Name(), u"Item.TXT");
  EXPECT_EQ(info.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  info.lastWriteTime = platform::FileTimeFromUnix(1200000000, 0);
  EXPECT_EQ(folder.SetFileInfo(u"Item.TXT", info), 1);
  EXPECT_EQ(folder.SetFileInfo(u"absent", info), -5);
  platform::FileStatus status;
  // The time is read back through the platform layer, so the check does not rest on the folder's
  // own GetFileInfo.
  ASSERT_TRUE(platform::QueryPathStatus(dir / "Item.TXT", status));
  EXPECT_EQ(status.lastWrite, info.lastWriteTime);
  // Opening for writing creates the missing folders deep and er on the way.
  const auto h = folder.OpenFile(u"deep\\er\\new.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_GE(h, 0);
  EXPECT_EQ(folder.Write(h, "abcdef", 6), 6u);
  // Six bytes were written and the end is set at 4, so the file on disk holds "abcd" once the
  // handle is closed.
  EXPECT_TRUE(folder.SetEnd(h, 4));
  EXPECT_EQ(folder.GetSize(h), 4u);
  EXPECT_TRUE(folder.CloseHandle(h));
  EXPECT_FALSE(folder.CloseHandle(h));
  EXPECT_EQ(folder.Read(h, nullptr, 0), 0u);
  EXPECT_EQ(ReadAll(dir / "deep" / "er" / "new.bin"), "abcd");
  EXPECT_EQ(folder.Delete(u"deep\\er\\new.bin"), 1);
  EXPECT_EQ(folder.Delete(u"deep\\er\\new.bin"), -1);
  EXPECT_EQ(folder.Delete(u"sub"), -1);
}

// The file outside.txt really exists one level above the opened folder, so the -1 for the names
// that climb to it comes from refusing the name and not from a failed lookup.
TEST(FolderStorage, NamesCannotLeaveTheFolder) {
  ScratchFolder dir;
  std::filesystem::create_directory(dir / "inner");
  WriteAll(dir / "outside.txt", "secret");
  unfsws::StorageFolder folder;
  ASSERT_EQ(folder.Open(dir.Wide("inner"), 4), 1);
  // The second name goes into a, back to inner and then above it, so looking only at how a name
  // begins would miss it. The others start at a root or a drive, or are the parent itself.
  for (const char16_t* name : {u"..\\outside.txt", u"a/../../outside.txt", u"/etc/passwd",
                               u"\\outside.txt", u"C:\\x", u".."}) {
    // Three units is the longest fixed length that fits each name: the shortest, "..", has two
    // characters and its terminator.
    EXPECT_EQ(folder.Exists(name), -1) << std::string(name, name + 3);
    EXPECT_EQ(folder.OpenFile(name, GENERIC_READ, OPEN_EXISTING), -1);
    EXPECT_EQ(folder.Delete(name), -1);
    EXPECT_EQ(folder.ExtractFile(name, dir.Wide("copy.txt")), -1);
  }
  // A refused extraction must not leave an empty target behind either.
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.txt"));
  EXPECT_EQ(folder.Exists(u"ok..name"), -1); // a dotted name is fine, merely absent
}

// AddFile builds the folders a and b inside the store, and ExtractFile builds out/x/y outside it.
// A missing source gives -1.
TEST(FolderStorage, AddAndExtractCreateTheFoldersOfTheirTarget) {
  ScratchFolder dir;
  std::filesystem::create_directory(dir / "store");
  WriteAll(dir / "source.txt", "payload");
  unfsws::StorageFolder folder;
  ASSERT_EQ(folder.Open(dir.Wide("store"), 4), 1);
  ASSERT_EQ(folder.AddFile(dir.Wide("source.txt"), u"a\\b\\item.txt"), 1);
  EXPECT_EQ(ReadAll(dir / "store" / "a" / "b" / "item.txt"), "payload");
  ASSERT_EQ(folder.ExtractFile(u"a\\b\\item.txt", dir.Wide("out/x/y/copy.txt")), 1);
  EXPECT_EQ(ReadAll(dir / "out" / "x" / "y" / "copy.txt"), "payload");
  EXPECT_EQ(folder.AddFile(dir.Wide("absent.txt"), u"z"), -1);
  folder.Close();
  // The source exists this time, so -6 can only come from the closed folder.
  EXPECT_EQ(folder.AddFile(dir.Wide("source.txt"), u"z"), -6);
}

// A settings record goes through a file in the folder and into a fresh record, and both must come
// out with the same size.
TEST(FolderStorage, RecordsInAFolder) {
  ScratchFolder dir;
  unfsws::StorageFolder folder;
  ASSERT_EQ(folder.Open(dir.Wide(""), 4), 1);
  unfs::Settings record;
  record.SelectKey(9).WriteInt32(9);
  ASSERT_EQ(folder.WriteSettings(u"rec.bin", record), 1);
  unfs::Settings read;
  ASSERT_EQ(folder.ReadSettings(u"rec.bin", read), 1);
  EXPECT_EQ(read.GetRecordSize(), record.GetRecordSize());
}

TEST(FolderStorage, EnumerationListsTheFolderItsParentAndMatches) {
  ScratchFolder dir;
  WriteAll(dir / "a.lng", "1");
  WriteAll(dir / "B.LNG", "22");
  WriteAll(dir / "c.txt", "333");
  unfs::StorageFolder folder;
  ASSERT_EQ(folder.Open(dir.Narrow(""), 4), 1);
  // Walks an enumerator until Next gives null and copies the names into strings of their own, so
  // the result does not depend on the enumerator's lifetime.
  auto names = [&](const std::string& pattern) {
    std::vector<std::string> found;
    auto e = folder.Enumerate(pattern);
    while (auto* info = e->Next()) found.emplace_back(info->Name());
    return found;
  };
  // The order is by character code, so "B.LNG" stands before "a.lng" although matching ignores
  // case. The folder itself and its parent come first, and only where the pattern matches them.
  EXPECT_EQ(names("*"), (std::vector<std::string>{".", "..", "B.LNG", "a.lng", "c.txt"}));
  EXPECT_EQ(names("*.lng"), (std::vector<std::string>{"B.LNG", "a.lng"}));
  EXPECT_TRUE(names("none*").empty());
  auto e = folder.Enumerate("c.txt");
  ASSERT_EQ(e->Count(), 1u);
  EXPECT_EQ(std::string(e->At(0)->FullName()), dir.Path().string() + "/c.txt");
  EXPECT_EQ(e->At(0)->size, 3u);
  EXPECT_EQ(e->At(1), nullptr);
  // Skipping past the only entry fails and leaves the position at the end, so Next has nothing
  // until Reset. A skip of 0 succeeds.
  EXPECT_FALSE(e->Skip(5));
  EXPECT_EQ(e->Next(), nullptr);
  e->Reset();
  EXPECT_TRUE(e->Skip(0));
  EXPECT_NE(e->Next(), nullptr);
  folder.Close();
  // A closed folder still hands out an enumerator, just an empty one, so callers can use the
  // result without a null test.
  e = folder.Enumerate("*");
  EXPECT_EQ(e->Count(), 0u);
}

// One row of the table: a name, a pattern and the answer expected when case is ignored.
struct WildcardCase {
  const char* name;
  const char* pattern;
  bool match;
};

TEST(Wildcard, GrammarWithoutRegardToCase) {
  // The rows fix the grammar: # takes one digit, ? one character, * any run including none, and
  // [!a-c] one character outside the range. A ] outside a set is literal and an unclosed [ matches
  // nothing. The long row of a's is there for its cost: a matcher that retries each * in every
  // combination would take extremely long to find that no c follows.
  const WildcardCase cases[] = {
      {"data7.dat", "DATA#.DAT", true},
      {"dataX.dat", "DATA#.DAT", false},
      {".lng", "*.lng", true},
      {"Apple", "[!a-c]*", false},
      {"dog", "[!a-c]*", true},
      {"a", "[a-]", true},
      {"b", "[a-]", false},
      {"", "", true},
      {"x", "", false},
      {"", "*", true},
      {"", "?", false},
      {"abc", "a?c", true},
      {"abc", "a*", true},
      {"abc", "*c*", true},
      {"abc", "*d*", false},
      {"aXb", "a[wxy]b", true},
      {"a]b", "a]b", true},
      {"ab", "[ab", false},
      {"a", "[", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
      {"M", "[a-z]", true},
      {"5", "#", true},
      {"", "[a]", false},
      {"file.TXT", "*.txt", true},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchWildcardA(c.name, c.pattern, false), c.match) << c.name << " " << c.pattern;
    const std::string n = c.name, p = c.pattern;
    // Copying char by char into char16_t is a correct widening here because the table holds ASCII
    // only.
    EXPECT_EQ(unfsws::MatchWildcard(std::u16string(n.begin(), n.end()),
                                    std::u16string(p.begin(), p.end()), false),
              c.match)
        << c.name << " " << c.pattern;
  }
  EXPECT_FALSE(MatchWildcardA("ABC", "abc", true));
  // The wide form folds letters beyond ASCII as well; both strings are the same three letters in
  // opposite case.
  EXPECT_TRUE(unfsws::MatchWildcard(u"\u00E9T\u00C9", u"\u00C9t\u00E9", false));
}

TEST(NarrowPaths, FolderTestsLeaveTheWorkingDirectoryAlone) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir / "x" / "y");
  WriteAll(dir / "f.txt", "f");
  const auto before = std::filesystem::current_path();
  EXPECT_TRUE(CanChangeToFolderA(dir.Narrow("x").c_str()));
  // A path that exists but is a file fails just like an absent one, and null is answered instead
  // of read.
  EXPECT_FALSE(CanChangeToFolderA(dir.Narrow("f.txt").c_str()));
  EXPECT_FALSE(CanChangeToFolderA(dir.Narrow("absent").c_str()));
  EXPECT_FALSE(CanChangeToFolderA(nullptr));
  EXPECT_EQ(std::filesystem::current_path(), before);
  // The kinds are -1 for a folder, 1 for a file and 0 for nothing there, null included.
  EXPECT_EQ(GetPathKindA(dir.Narrow("x").c_str()), -1);
  EXPECT_EQ(GetPathKindA(dir.Narrow("f.txt").c_str()), 1);
  EXPECT_EQ(GetPathKindA(dir.Narrow("absent").c_str()), 0);
  EXPECT_EQ(GetPathKindA(nullptr), 0);
  // A chain that already exists counts as success, and the next call shows that a trailing
  // backslash is accepted after slashes.
  EXPECT_TRUE(CreateFolderChainA(dir.Narrow("x/y")));
  EXPECT_TRUE(CreateFolderChainA(dir.Narrow("p/q/r") + "\\"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p" / "q" / "r"));
  // The last part is taken as a file name, so folders are made only up to s/t.
  EXPECT_TRUE(CreateParentFoldersA(dir.Narrow("s/t/file.txt")));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "s" / "t"));
  EXPECT_EQ(SplitDriveAndFolderA("C:\\a\\b.txt"), "C:\\a\\");
  // Without a separator after the drive there is no folder part, and the drive stands alone.
  EXPECT_EQ(SplitDriveAndFolderA("C:b.txt"), "C:");
  std::string folder, file;
  // The path is made full before it is split: x/.. cancels out, so the folder is the scratch
  // folder with its separator.
  ASSERT_TRUE(SplitFullPathA(dir.Narrow("x/../f.txt"), folder, file));
  EXPECT_EQ(folder, dir.Path().string() + "/");
  EXPECT_EQ(file, "f.txt");
  std::string s = "C:\\a";
  AppendSeparatorA(s);
  // A second call adds nothing, because the separator is already there.
  AppendSeparatorA(s);
  EXPECT_EQ(s, "C:\\a\\");
}

TEST(NarrowPaths, RelativePaths) {
  EXPECT_TRUE(IsRelativePathA("a\\b"));
  EXPECT_FALSE(IsRelativePathA("C:\\a"));
  EXPECT_FALSE(IsRelativePathA("\\\\server\\share"));
  EXPECT_FALSE(IsRelativePathA("/abs"));
  // An empty path counts as not relative.
  EXPECT_FALSE(IsRelativePathA(""));
  RelativePathA path;
  MakeRelativePathA(path, "C:\\a\\b\\f.txt", "C:\\A\\c", 0);
  EXPECT_EQ(path.GetStored(), "..\\b\\f.txt");
  MakeRelativePathA(path, "C:\\a\\b\\f.txt", "C:\\A\\c\\", 4);
  EXPECT_EQ(path.GetStored(), "..\\b\\f.txt");
  // No chain of parent steps crosses drives, so the full path is stored as it is.
  MakeRelativePathA(path, "D:\\x.txt", "C:\\a", 0);
  EXPECT_EQ(path.GetStored(), "D:\\x.txt");
  path.Set("..\\b\\f.txt");
  // From C:\a\c one step up gives C:\a, then b\f.txt follows. The result is also kept for
  // GetResolved.
  EXPECT_EQ(path.Resolve("C:\\a\\c", 0), "C:\\a\\b\\f.txt");
  EXPECT_EQ(path.GetResolved(), "C:\\a\\b\\f.txt");
  // Three steps up from C:\a leave the drive, which has only one folder level to give.
  path.Set("..\\..\\..\\f.txt");
  EXPECT_EQ(path.Resolve("C:\\a", 0), "..\\..\\..\\f.txt"); // gives up
  EXPECT_EQ(path.Resolve("C:\\a", 1), "");                  // and it is no existing file
  EXPECT_EQ(ExistingFileOrNullA("/definitely/not/here"), nullptr);
}

} // namespace
