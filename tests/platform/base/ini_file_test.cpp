/*
 * Checks reading and rewriting INI files by the rules of the Windows profile functions. The tests
 * write exact bytes into a temporary folder, then go through a loaded IniFile or through the free
 * functions that take a path. After a write they compare the bytes again, which shows that
 * encoding, comments and blank lines survive.
 */
#include "platform/base/ini_file.h"

#include "common/temp_folder.h"
#include "platform/base/fs_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::IniEncoding;
using platform::IniFile;

namespace {

// Gives each test its own folder and access to raw bytes, so that byte order marks, line ends and
// NULs are just what the test spells out.
class IniFileTest : public ::testing::Test {
protected:
  std::u16string Path(const std::string& name) { return platform::FromFsPath(folder_ / name); }
  void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as empty, so a comparison with expected content fails for a
  // missing file too.
  std::vector<unsigned char> ReadBytes(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<unsigned char> Utf16Le(const std::u16string& text) {
    // The byte order mark FF FE comes first, then the low byte of each unit before the high one:
    // U+4E2D becomes 2D 4E.
    std::vector<unsigned char> out{0xFF, 0xFE};
    for (char16_t c : text) {
      out.push_back(static_cast<unsigned char>(c & 0xFF));
      out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
  }

  // Must stay before folder_, which takes its path from it.
  test_common::TempFolder temp_;
  const fs::path folder_ = temp_.Path();
};

// The lookup rules of the profile functions on one UTF-16 file.
TEST_F(IniFileTest, ProfileRulesOnAUtf16File) {
  WriteBytes("a.lng", Utf16Le(u"; comment=no\r\n"
                              u"stray=outside\r\n"
                              u"[Project]\r\n"
                              u"  \"Hello\" =  \"Hallo\"  \r\n"
                              u"\"hello\"=\"second\"\r\n"
                              u"single='x'\r\n"
                              u"mixed=\"y'\r\n"
                              u"twice=\"\"z\"\"\r\n"
                              u"empty=\r\n"
                              u"noequals\n"
                              u"unicode=\u00e9\u4e2d\r"
                              u"[project]\r\n"
                              u"later=hidden\r\n"
                              u"[Other]\r\n"
                              u"k=v"));
  IniFile file;
  ASSERT_TRUE(file.Load(Path("a.lng")));
  EXPECT_EQ(file.GetEncoding(), IniEncoding::Utf16Le);
  struct Case {
    std::u16string section, key;
    // No value means that the key was not found, an empty one that it is there with nothing after
    // the "="; the two must stay apart.
    std::optional<std::u16string> value;
  };
  // Quotes are removed from values but belong to keys, so the query for "Hello" has to carry them.
  // Blanks around a section name, as in " other ", are ignored.
  const Case cases[] = {
      {u"PROJECT", u"\"HELLO\"", u"Hallo"},      // names without regard to case; first key wins
      {u"project", u"single", u"x"},             // single quotes go too
      {u"Project", u"mixed", u"\"y'"},           // different quotes stay
      {u"Project", u"twice", u"\"z\""},          // only one pair goes
      {u"Project", u"empty", u""},               // present but empty
      {u"Project", u"unicode", u"\u00e9\u4e2d"}, // a lone CR ends a line as well
      {u"Project", u"noequals", std::nullopt},
      {u"Project", u"later", std::nullopt}, // the first section of a name wins
      {u"Project", u"stray", std::nullopt}, // keys outside a section belong to none
      {u"Project", u"; comment", std::nullopt},
      {u" other ", u"K", u"v"},
      {u"Missing", u"k", std::nullopt},
  };
  for (const Case& c : cases) {
    // The key is narrowed unit by unit just for the message, which works because the keys here are
    // ASCII.
    EXPECT_EQ(file.GetString(c.section, c.key), c.value) << std::string(c.key.begin(), c.key.end());
  }
  // The second [project] is not listed, as its name is already taken when case is ignored.
  EXPECT_EQ(file.GetSectionNames(), (std::vector<std::u16string>{u"Project", u"Other"}));
  EXPECT_EQ(platform::GetPrivateProfileString(u"project", u"\"hello\"", u"d", Path("a.lng")),
            u"Hallo");
  // The default comes back only because the key is missing; the call before it had the same
  // default and returned the stored value.
  EXPECT_EQ(platform::GetPrivateProfileString(u"project", u"none", u"d", Path("a.lng")), u"d");
}

TEST_F(IniFileTest, EightBitAndUtf8Files) {
  // Without a byte order mark the file counts as 8-bit and the single byte E9 is the letter. The
  // mark EF BB BF below switches to UTF-8, where the same letter takes the two bytes C3 A9.
  WriteBytes("ansi.ini", {'[', 'S', ']', '\n', 'k', '=', 'c', 'a', 'f', 0xE9, '\n'});
  IniFile ansi;
  ASSERT_TRUE(ansi.Load(Path("ansi.ini")));
  EXPECT_EQ(ansi.GetEncoding(), IniEncoding::Ansi);
  EXPECT_EQ(ansi.GetString(u"s", u"K"), u"caf\u00e9");

  WriteBytes("utf8.ini", {0xEF, 0xBB, 0xBF, '[', 'S', ']', '\n', 'k', '=', 0xC3, 0xA9, '\n'});
  IniFile utf8;
  ASSERT_TRUE(utf8.Load(Path("utf8.ini")));
  EXPECT_EQ(utf8.GetEncoding(), IniEncoding::Utf8);
  EXPECT_EQ(utf8.GetString(u"S", u"k"), u"\u00e9");
}

TEST_F(IniFileTest, AStrayNulInAnEightBitFileLosesNothingOnAWrite) {
  // Reading has to get past the NUL in the value of "a" to find "b", and adding "c" must leave the
  // bytes around the NUL as they were.
  WriteBytes("nul.ini", {'[', 'S', ']', '\r', '\n', 'a', '=', 'x', 0, 'y', 0xE9, '\r', '\n', 'b',
                         '=', '2', '\r', '\n'});
  const std::u16string path = Path("nul.ini");
  EXPECT_EQ(platform::GetPrivateProfileString(u"S", u"b", u"", path), u"2");
  ASSERT_TRUE(platform::WritePrivateProfileString(u"S", u"c", u"3", path));
  EXPECT_EQ(
      ReadBytes("nul.ini"),
      (std::vector<unsigned char>{'[',  'S', ']', '\r', '\n', 'a',  '=', 'x', 0,   'y',  0xE9, '\r',
                                  '\n', 'b', '=', '2',  '\r', '\n', 'c', '=', '3', '\r', '\n'}));
}

TEST_F(IniFileTest, LongValuesAreReadWhole) {
  // Long enough to show a fixed buffer that cuts the value.
  const std::u16string value(30000, u'v');
  WriteBytes("long.lng", Utf16Le(u"[Project]\r\nk=\"" + value + u"\"\r\n"));
  EXPECT_EQ(platform::GetPrivateProfileString(u"Project", u"k", u"", Path("long.lng")), value);
}

TEST_F(IniFileTest, WritesKeepTheEncodingAndTheOtherLines) {
  WriteBytes("w.lng", Utf16Le(u"[Project]\r\n; note\r\na=1\r\n\r\n[Two]\r\nb=2\r\n"));
  const std::u16string path = Path("w.lng");
  // An existing key is replaced in place with the spelling of the call, so "a" becomes "A", and
  // the quotes are stored as given. The new key "c" goes behind the last entry of its section but
  // ahead of the blank line, and a new section goes to the end of the file. A null value deletes
  // the key and leaves the header [Two] standing.
  ASSERT_TRUE(platform::WritePrivateProfileString(u"PROJECT", u"A", u"\"\u4e2d\"", path));
  ASSERT_TRUE(platform::WritePrivateProfileString(u"Project", u"c", u"3", path));
  ASSERT_TRUE(platform::WritePrivateProfileString(u"New", u"d", u"4", path));
  ASSERT_TRUE(platform::WritePrivateProfileString(u"Two", u"b", nullptr, path));
  EXPECT_EQ(
      ReadBytes("w.lng"),
      Utf16Le(u"[Project]\r\n; note\r\nA=\"\u4e2d\"\r\nc=3\r\n\r\n[Two]\r\n[New]\r\nd=4\r\n"));
  // A null key removes the whole section together with its header.
  ASSERT_TRUE(platform::WritePrivateProfileString(u"two", nullptr, nullptr, path));
  IniFile file;
  ASSERT_TRUE(file.Load(path));
  EXPECT_EQ(file.GetSectionNames(), (std::vector<std::u16string>{u"Project", u"New"}));
  // The quotes written above are in the file but go when the value is read.
  EXPECT_EQ(file.GetString(u"project", u"a"), u"\u4e2d");
  EXPECT_EQ(file.GetKeyNames(u"project"), (std::vector<std::u16string>{u"A", u"c"}));
  // All null flushes the (absent) cache.
  EXPECT_TRUE(platform::WritePrivateProfileString(nullptr, nullptr, nullptr, path));
}

TEST_F(IniFileTest, ANewFileIsEightBitAndAFailedWriteChangesNothing) {
  // There is no encoding to keep yet, so the letter is stored as the one byte E9 without a byte
  // order mark.
  ASSERT_TRUE(platform::WritePrivateProfileString(u"S", u"k", u"caf\u00e9", Path("new.ini")));
  EXPECT_EQ(ReadBytes("new.ini"), (std::vector<unsigned char>{'[', 'S', ']', '\r', '\n', 'k', '=',
                                                              'c', 'a', 'f', 0xE9, '\r', '\n'}));
  // A missing folder is not created for the sake of a write.
  EXPECT_FALSE(platform::WritePrivateProfileString(u"S", u"k", u"v", Path("none/x.ini")));
  EXPECT_FALSE(fs::exists(folder_ / "none"));

  // A folder that cannot take the temporary file: the old file stays as it was.
  const std::vector<unsigned char> before = ReadBytes("new.ini");
  // No new file can be made in the folder now, although new.ini itself is still writable. A write
  // that changed the file in place would get through and fail the test.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const bool written = platform::WritePrivateProfileString(u"S", u"k", u"other", Path("new.ini"));
  // Given back before the checks, because the fixture still has to remove the folder.
  fs::permissions(folder_, fs::perms::owner_all);
  // Root is not held back by permission bits, so for root the write may succeed.
  if (::geteuid() != 0) {
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes("new.ini"), before);
  }
}

} // namespace
