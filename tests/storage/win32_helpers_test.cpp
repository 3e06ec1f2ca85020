/*
 * Checks the 8-bit and UTF-16 helpers for text escaping, string and path handling, files and INI
 * values, the simple version query and the performance timer. Pure functions are checked on
 * literals, file functions inside a temporary folder that is removed at the end. The version and
 * timer tests work on state that outlives a single call, so the order of their steps matters.
 */
#include "storage/win32_helpers.h"

#include "platform/base/system_info.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(TextValueEscapeTest, EscapesAndTheirReverse) {
  // Escaping also wraps the text in quotes. The equals sign becomes %3D, a percent sign is
  // doubled, and CR, LF and backslash get a backslash escape.
  EXPECT_EQ(EscapeTextValueW(u"a=b%c"), u"\"a%3Db%%c\"");
  EXPECT_EQ(EscapeTextValueW(u"A\r\nB\\"), u"\"A\\r\\nB\\\\\"");
  EXPECT_EQ(EscapeTextValueA("x=1"), "\"x%3D1\"");
  struct Case {
    std::u16string in, out;
  };
  // Incomplete or unknown sequences such as "%3", "\q" or a lone backslash pass through unchanged,
  // and so do surrounding quotes.
  const Case cases[] = {
      {u"x%3Dy", u"x=y"},   {u"A\\nB", u"A\nB"},   {u"C:\\\\dir", u"C:\\dir"},
      {u"50\\%", u"50\\%"}, {u"%%", u"%"},         {u"%3", u"%3"},
      {u"\\", u"\\"},       {u"\\r\\q", u"\r\\q"}, {u"\"q\"", u"\"q\""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeTextValueW(c.in), c.out);
  EXPECT_EQ(UnescapeTextValueA("50%%\\n"), "50%\n");
  const std::u16string text = u"p=1%\r\n\\q";
  const std::u16string escaped = EscapeTextValueW(text);
  // Unescaping leaves quotes in place, so the pair added by escaping is cut off before the round
  // trip is compared.
  EXPECT_EQ(UnescapeTextValueW(escaped.substr(1, escaped.size() - 2)), text);
}

TEST(Win32TextHelpersTest, Table) {
  char buffer[8];
  EXPECT_STREQ(CopyTextBoundedA(buffer, "abcdefghij", 4), "abc");
  EXPECT_STREQ(ToUpperCopyA("a\xC3\xA9z", buffer), "A\xC3\xA9Z"); // UTF-8 bytes stay whole
  char text[] = "Path\\\\\\";
  TrimRightCharA(text, '\\');
  EXPECT_STREQ(text, "Path");
  ReplaceCharA(text, 'a', 'o');
  EXPECT_STREQ(ToLowerInPlaceA(text), "poth");
  EXPECT_EQ(ToUpperUnlessA('q', 1), 'q');
  EXPECT_EQ(ToUpperUnlessA('q', 0), 'Q');
  std::string s = "a";
  AppendCharIfMissingA(s, ';');
  AppendCharIfMissingA(s, ';');
  EXPECT_EQ(s, "a;");
  // An empty string stays empty; the character is only added to existing text.
  std::string none;
  AppendCharIfMissingA(none, ';');
  EXPECT_EQ(none, "");
  EXPECT_EQ(CountLinesA(""), 0);
  // The count is the number of line breaks plus one, so the empty line after the last break
  // counts, yet empty text has 0 lines.
  EXPECT_EQ(CountLinesA("a\nb\n"), 3);
  // The written NUL and the one the compiler appends form the empty string that ends the list.
  const char multi[] = "one\0two\0";
  EXPECT_STREQ(NextInMultiString(multi), "two");
  EXPECT_EQ(NextInMultiString(NextInMultiString(multi)), nullptr);

  // INT_MIN and INT_MAX together expose a comparator that subtracts, since the difference would
  // overflow.
  std::vector<int> values{3, INT_MIN, INT_MAX, -1, 0};
  std::qsort(values.data(), values.size(), sizeof(int), CompareIntsDescending);
  EXPECT_EQ(values, (std::vector<int>{INT_MAX, 3, 0, -1, INT_MIN}));

  EXPECT_EQ(CompareLeadingNoCase("ABCx", "abcy", 3), 0);
  EXPECT_LT(CompareLeadingNoCase("abc", "abd", 3), 0);
  // If one text ends within the compared length, the longer one is greater.
  EXPECT_EQ(CompareLeadingNoCase("abcd", "ab", 3), 1);
  EXPECT_EQ(CompareLeadingNoCase("ab", "abcd", 3), -1);

  std::string target = "x";
  EXPECT_FALSE(AssignIfDifferentA(target, "x"));
  EXPECT_TRUE(AssignIfDifferentA(target, "y"));
  ReplaceCharWithTextA(target, 'y', "<&>");
  EXPECT_EQ(target, "<&>");

  std::string token;
  const char* rest = NextTokenA("a,b", ',', token);
  EXPECT_EQ(token, "a");
  rest = NextTokenA(rest, ',', token);
  EXPECT_EQ(token, "b");
  // After the last token the result points at the terminator; only the next call returns null,
  // which is what ends a loop.
  EXPECT_EQ(*rest, '\0');
  EXPECT_EQ(NextTokenA(rest, ',', token), nullptr);

  // Here # matches the digit 7, and the last argument makes the match case-sensitive.
  EXPECT_TRUE(WildcardMatchA("Data7.dat", "DATA#.DAT", false));
  EXPECT_FALSE(WildcardMatchA("Data7.dat", "DATA#.DAT", true));
}

TEST(Win32PathHelpersTest, Table) {
  std::string out;
  CombinePathA("C:\\dir", "f.txt", out);
  EXPECT_EQ(out, "C:\\dir\\f.txt");
  CombinePathA("C:\\dir\\", "f.txt", out);
  EXPECT_EQ(out, "C:\\dir\\f.txt");
  GetFolderOfPathA("C:\\dir\\f.txt", out);
  EXPECT_EQ(out, "C:\\dir\\");
  GetFileBaseNameA("C:\\dir\\f.tar.gz", out);
  EXPECT_EQ(out, "f.tar");
  GetFileNameOfPathIntoA("C:f.txt", out);
  EXPECT_EQ(out, "f.txt");
  GetLowerExtensionA("a\\B.TXT", out);
  EXPECT_EQ(out, ".txt");
  std::string path = "dir.x\\name";
  SetFileExtensionA(path, "lng");
  EXPECT_EQ(path, "dir.x\\name.lng");
  SetFileExtensionA(path, "bak");
  EXPECT_EQ(path, "dir.x\\name.bak");
  ChangeExtensionCopyA("dir.x\\name", out, "lng");
  EXPECT_EQ(out, "dir.lng"); // everything after the last dot, folders included
  std::string slash = "C:";
  AddTrailingBackslashA(slash);
  EXPECT_EQ(slash, "C:\\");

  ShortenPathA("C:\\a\\b", out, 20);
  EXPECT_EQ(out, "C:\\a\\b");
  // The limit includes the terminator. "C:.." plus "\third" and "\file.txt" is 4 + 6 + 9 = 19
  // characters, which just fits; "\second" would need 7 more.
  ShortenPathA("C:\\folder\\second\\third\\file.txt", out, 20);
  EXPECT_EQ(out, "C:..\\third\\file.txt");
  EXPECT_LT(out.size(), 20u);
  // Not even the file name fits into 10, so only the drive and the dots remain.
  ShortenPathA("C:\\folder\\averyveryverylongname.txt", out, 10);
  EXPECT_EQ(out, "C:..");

  // The list holds the folder, then the names, each ended by a NUL, with an empty string at the
  // end. The first call steps over the folder, and the cursor turns null once the last name is
  // delivered.
  const char selection[] = "C:\\dir\\\0a.txt\0b.txt\0";
  const char* cursor = selection;
  ASSERT_TRUE(GetNextMultiSelectFile(cursor, selection, out));
  EXPECT_EQ(out, "C:\\dir\\a.txt");
  ASSERT_TRUE(GetNextMultiSelectFile(cursor, selection, out));
  EXPECT_EQ(out, "C:\\dir\\b.txt");
  EXPECT_EQ(cursor, nullptr);
  // With no names behind it, the first entry is itself the full path.
  const char single[] = "C:\\one.txt\0";
  cursor = single;
  ASSERT_TRUE(GetNextMultiSelectFile(cursor, single, out));
  EXPECT_EQ(out, "C:\\one.txt");
  EXPECT_EQ(cursor, nullptr);
}

TEST(Win32PathHelpersTest, FileSystem) {
  // mkdtemp overwrites the X characters in place, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "vantorel-w32-XXXXXX").native();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  fs::create_directories(folder / "Sub");

  const std::string base = folder.native();
  // The result is the length of the existing part including its separator, and "/Sub/" adds 5.
  EXPECT_EQ(FindDeepestExistingFolderA(base + "/Sub/missing/x"), static_cast<int>(base.size() + 5));
  EXPECT_TRUE(IsEnterableFolderA((base + "/Sub").c_str()));
  std::string out;
  GetTrueCasePathA(base + "/sub", out);
  EXPECT_EQ(out, base + "/Sub");
  GetTrueCasePathA(base + "/none", out);
  EXPECT_EQ(out, base + "/none");
  EXPECT_EQ(GetLongPathViaShellA(base + "/Sub/../Sub", out), 1);
  // The expected value is canonical too, because the temporary folder may itself be reached
  // through a link.
  EXPECT_EQ(out, fs::canonical(folder / "Sub").native());
  EXPECT_EQ(GetLongPathViaShellA(base + "/none", out), 0);

  EXPECT_EQ(WriteTextFileA(base + "/t.txt", "line"), 1);
  std::ifstream in(folder / "t.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "line");
  // The missing parent folder isn't created, so the write fails with 0.
  EXPECT_EQ(WriteTextFileA(base + "/none/t.txt", "x"), 0);

  {
    std::ofstream ini(folder / "p.ini", std::ios::binary);
    const std::u16string text = u"[S]\n\"a\"=\"x%%\"\n";
    // The UTF-16 little-endian byte order mark; the loop below writes the low byte of each
    // character first to match. The enclosing block closes the file before it is read.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    ini.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // With an empty key argument, the string passed in names the key and is then replaced by the
  // value. The section matches without regard to case, and the value is unquoted and unescaped.
  std::u16string value = u"a";
  ReadIniStringW(value, u"", (base + "/p.ini").c_str(), "s");
  EXPECT_EQ(value, u"x%");
  // A missing key leaves the string as it was.
  std::u16string kept = u"keep";
  ReadIniStringW(kept, u"missing", (base + "/p.ini").c_str(), "S");
  EXPECT_EQ(kept, u"keep");
  std::string narrow = "a";
  ReadIniStringA(narrow, "", (base + "/p.ini").c_str(), "S");
  EXPECT_EQ(narrow, "x%");
  fs::remove_all(folder);
}

TEST(Win32HelpersTest, WindowsVersionSimple) {
  struct Case {
    int platformId, major, minor, expected;
  };
  const Case cases[] = {{0, 3, 1, 0}, {1, 4, 0, 2}, {1, 4, 10, 4}, {2, 3, 51, 3},
                        {2, 4, 0, 3}, {2, 5, 1, 5}, {2, 6, 1, -1}, {2, 10, 0, -1}};
  for (const Case& c : cases) {
    platform::OsVersion version;
    version.platformId = c.platformId;
    version.major = c.major;
    version.minor = c.minor;
    // No cache reset is needed between rows: each call must follow the version set just before it.
    TestPlatform().SetOsVersion(version);
    EXPECT_EQ(GetWindowsVersionSimple(), c.expected) << c.platformId << " " << c.major;
  }
  TestPlatform().SetOsVersion(std::nullopt);
}

TEST(Win32HelpersTest, PerformanceTimerAdvancesWhileStopped) {
  // The commands act on one shared timer. Reset, stop and start it in this order, or the times
  // below don't hold.
  EXPECT_EQ(PerformanceTimer(TimerReset), 0.0f);
  ::usleep(20000);
  EXPECT_EQ(PerformanceTimer(TimerStop), 0.0f);
  const float stoppedAt = PerformanceTimer(TimerApplicationTime);
  // The bound is slightly below the 20 ms slept to allow for rounding.
  EXPECT_GE(stoppedAt, 0.019f);
  PerformanceTimer(TimerAdvance);
  PerformanceTimer(TimerAdvance);
  ::usleep(10000);
  // Each advance adds 0.1 s to the stopped time. The 10 ms sleep must not count, as it would
  // exceed the tolerance.
  EXPECT_NEAR(PerformanceTimer(TimerApplicationTime), stoppedAt + 0.2f, 1e-4f);
  PerformanceTimer(TimerStart);
  EXPECT_GE(PerformanceTimer(TimerApplicationTime), stoppedAt + 0.2f);
  EXPECT_EQ(PerformanceTimer(99), -1.0f);
  EXPECT_GT(PerformanceTimer(TimerAbsoluteTime), 0.0f);
}

} // namespace
