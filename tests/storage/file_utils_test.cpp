/*
 * Runs the file functions against real files in a temporary folder and checks the result on disk
 * as well as the answer. A typical test builds a tree with Path and Write, calls a function with
 * the "\" form made by Stored, then looks at the disk through std::filesystem and Read, so the
 * path translation is exercised too. Several functions answer with a small number and also rewrite
 * their path argument, so tests set that argument again before the next call. Steps within a test
 * build on the files left by earlier steps and can't be reordered freely. A few tests also change
 * process-wide state: an environment variable, the main window and the registry store file.
 */
#include "storage/file_utils.h"

#include "platform/base/fs_path.h"
#include "platform/base/registry_store.h"
#include "platform/base/encoding.h"
#include "platform/base/window_handle.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "common/test_integration.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the failure messages narrow text, since the paths and patterns under test are UTF-16.
std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}
// Unlike Stored, this does no separator swapping of its own, so tests use it where the "/" form is
// wanted.
std::u16string Wide(const fs::path& path) {
  return platform::FromFsPath(path);
}
std::u16string WideText(std::string_view text) {
  return platform::Utf8ToUtf16(text);
}

// A fresh folder per test, removed afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the text must be a writable string that
    // ends with them; root_ takes it only after the call.
    std::string pattern = (fs::temp_directory_path() / "vantorel-files-XXXXXX").native();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Both calls report through ec, which is ignored, so a cleanup problem neither throws nor
    // fails the test. Owner rights are added first because entries can't be removed from a folder
    // that isn't writable.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  // The argument must be relative: joining an absolute path with "/" would drop root_ and reach
  // outside the test folder.
  fs::path Path(const std::string& relative) const { return root_ / relative; }
  // The stored form of a path below the test folder: "\" separators.
  std::u16string Stored(const std::string& relative) const {
    // The swap below runs over the whole text, the root included. With a root of /tmp/t, "a/b"
    // becomes \tmp\t\a\b, so callers may write either separator.
    std::u16string text = Wide(root_) + u"\\" + WideText(relative);
    for (auto& c : text) {
      if (c == u'/') c = u'\\';
    }
    return text;
  }
  // Missing parent folders are made and an existing file is emptied first. The stream is a
  // temporary that closes at the end of its statement, so size and time are settled when the path
  // is returned.
  fs::path Write(const std::string& relative, const std::string& content) const {
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // A file that can't be opened reads as empty text, so comparing with "" would not prove that it
  // exists.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Backdating makes a preserved time visible: a copy that merely got the current time would
  // differ from its source.
  static void SetTime(const fs::path& path, int secondsAgo) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
  }

  fs::path root_;
};

// --- Path kinds and folders --------------------------------------------------------------------

TEST_F(FileUtilsTest, PathKinds) {
  Write("File.txt", "x");
  Write("a*b", "x");
  fs::create_directory(Path("Folder"));
  // The link's target doesn't exist. The table expects 1 for it, so a broken link still counts as
  // something present.
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  fs::create_directory_symlink(Path("Folder"), Path("linked"));
  const struct {
    std::u16string path;
    bool pattern;
    // 1 means a file, -1 a folder and 0 no match. A trailing "\" is accepted after a folder but
    // turns a file into 0.
    int kind;
  } cases[] = {
      {Stored("File.txt"), false, 1},
      {Stored("file.TXT"), false, 1}, // another case than on the disk
      {Stored("Folder"), false, -1},
      {Stored("Folder") + u"\\", false, -1},
      {Stored("File.txt") + u"\\", false, 0},
      {Stored("missing"), false, 0},
      {Stored("linked"), false, -1},
      {Stored("dangling"), false, 1},
      {u"/", false, -1},
      {u"", false, 0},
      // Literal names: "*" and "?" are ordinary characters.
      {Stored("a*b"), false, 1},
      {Stored("*.txt"), false, 0},
      {Stored("F?lder"), false, 0},
      // Patterns only when asked for; the first match in name order answers.
      {Stored("*.txt"), true, 1},
      {Stored("F?lder"), true, -1},
      {Stored("*.none"), true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPathKind(c.path, c.pattern), c.kind) << Utf8(c.path) << " " << c.pattern;
}

TEST_F(FileUtilsTest, IsEnterableFolder) {
  Write("file", "x");
  fs::create_directory(Path("open"));
  fs::create_directory(Path("closed"));
  // Read permission alone lets the owner list the names but not enter the folder, so "closed"
  // exists, is a folder and must still be refused.
  fs::permissions(Path("closed"), fs::perms::owner_read);
  EXPECT_TRUE(IsEnterableFolder(Stored("open")));
  EXPECT_FALSE(IsEnterableFolder(Stored("file")));
  EXPECT_FALSE(IsEnterableFolder(Stored("missing")));
  if (::geteuid() != 0) { // root may enter anything
    EXPECT_FALSE(IsEnterableFolder(Stored("closed")));
  }
}

TEST_F(FileUtilsTest, CreateFolderChain) {
  EXPECT_TRUE(CreateFolderChain(Stored("a\\b\\c\\")));
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  // An existing folder answers true; a parent named in another case is found, not doubled.
  EXPECT_TRUE(CreateFolderChain(Stored("a\\b")));
  // "A\B" resolves to the existing a/b, so only "d" is new. The check for "A" below would catch a
  // second tree created beside the first.
  EXPECT_TRUE(CreateFolderChain(Stored("A\\B\\d")));
  EXPECT_TRUE(fs::is_directory(Path("a/b/d")));
  EXPECT_FALSE(fs::exists(Path("A")));
  // A file in the way.
  Write("a/b/file", "x");
  // A file blocks the chain both as the last component and as a parent in the middle.
  EXPECT_FALSE(CreateFolderChain(Stored("a\\b\\file")));
  EXPECT_FALSE(CreateFolderChain(Stored("a\\b\\file\\sub")));
  // The root and "/" forms.
  EXPECT_TRUE(CreateFolderChain(u"/"));
  EXPECT_TRUE(CreateFolderChain(Wide(Path("x/y/z"))));
  EXPECT_TRUE(fs::is_directory(Path("x/y/z")));

  // A path of very many components fails without exhausting the stack.
  std::u16string deep = Stored("deep");
  // Adds 400,000 characters, far beyond what the system accepts as one path.
  for (int i = 0; i < 200000; ++i) deep += u"\\d";
  EXPECT_FALSE(CreateFolderChain(deep));

  // The last component is taken as a file name: p and q are created, file.dat is not.
  EXPECT_TRUE(CreateParentFolders(Stored("p\\q\\file.dat")));
  EXPECT_TRUE(fs::is_directory(Path("p/q")));
  EXPECT_FALSE(fs::exists(Path("p/q/file.dat")));
}

TEST_F(FileUtilsTest, GetFileSizeByName) {
  Write("small", "12345");
  const fs::path big = Write("big", "");
  // The size is 5 * 2^32 + 7, so the low 32 bits are 7 and the high 32 bits are 5. Extending the
  // empty file leaves a hole instead of writing 20 GB.
  fs::resize_file(big, (UINT64{5} << 32) + 7); // sparse
  fs::create_directory(Path("folder"));
  // 99 is a marker: it shows that the high half is really written, even when the answer is 0.
  DWORD high = 99;
  EXPECT_EQ(GetFileSizeByName(Stored("small"), &high), 5u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(GetFileSizeByName(Stored("big"), &high), 7u);
  EXPECT_EQ(high, 5u);
  // Without the second argument the high half is lost, and a file of more than 20 GB reports 7.
  EXPECT_EQ(GetFileSizeByName(Stored("big")), 7u);
  high = 99;
  // A missing file answers 0 in both halves, the same as an empty file, so the size can't serve as
  // an existence test.
  EXPECT_EQ(GetFileSizeByName(Stored("missing"), &high), 0u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(GetFileSizeByName(Stored("folder"), &high), 0u);
}

TEST(FilePattern, Matches) {
  // The whole name must match, ignoring case even for accented letters. "*.*" also accepts names
  // without a dot, and "name.*" and "name." accept plain "name". For "*a*b" on "xxaybb" the second
  // star has to take "yb" so that the final "b" ends the name; stopping at the first "b" would
  // wrongly fail.
  const struct {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  } cases[] = {
      {u"*.plm", u"module.plm", true},
      {u"*.plm", u"MODULE.PLM", true},
      {u"*.plm", u"module.plmx", false},
      {u"*.plm", u"plm", false},
      {u"*.*", u"README", true},
      {u"*.*", u"a.b.c", true},
      {u"a?c.txt", u"abc.txt", true},
      {u"a?c.txt", u"ac.txt", false},
      {u"*a*b", u"xxaybb", true},
      {u"*a*b", u"xxayba", false},
      {u"name.*", u"name", true},
      {u"name.", u"name", true},
      {u"name.", u"name.x", false},
      {u"*", u"", true},
      {u"\u00C9t\u00E9.txt", u"\u00E9T\u00C9.TXT", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesFilePattern(c.pattern, c.name), c.match)
        << Utf8(c.pattern) << " / " << Utf8(c.name);
}

TEST_F(FileUtilsTest, FindFilesByExtensionOrder) {
  Write("top/b.log", "");
  Write("top/a.txt", "");
  Write("top/C.TXT", "");
  Write("top/noext", "");
  Write("top/sub/inner.txt", "");
  Write("top/sub/deeper/deep.txt", "");
  Write("top/zeta/z.txt", "");
  // The link points at a folder with matching files, so entering it would show up as extra entries
  // under top\link.
  fs::create_directory_symlink(Path("top/sub"), Path("top/link"));

  // Extensions in the given order, the .txt files before the .log files.
  std::vector<std::u16string> list;
  const std::u16string top = Stored("top");
  // The trailing "\" on the folder must not be doubled in the results. C.TXT matches "txt" and
  // sorts after a.txt, so case is ignored in both.
  EXPECT_EQ(FindFilesByExtension(top + u"\\", u"*", u"txt,log", false, false, list), 3);
  EXPECT_EQ(list,
            (std::vector<std::u16string>{top + u"\\a.txt", top + u"\\C.TXT", top + u"\\b.log"}));

  // A folder's files first, then each subfolder's contents followed by the subfolder itself.
  // The linked folder is listed but not entered.
  list = {u"kept"};
  // The list is appended to, and the answer is its total length: the one entry already there plus
  // nine found. Folders are listed whatever the extension filter says, while b.log and noext are
  // left out.
  EXPECT_EQ(FindFilesByExtension(top, u"*", u"txt", true, true, list), 10);
  const std::vector<std::u16string> expected = {
      u"kept",
      top + u"\\a.txt",
      top + u"\\C.TXT",
      top + u"\\link",
      top + u"\\sub\\inner.txt",
      top + u"\\sub\\deeper\\deep.txt",
      top + u"\\sub\\deeper",
      top + u"\\sub",
      top + u"\\zeta\\z.txt",
      top + u"\\zeta",
  };
  EXPECT_EQ(list, expected);

  // "*" and "*" list every file, names without a dot too.
  list.clear();
  FindFilesByExtension(top, u"*", u"*", false, false, list);
  EXPECT_EQ(list, (std::vector<std::u16string>{top + u"\\a.txt", top + u"\\b.log", top + u"\\C.TXT",
                                               top + u"\\noext"}));

  // Needed because the search appends: a leftover entry would be counted in the answer.
  list.clear();
  EXPECT_EQ(FindFilesByExtension(Stored("missing"), u"*", u"*", true, true, list), 0);
}

// --- Path lists --------------------------------------------------------------------------------

TEST(PathList, DoubleNulForm) {
  CPathList list(u"a|b");
  // Five units: a, NUL, b, NUL, NUL. The length is given explicitly because construction from a
  // plain literal would stop at the first NUL.
  const std::u16string expected(u"a\0b\0\0", 5);
  ASSERT_NE(list.GetList(), nullptr);
  EXPECT_EQ(std::u16string(list.GetList(), 5), expected);
  EXPECT_EQ(list.GetPaths(), (std::vector<std::u16string>{u"a", u"b"}));

  // Setting paths replaces the earlier ones, and a line feed separates just as "|" does.
  list.SetPaths(u"x\ny");
  EXPECT_EQ(list.GetPaths(), (std::vector<std::u16string>{u"x", u"y"}));
  // A null text leaves no list at all: GetList answers null and GetPaths must cope with that by
  // answering empty.
  list.SetPaths(nullptr);
  EXPECT_EQ(list.GetList(), nullptr);
  EXPECT_TRUE(list.GetPaths().empty());
}

TEST(PathList, SplitProjectTypedList) {
  // "\r\n" counts as one break and empty items are dropped, so "a||b|" gives two items. Spaces,
  // colons and backslashes stay part of an item.
  const struct {
    const char16_t* text;
    std::vector<std::u16string> items;
  } cases[] = {
      {u"a|b", {u"a", u"b"}},
      {u"a\r\nb\nc", {u"a", u"b", u"c"}},
      {u"a||b|", {u"a", u"b"}},
      {u"", {}},
      {u"C:\\x y\\z.txt", {u"C:\\x y\\z.txt"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPathList(c.text), c.items) << Utf8(c.text);
}

// --- Deleting ----------------------------------------------------------------------------------

TEST_F(FileUtilsTest, DeleteFilesPermanently) {
  Write("one.txt", "1");
  // The nested file makes sure a folder is deleted with its contents, not just when it is empty.
  Write("tree/a/b.txt", "2");
  Write("keep.txt", "3");
  // The text form splits a project-typed list.
  EXPECT_TRUE(CFileOperation::DeleteFiles(Stored("one.txt") + u"|" + Stored("tree"), true));
  EXPECT_FALSE(fs::exists(Path("one.txt")));
  EXPECT_FALSE(fs::exists(Path("tree")));
  EXPECT_TRUE(fs::exists(Path("keep.txt")));

  // A missing item fails the operation; the others are still deleted.
  Write("two.txt", "2");
  // The missing item comes first, so two.txt can only disappear if the work goes on after a
  // failure.
  EXPECT_FALSE(CFileOperation::DeleteFiles(
      std::vector<std::u16string>{Stored("missing"), Stored("two.txt")}, true));
  EXPECT_FALSE(fs::exists(Path("two.txt")));
  // An empty list is answered as a failure, not as a success with nothing to do.
  EXPECT_FALSE(CFileOperation::DeleteFiles(std::vector<std::u16string>{}, true));
}

TEST_F(FileUtilsTest, DeleteFilesListFormNeverSplits) {
  // Names this system allows: "|" and a line feed inside one name.
  Write("x|y", "1");
  Write("line\nfeed", "2");
  // The witness file: if the list form split "x|y" at the bar, this file would be deleted and
  // "x|y" would remain.
  Write("x", "keep");
  EXPECT_TRUE(CFileOperation::DeleteFiles(
      std::vector<std::u16string>{Stored("x|y"), Stored("line\nfeed")}, true));
  EXPECT_FALSE(fs::exists(Path("x|y")));
  EXPECT_FALSE(fs::exists(Path("line\nfeed")));
  EXPECT_TRUE(fs::exists(Path("x")));
}

TEST_F(FileUtilsTest, DeleteFilesToTrash) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
  // the variable.
  const std::string saved = old ? old : "";
  // The trash lives below this folder, so the deleted items land inside the test folder and not in
  // the user's own trash.
  setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
  fs::create_directories(Path("data"));
  Write("gone.txt", "bytes");
  Write("folder/inner.txt", "x");
  // The answer is kept so that the environment is restored before any check runs.
  const bool ok = CFileOperation::DeleteFiles(
      std::vector<std::u16string>{Stored("gone.txt"), Stored("folder")}, false);
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(ok);
  EXPECT_FALSE(fs::exists(Path("gone.txt")));
  EXPECT_FALSE(fs::exists(Path("folder")));
  // Trashed items keep their names and bytes under Trash/files, and a folder moves there with its
  // contents.
  EXPECT_EQ(Read(Path("data/Trash/files/gone.txt")), "bytes");
  EXPECT_TRUE(fs::exists(Path("data/Trash/files/folder/inner.txt")));
}

// --- Copying -----------------------------------------------------------------------------------

TEST_F(FileUtilsTest, CopyFolderContents) {
  Write("src/a.txt", "a");
  Write("src/sub/b.txt", "b");
  Write("src/sub/deeper/c.txt", "c");
  // The source is now an hour old while the target below is fresh, so the overwrite must not
  // depend on which file is newer.
  SetTime(Path("src/a.txt"), 3600);
  Write("dst1/a.txt", "old contents");

  // The contents of src land directly in dst1, with no dst1/src level between, and the existing
  // a.txt is overwritten.
  EXPECT_EQ(CopyFolderContents(Stored("src"), Stored("dst1"), true, 0, nullptr), 1);
  EXPECT_EQ(Read(Path("dst1/a.txt")), "a");
  EXPECT_EQ(fs::last_write_time(Path("dst1/a.txt")), fs::last_write_time(Path("src/a.txt")));
  EXPECT_EQ(Read(Path("dst1/sub/deeper/c.txt")), "c");

  // Without recursion only the files; the target is created with its parents.
  EXPECT_EQ(CopyFolderContents(Stored("src"), Stored("new\\dst2"), false, FOF_NO_UI, nullptr), 1);
  EXPECT_EQ(Read(Path("new/dst2/a.txt")), "a");
  EXPECT_FALSE(fs::exists(Path("new/dst2/sub")));

  // Failures: no source folder, the source itself, a target inside the source.
  EXPECT_EQ(CopyFolderContents(Stored("missing"), Stored("dst3"), true, 0, nullptr), -1);
  EXPECT_EQ(CopyFolderContents(Stored("src\\a.txt"), Stored("dst3"), true, 0, nullptr), -1);
  // "SRC" finds the existing src folder because case is ignored, so this is a copy onto itself.
  EXPECT_EQ(CopyFolderContents(Stored("src"), Stored("SRC"), true, 0, nullptr), -1);
  EXPECT_EQ(CopyFolderContents(Stored("src"), Stored("src\\sub\\copy"), true, 0, nullptr), -1);
  // A copy into its own subtree would keep finding its own output; no nested "sub" shows that it
  // never began descending.
  EXPECT_FALSE(fs::exists(Path("src/sub/copy/sub")));
}

TEST_F(FileUtilsTest, MakeUniqueCopyName) {
  const fs::path source = Write("x/Photo.JPG", "new photo");
  Write("y/Photo.JPG", "another");
  std::u16string target = Stored("y\\Photo.JPG");
  // The answer is one more than the number added: "(1)" gives 2 and "(2)" gives 3, while 1 means
  // the target text was usable unchanged.
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\Photo.JPG"), target), 2);
  EXPECT_EQ(target, Stored("y\\Photo(1).jpg")); // the extension lower-cased

  Write("y/Photo(1).jpg", "taken too");
  target = Stored("y\\Photo.JPG");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\Photo.JPG"), target), 3);
  EXPECT_EQ(target, Stored("y\\Photo(2).jpg"));

  // Free at once; the same text; a folder as source.
  target = Stored("y\\Free.JPG");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\Photo.JPG"), target), 1);
  target = Stored("x\\Photo.JPG");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\Photo.JPG"), target), 1);
  target = Stored("y\\Photo.JPG");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x"), target), -1);

  // An identical file (same size and last-write time) at the first numbered name.
  fs::copy_file(source, Path("y/Photo(2).jpg"));
  // copy_file doesn't carry the time over, so it is set by hand. The search then passes the plain
  // name and "(1)", meets this match at "(2)", and stops with -1 and the target naming it.
  fs::last_write_time(Path("y/Photo(2).jpg"), fs::last_write_time(source));
  target = Stored("y\\Photo.JPG");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\Photo.JPG"), target), -1);
  EXPECT_EQ(target, Stored("y\\Photo(2).jpg"));
}

TEST_F(FileUtilsTest, MakeUniqueCopyNameRunsOut) {
  Write("x/a.txt", "source");
  Write("y/a.txt", "");
  // These files are empty and the source isn't, so none counts as identical and ends the search
  // early. With the plain name and 1 to 998 taken the answer is 0, which makes 998 the last number
  // tried.
  for (int n = 1; n <= 998; ++n) Write("y/a(" + std::to_string(n) + ").txt", "");
  std::u16string target = Stored("y\\a.txt");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\a.txt"), target), 0);
  // Freeing the last number gives 998 + 1 = 999, the highest answer for a numbered name.
  fs::remove(Path("y/a(998).txt"));
  target = Stored("y\\a.txt");
  EXPECT_EQ(MakeUniqueCopyName(Stored("x\\a.txt"), target), 999);
}

TEST_F(FileUtilsTest, CopyFileWithPolicyCopies) {
  const fs::path source = Write("src/Data.bin", "payload");
  SetTime(source, 7200);
  // The path is both input and output: after a copy it names the new file, so it has to be set
  // again before each call. The answers are 1 for copied, 2 for nothing needed and -1 for failure.
  std::u16string path = Stored("src\\Data.bin");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("out\\deep"), false, 0), 1);
  EXPECT_EQ(path, Stored("out\\deep\\Data.bin"));
  EXPECT_EQ(Read(Path("out/deep/Data.bin")), "payload");
  EXPECT_EQ(fs::last_write_time(Path("out/deep/Data.bin")), fs::last_write_time(source));

  // Copying again finds the identical copy: nothing copied, the path names that copy.
  path = Stored("src\\Data.bin");
  // The match depends on the first copy having kept the source's time; with a new time, this call
  // would produce Data(1).bin.
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("out\\deep"), false, 0), 2);
  EXPECT_EQ(path, Stored("out\\deep\\Data.bin"));
  EXPECT_FALSE(fs::exists(Path("out/deep/Data(1).bin")));

  // A different file of that name gives way to a numbered name.
  Write("out/deep/Data.bin", "other");
  path = Stored("src\\Data.bin");
  // "other" has 5 bytes and "payload" 7, so the size alone shows that the files differ.
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("out\\deep"), false, 0), 1);
  EXPECT_EQ(path, Stored("out\\deep\\Data(1).bin"));
  EXPECT_EQ(Read(Path("out/deep/Data.bin")), "other");
  EXPECT_EQ(Read(Path("out/deep/Data(1).bin")), "payload");
}

TEST_F(FileUtilsTest, CopyFileWithPolicyTakesSameSizeAndTimeAsIdentical) {
  // The collision rule compares size and last-write time only, as the shell copies of the
  // original did: a file of equal size and time counts as the same file even when its bytes
  // differ, and it is kept.
  const fs::path source = Write("src/a.txt", "AAAA");
  const fs::path there = Write("dst/a.txt", "BBBB");
  // Both files hold 4 bytes, so equal times complete the match. With different times the copy
  // would go to a numbered name instead.
  fs::last_write_time(there, fs::last_write_time(source));
  std::u16string path = Stored("src\\a.txt");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("dst"), false, 0), 2);
  EXPECT_EQ(path, Stored("dst\\a.txt"));
  EXPECT_EQ(Read(there), "BBBB");
}

TEST_F(FileUtilsTest, CopyFileWithPolicyOverwrite) {
  Write("src/a.txt", "new");
  const fs::path there = Write("dst/a.txt", "old, read-only");
  // Removes every right but owner read, so the overwrite has to succeed on a file that can't be
  // opened for writing by an ordinary user.
  fs::permissions(there, fs::perms::owner_read);
  std::u16string path = Stored("src\\a.txt");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("dst"), true, FOF_NO_UI), 1);
  EXPECT_EQ(Read(there), "new");

  // A link at the target is replaced, not written through.
  Write("outside.txt", "untouched");
  // The name must be free first, since creating a symlink fails where something already exists.
  fs::remove(there);
  fs::create_symlink(Path("outside.txt"), there);
  path = Stored("src\\a.txt");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("dst"), true, 0), 1);
  // is_symlink looks at the entry itself, so it tells a replaced link from one that was written
  // through, which Read alone could not.
  EXPECT_FALSE(fs::is_symlink(there));
  EXPECT_EQ(Read(there), "new");
  EXPECT_EQ(Read(Path("outside.txt")), "untouched");

  // A folder at the target makes the copy fail.
  fs::remove(there);
  fs::create_directory(there);
  path = Stored("src\\a.txt");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("dst"), true, 0), -1);
  // On failure the path keeps naming the source, so a caller never gets the name of a copy that
  // wasn't made.
  EXPECT_EQ(path, Stored("src\\a.txt"));
}

TEST_F(FileUtilsTest, CopyFileWithPolicyRefusals) {
  Write("src/a.txt", "a");
  fs::create_directory(Path("folder"));
  // A source that can't be copied gives -1, while a target that is the source itself gives 2 even
  // with overwrite on, where replacing the target first would destroy the only copy.
  const struct {
    std::u16string source;
    std::u16string folder;
    bool overwrite;
    int result;
  } cases[] = {
      {Stored("src\\missing.txt"), Stored("dst"), false, -1},
      {Stored("folder"), Stored("dst"), false, -1},
      {Stored("src\\a.txt"), Stored("src"), false, 2}, // the source itself
      {Stored("src\\a.txt"), Stored("src"), true, 2},
      {Stored("src\\a.txt"), Stored("SRC\\"), true, 2}, // the same file by another spelling
  };
  for (const auto& c : cases) {
    // A working copy, because the call may rewrite its argument and the message below needs the
    // text as given.
    std::u16string source = c.source;
    EXPECT_EQ(CopyFileWithPolicy(source, c.folder, c.overwrite, 0), c.result)
        << Utf8(c.source) << " -> " << Utf8(c.folder);
  }
  EXPECT_EQ(Read(Path("src/a.txt")), "a");
  // The refused sources must be detected before the target folder is created.
  EXPECT_FALSE(fs::exists(Path("dst")));
}

TEST_F(FileUtilsTest, CopiedNamesStayInsideTheTargetFolder) {
  // A name with a drive-like colon must not be taken as an absolute path of its own.
  Write("src/c:evil.txt", "x");
  std::u16string path = Stored("src\\c:evil.txt");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("dst"), true, 0), 1);
  EXPECT_EQ(path, Stored("dst\\c:evil.txt"));
  EXPECT_TRUE(fs::exists(Path("dst/c:evil.txt")));

  // A source path whose last component climbs out names no file to copy.
  std::u16string climbing = Stored("src\\..");
  EXPECT_EQ(CopyFileWithPolicy(climbing, Stored("dst"), true, 0), -1);
  std::vector<std::u16string> list = {Stored("src\\.."), Stored("src\\c:evil.txt")};
  // One bad item makes the whole answer -1, yet the item after it is still copied.
  EXPECT_EQ(CopyFilesToFolder(list, Stored("dst2"), false, 0), -1);
  EXPECT_TRUE(fs::exists(Path("dst2/c:evil.txt")));
  // Exactly one entry: the ".." item must leave nothing behind in the target folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("dst2")), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, CopyFilesToFolder) {
  Write("src/x|y.txt", "pipe");
  Write("src/b.txt", "b");
  Write("dst/b.txt", "occupied");
  std::vector<std::u16string> list = {Stored("src\\x|y.txt"), Stored("src\\b.txt")};
  EXPECT_EQ(CopyFilesToFolder(list, Stored("dst"), false, 0), 1);
  // Each entry is rewritten in place and in order to the name its copy received. The "|" stays
  // inside one item, because the list form isn't split.
  EXPECT_EQ(list, (std::vector<std::u16string>{Stored("dst\\x|y.txt"), Stored("dst\\b(1).txt")}));
  EXPECT_EQ(Read(Path("dst/x|y.txt")), "pipe");
  EXPECT_EQ(Read(Path("dst/b(1).txt")), "b");
  EXPECT_EQ(Read(Path("dst/b.txt")), "occupied");

  list = {Stored("src\\b.txt"), Stored("src\\missing")};
  // With overwrite on, b.txt is replaced instead of getting a number, and that copy stands
  // although the next item fails.
  EXPECT_EQ(CopyFilesToFolder(list, Stored("dst"), true, 0), -1);
  EXPECT_EQ(Read(Path("dst/b.txt")), "b");
}

// A window that logs whether it was enabled or disabled.
class EnableLog : public platform::WindowImpl {
public:
  // Returns false for every message, so the window only observes and claims none of them as
  // handled.
  bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT&) override {
    if (message == platform::WM_ENABLE) calls.emplace_back(hwnd, wParam != 0);
    return false;
  }
  // Window and new state in order of arrival, so a test can check the sequence as well as the
  // count.
  std::vector<std::pair<HWND, bool>> calls;
};

TEST_F(FileUtilsTest, ShellOperationsDisableTheMainWindow) {
  // Confirms the starting state: with no main window set, a null owner has no window to fall back
  // on.
  EXPECT_EQ(platform::GetMainWindowHandle(), nullptr);
  EnableLog main;
  ASSERT_TRUE(main.Create(nullptr, RECT{0, 0, 100, 100}, u"", platform::WS_POPUP));
  TestPlatform().SetMainWindow(main.Handle());

  Write("src/a.txt", "a");
  std::u16string path = Stored("src\\a.txt");
  EXPECT_EQ(CopyFileWithPolicy(path, Stored("dst"), false, 0), 1);
  // Exactly one disable followed by one enable: the window is blocked during the copy and released
  // afterwards, with no repeated calls.
  EXPECT_EQ(main.calls,
            (std::vector<std::pair<HWND, bool>>{{main.Handle(), false}, {main.Handle(), true}}));
  EXPECT_TRUE(platform::IsWindowEnabled(main.Handle()));

  // A given owner is used in place of the main window.
  main.calls.clear();
  EnableLog owner;
  ASSERT_TRUE(owner.Create(nullptr, RECT{0, 0, 100, 100}, u"", platform::WS_POPUP));
  EXPECT_EQ(CopyFolderContents(Stored("src"), Stored("dst2"), true, 0, owner.Handle()), 1);
  EXPECT_TRUE(main.calls.empty());
  EXPECT_EQ(owner.calls,
            (std::vector<std::pair<HWND, bool>>{{owner.Handle(), false}, {owner.Handle(), true}}));
}

// --- Folder picker, registry read, reading through ---------------------------------------------

TEST_F(FileUtilsTest, BrowseForFolderCreatesRootAndStart) {
  // The picker blocks in its own event loop, so the closing action must be queued before the call.
  // It fires inside that loop, when the dialog is the active modal widget.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  // A leftover value shows that cancelling clears the output and doesn't merely leave it alone.
  std::u16string chosen = u"stale";
  EXPECT_EQ(BrowseForFolder(nullptr, Stored("root"), Stored("root\\start\\here"), chosen, u"Pick"),
            0);
  EXPECT_TRUE(chosen.empty());
  // The root and the start folder are created before the user answers, so they exist even after a
  // cancel.
  EXPECT_TRUE(fs::is_directory(Path("root/start/here")));

  // A single-shot timer fires once, so the second dialog needs its own.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(BrowseForFolder(nullptr, Stored("root"), Stored("root\\start\\here"), chosen, u"Pick"),
            1);
  // Accepting without choosing anything returns the start folder, compared here in the Wide form
  // and not in the "\" form passed in.
  EXPECT_EQ(chosen, Wide(Path("root/start/here")));
}

TEST_F(FileUtilsTest, RegQueryValueByPath) {
  // Has to come before ProcessRegistry is called, so that the values below are stored in the test
  // folder.
  TestPlatform().SetRegistryStoreFile(Path("registry"));
  platform::RegistryStore store = platform::ProcessRegistry();
  ASSERT_TRUE(store.SetValue(platform::HKEY_CURRENT_USER, u"Software\\Vendor", u"Count",
                             platform::RegistryValue::Dword(42)));
  ASSERT_TRUE(store.SetValue(platform::HKEY_CURRENT_USER, u"Software\\Vendor", u"Name",
                             platform::RegistryValue::String(u"Caf\u00E9")));

  // The size goes in as the buffer's capacity and comes back as the bytes needed or used, so it
  // must be set again before each call.
  DWORD type = 0, size = 4;
  BYTE data[16] = {};
  // The last component names the value and the rest names the key; both are found regardless of
  // case.
  EXPECT_TRUE(RegQueryValueByPath(platform::HKEY_CURRENT_USER, "software\\VENDOR\\count", &type,
                                  data, &size));
  EXPECT_EQ(type, platform::REG_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(data[0], 42);

  // Texts come back in the ANSI code page with their NUL; a short buffer asks for more.
  size = 2;
  EXPECT_FALSE(RegQueryValueByPath(platform::HKEY_CURRENT_USER, "Software\\Vendor\\Name", &type,
                                   data, &size));
  // Four letters plus the NUL make 5 bytes, since the accented letter takes one byte in this code
  // page.
  EXPECT_EQ(size, 5u);
  size = sizeof data;
  EXPECT_TRUE(RegQueryValueByPath(platform::HKEY_CURRENT_USER, "Software\\Vendor\\Name", &type,
                                  data, &size));
  EXPECT_EQ(type, platform::REG_SZ);
  // The explicit length of 5 keeps the final NUL in the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("Caf\xE9\0", 5));

  size = sizeof data;
  EXPECT_FALSE(RegQueryValueByPath(platform::HKEY_CURRENT_USER, "Software\\Other\\Name", &type,
                                   data, &size));
  // The value exists only under the current user, so this fails unless the lookup wrongly falls
  // back to another root key.
  EXPECT_FALSE(RegQueryValueByPath(platform::HKEY_LOCAL_MACHINE, "Software\\Vendor\\Name", &type,
                                   data, &size));
  // Lets go of the store file before TearDown deletes the folder that holds it.
  TestPlatform().SetRegistryStoreFile({});
}

TEST_F(FileUtilsTest, ReadFileThrough) {
  Write("data.bin", std::string(100000, 'x'));
  EXPECT_TRUE(ReadFileThrough(Stored("data.bin")));
  // Reading through must leave the file's length as it was.
  EXPECT_EQ(fs::file_size(Path("data.bin")), 100000u);
  // A missing file is created empty.
  EXPECT_TRUE(ReadFileThrough(Stored("created.bin")));
  EXPECT_TRUE(fs::exists(Path("created.bin")));
  EXPECT_EQ(fs::file_size(Path("created.bin")), 0u);
  // The file itself is created when missing, but its parent folders are not, so this path fails.
  EXPECT_FALSE(ReadFileThrough(Stored("no\\such\\folder\\file")));
}

} // namespace
