/*
 * Checks the path, text, bit and code page helpers and the bound text buffer against literal
 * results. Most path tests walk a table of UTF-16 rows, feed each row to the function under test
 * and turn both the result and the expected value into UTF-8 before comparing them. Functions that
 * edit in place get a local copy or a local string. No state is shared between the tests, so they
 * can run in any order.
 */
#include "storage/string_utils.h"
#include "storage/text_buffer.h"

#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Used on both sides of a comparison and in failure messages, because a UTF-16 string can't be
// streamed into a gtest message while a UTF-8 std::string can.
std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// One row with two inputs. Their roles change with the table: folder and name for CombinePath,
// path and extension for SetFileExtension, base and path for MakeRelativePath.
struct PairCase {
  const char16_t* a;
  const char16_t* b;
  const char16_t* expected;
};

TEST(StringUtilsPath, CombinePath) {
  // The join ends up with one backslash even if the folder ends in several. An absolute second
  // part replaces the folder, an empty folder adds no separator, and an empty second part still
  // leaves the folder with its trailing backslash. Separators already inside the parts aren't
  // rewritten, so "/tmp/work" and "Data\x.png" give a mixed path.
  const PairCase cases[] = {
      {u"C:\\A", u"b.txt", u"C:\\A\\b.txt"},
      {u"C:\\A\\", u"b", u"C:\\A\\b"},
      {u"C:\\A\\\\\\", u"b", u"C:\\A\\b"},
      {u"C:\\A", u"D:\\x", u"D:\\x"},
      {u"", u"b", u"b"},
      {u"C:\\A", u"\\\\server\\share", u"\\\\server\\share"},
      {u"C:\\A", u"/usr/share/x", u"/usr/share/x"},
      {u"/tmp/work", u"Data\\x.png", u"/tmp/work\\Data\\x.png"},
      {u"C:\\A", u"", u"C:\\A\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(CombinePath(c.a, c.b)), Utf8(c.expected)) << Utf8(c.a) << " + " << Utf8(c.b);
}

TEST(StringUtilsPath, IsAbsolutePath) {
  // A leading quote is skipped before the test. A drive letter needs its colon but nothing after
  // it, and one leading slash is enough. A single leading backslash is not, and a double one
  // counts only if a character follows it.
  const struct {
    const char16_t* text;
    bool absolute;
  } cases[] = {
      {u"C:\\x", true}, {u"\"C:\\x", true},  {u"c:", true},   {u"C", false},    {u"", false},
      {u"\\\\", false}, {u"\\\\s", true},    {u"\\x", false}, {u"x\\y", false}, {u"/", true},
      {u"/tmp", true},  {u"\"/tmp\"", true}, {u"\"", false},  {u"\"C", false},  {u"a/b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.text), c.absolute) << Utf8(c.text);
}

TEST(StringUtilsPath, SplittingFunctions) {
  // Folder and file name always add up to the input, so the folder keeps its last separator, which
  // may be a backslash, a slash or a drive colon. The extension starts at the last dot of the file
  // name alone: "dir.old\file" has none, while ".hidden" is all extension with an empty base name.
  // Lowercasing also covers letters outside ASCII.
  const struct {
    const char16_t* path;
    const char16_t* folder;
    const char16_t* fileName;
    const char16_t* baseName;
    const char16_t* lowerExtension;
  } cases[] = {
      {u"C:\\Dir\\File.TXT", u"C:\\Dir\\", u"File.TXT", u"File", u".txt"},
      {u"C:\\dir.old\\file", u"C:\\dir.old\\", u"file", u"file", u""},
      {u"C:file.a.b", u"C:", u"file.a.b", u"file.a", u".b"},
      {u"a/b\\c/d.png", u"a/b\\c/", u"d.png", u"d", u".png"},
      {u"/tmp/x/", u"/tmp/x/", u"", u"", u""},
      {u"name", u"", u"name", u"name", u""},
      {u"", u"", u"", u"", u""},
      {u"C:\\A\\.hidden", u"C:\\A\\", u".hidden", u"", u".hidden"},
      {u"D:\\\u00C4RGER.\u00C9XE", u"D:\\", u"\u00C4RGER.\u00C9XE", u"\u00C4RGER", u".\u00E9xe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    EXPECT_EQ(Utf8(GetFolderOfPath(c.path)), Utf8(c.folder));
    EXPECT_EQ(Utf8(GetFileNameOfPath(c.path)), Utf8(c.fileName));
    EXPECT_EQ(Utf8(GetFileBaseName(c.path)), Utf8(c.baseName));
    EXPECT_EQ(Utf8(GetLowerExtension(c.path)), Utf8(c.lowerExtension));
    // The 8-bit variant gets the same path as UTF-8 and must cut at the same place, even where a
    // letter takes two bytes.
    EXPECT_EQ(GetFileNameOfPathA(Utf8(c.path)), Utf8(c.fileName));
  }
  // Trailing separators are skipped before the last component is taken, unlike GetFileNameOfPath,
  // which returns empty text for a path ending in one. A bare drive root has no component to
  // return.
  EXPECT_EQ(Utf8(GetLastPathComponent(u"C:\\A\\Fonts\\\\")), "Fonts");
  EXPECT_EQ(Utf8(GetLastPathComponent(u"C:\\")), "");
}

TEST(StringUtilsPath, LongPathsAreNotTruncated) {
  // The folder has 3004 characters, the name 2500 and the extension 401, so the path of 5905 would
  // be cut by a fixed buffer of the classic MAX_PATH size.
  const std::u16string folder = u"C:\\" + std::u16string(3000, u'f') + u"\\";
  const std::u16string name(2500, u'n');
  const std::u16string extension = u"." + std::u16string(400, u'E');
  const std::u16string path = folder + name + extension;
  EXPECT_EQ(GetFolderOfPath(path), folder);
  EXPECT_EQ(GetFileBaseName(path), name);
  EXPECT_EQ(GetLowerExtension(path), u"." + std::u16string(400, u'e'));
  EXPECT_EQ(GetFileNameOfPathA(Utf8(path)), Utf8(name + extension));
  EXPECT_EQ(MakeRelativePath(folder, path), name + extension);
}

TEST(StringUtilsPath, SetFileExtension) {
  // The extension is passed without its dot. Only the part after the last dot of the file name is
  // replaced, so "arch.tar.gz" becomes "arch.tar.x", and a dot in a folder name such as "v.d" must
  // not be taken for the start of an extension.
  const PairCase cases[] = {
      {u"C:\\dir.old\\file", u"dat", u"C:\\dir.old\\file.dat"},
      {u"C:\\a\\player.exe", u"dat", u"C:\\a\\player.dat"},
      {u"C:\\a\\arch.tar.gz", u"x", u"C:\\a\\arch.tar.x"},
      {u"/opt/v.d/player", u"vdata", u"/opt/v.d/player.vdata"},
      {u"/opt/vd/player.bin", u"form", u"/opt/vd/player.form"},
      {u"player", u"lng", u"player.lng"},
      {u"", u"dat", u".dat"},
  };
  for (const auto& c : cases) {
    std::u16string path = c.a;
    SetFileExtension(path, c.b);
    EXPECT_EQ(Utf8(path), Utf8(c.expected)) << Utf8(c.a);
  }
}

TEST(StringUtilsPath, SeparatorsAndAppend) {
  // The separator argument may be longer than one character, and the result ends in exactly that
  // text: the tail "\/\" becomes "\/".
  std::u16string text = u"C:\\A\\/\\";
  SetTrailingSeparator(text, u"\\/");
  EXPECT_EQ(Utf8(text), "C:\\A\\/");
  text = u"C:\\A";
  SetTrailingSeparator(text, u"\\");
  EXPECT_EQ(Utf8(text), "C:\\A\\");

  // The separator goes only between parts, so the first part appended to an empty path gets none
  // in front.
  std::u16string path;
  AppendPathPart(path, u"first", u"\\");
  EXPECT_EQ(Utf8(path), "first");
  AppendPathPart(path, u"second", u"\\");
  EXPECT_EQ(Utf8(path), "first\\second");
}

TEST(StringUtilsPath, MakeRelativePath) {
  // A match ignores case, also for letters outside ASCII, and works with or without a trailing
  // separator on the base. The remainder keeps the spelling of the path. A path equal to the base
  // gives empty text, while one outside it, or any path with an empty base, comes back unchanged.
  const PairCase cases[] = {
      // base, path, result
      {u"C:\\P\\Disk Root\\", u"c:\\p\\disk root\\Data\\x", u"Data\\x"},
      {u"C:\\P\\Disk Root", u"C:\\P\\Disk Root\\Data", u"Data"},
      {u"C:\\P\\Disk Root", u"D:\\Other\\x", u"D:\\Other\\x"},
      {u"C:\\P\\Disk Root\\", u"C:\\P\\Disk Root", u""},
      {u"C:\\P\\Disk Root", u"C:\\P\\disk root\\", u""},
      {u"C:\\P\\Disk Root", u"C:\\P", u"C:\\P"},
      // The base ends only at a component boundary.
      {u"C:\\P\\Disk Root", u"C:\\P\\Disk Root2\\x", u"C:\\P\\Disk Root2\\x"},
      {u"C:\\P\\Disk Root\\", u"C:\\P\\Disk Root2\\x", u"C:\\P\\Disk Root2\\x"},
      {u"C:\\", u"C:\\x\\y", u"x\\y"},
      {u"/tmp/work/", u"/tmp/work/Data/a.png", u"Data/a.png"},
      {u"/", u"/tmp/x", u"tmp/x"},
      {u"", u"C:\\x", u"C:\\x"},
      {u"C:\\\u00C4", u"c:\\\u00E4\\f", u"f"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(MakeRelativePath(c.a, c.b)), Utf8(c.expected))
        << Utf8(c.a) << " | " << Utf8(c.b);
}

TEST(StringUtilsPath, GetPathDepthBelow) {
  // The depth is the number of components below the base: "C:/A/b/c.ttf" under "C:\a\" leaves "b"
  // and "c.ttf", so 2. Case and the kind of slash don't matter. The base itself is 0, and -1 means
  // not below it, which includes an empty path or base.
  const struct {
    const char16_t* path;
    const char16_t* base;
    int depth;
  } cases[] = {
      {u"C:\\A\\B\\C", u"c:\\a", 2},
      {u"C:\\A\\", u"c:\\a", 0},
      {u"C:\\X", u"C:\\A", -1},
      {u"C:\\A", u"C:\\A\\B", -1},
      {u"C:\\AB\\C", u"C:\\A", -1},
      {u"C:/A/b/c.ttf", u"C:\\a\\", 2},
      {u"/usr/share/fonts/x.ttf", u"/usr/share/Fonts", 1},
      {u"", u"C:\\A", -1},
      {u"C:\\A", u"", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPathDepthBelow(c.path, c.base), c.depth) << Utf8(c.path) << " | " << Utf8(c.base);
}

TEST(StringUtilsPath, RebasePath) {
  EXPECT_EQ(Utf8(RebasePath(u"C:\\Old", u"D:\\New\\", u"c:\\old\\Sub\\File.txt")),
            "D:\\New\\Sub\\File.txt");
  // With nothing left below the old base, the new base is returned without an added separator.
  EXPECT_EQ(Utf8(RebasePath(u"C:\\Old\\", u"D:\\New", u"C:\\Old")), "D:\\New");
  // A path outside the old base keeps its place but still loses its trailing separator.
  EXPECT_EQ(Utf8(RebasePath(u"C:\\Old", u"D:\\New", u"C:\\Other\\x\\")), "C:\\Other\\x");
  // An empty new base gives empty text, not the relative rest "x".
  EXPECT_EQ(Utf8(RebasePath(u"C:\\Old", u"", u"C:\\Old\\x")), "");
  // An empty path yields the new base as passed, trailing separator included.
  EXPECT_EQ(Utf8(RebasePath(u"C:\\Old", u"D:\\New\\", u"")), "D:\\New\\");
  EXPECT_EQ(Utf8(RebasePath(u"", u"D:\\New", u"C:\\Old\\x")), "C:\\Old\\x");
}

// --- Text --------------------------------------------------------------------------------------

TEST(StringUtilsText, CompareAndCase) {
  EXPECT_TRUE(IsSameText(u"Abc", u"Abc"));
  EXPECT_FALSE(IsSameText(u"Abc", u"abc"));
  EXPECT_FALSE(IsSameText(u"Abc", u"Abcd"));
  EXPECT_TRUE(IsDifferentText(u"Abc", u"abc"));
  EXPECT_EQ(Utf8(ToLowerW(u"ABC \u00C4\u00D6\u00DC \u0416")),
            Utf8(u"abc \u00E4\u00F6\u00FC \u0436"));
  // Only ASCII letters change in 8-bit text, so UTF-8 sequences survive intact.
  EXPECT_EQ(ToLowerA("MyPlugin.PLM \xC3\x84"), "myplugin.plm \xC3\x84");

  // "Alpha" and "alpha" differ only in case, which separates the two searches: the exact one finds
  // "alpha" at 2, the other stops at the first match, 0.
  const std::vector<std::string> names{"Alpha", "beta", "alpha"};
  EXPECT_EQ(FindNameInList(names, "alpha"), 2);
  EXPECT_EQ(FindNameInList(names, "Beta"), -1);
  EXPECT_EQ(FindNameInListNoCase(names, "ALPHA"), 0);
  EXPECT_EQ(FindNameInListNoCase(names, "BETA"), 1);
  EXPECT_EQ(FindNameInListNoCase(names, "gamma"), -1);
  EXPECT_EQ(FindNameInListNoCase({}, ""), -1);
}

TEST(StringUtilsText, Trimming) {
  // The second argument is a set of characters, not a suffix. The backslash between x and y stays
  // because trimming stops at the first character outside the set.
  std::u16string text = u"\\/x\\y/\\";
  TrimRightChars(text, u"\\/");
  EXPECT_EQ(Utf8(text), "\\/x\\y");
  TrimLeftChars(text, u"\\/");
  EXPECT_EQ(Utf8(text), "x\\y");

  text = u"\\\\\\";
  TrimRightChars(text, u"\\");
  EXPECT_EQ(text, u"");

  // TrimChar strips whole runs from both ends, here two quotes in front and one behind.
  text = u"\"\"quoted\"";
  TrimChar(text, u'"');
  EXPECT_EQ(Utf8(text), "quoted");
  // The lone quote is both first and last character, so trimming the front already empties the
  // string before the end is looked at.
  text = u"\"";
  TrimChar(text, u'"');
  EXPECT_EQ(text, u"");
}

TEST(StringUtilsText, SplitQuoted) {
  // Without trim, empty tokens at the start and in the middle are kept, but a final delimiter adds
  // none. With trim, the empty ones at both ends go. Delimiters between quotes don't split, and
  // the quotes stay in the token. CR LF counts as one break: "two\r\n\r\nthree" holds one empty
  // token, not three.
  const struct {
    const char16_t* text;
    const char16_t* delimiters;
    bool trim;
    std::vector<std::u16string> tokens;
  } cases[] = {
      {u"a,,b", u",", false, {u"a", u"", u"b"}},
      {u"a,b,", u",", false, {u"a", u"b"}},
      {u",a", u",", false, {u"", u"a"}},
      {u",,a,b,,", u",", true, {u"a", u"b"}},
      {u";,a;,", u",;", true, {u"a"}},
      {u"x\"y,z\"", u",", false, {u"x\"y,z\""}},
      {u"\"a,b\",c", u",", false, {u"\"a,b\"", u"c"}},
      {u"one\r\ntwo\r\n\r\nthree", u"\r\n", false, {u"one", u"two", u"", u"three"}},
      {u"one\n\ntwo", u"\r\n", false, {u"one", u"", u"two"}},
      {u"C:\\A/B", u"\\/", true, {u"C:", u"A", u"B"}},
      {u",,,", u",", true, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> tokens;
    EXPECT_EQ(SplitQuoted(c.text, tokens, c.delimiters, c.trim), static_cast<int>(c.tokens.size()))
        << Utf8(c.text);
    EXPECT_EQ(tokens, c.tokens) << Utf8(c.text);
  }

  // Tokens already in the list count; empty input leaves the list alone.
  std::vector<std::u16string> tokens{u"kept"};
  EXPECT_EQ(SplitQuoted(u"a b", tokens, u" ", false), 3);
  // The result here is 0 although the list holds three tokens, so it isn't always the list size.
  // An empty delimiter set is treated like empty text and doesn't add the input as one token.
  EXPECT_EQ(SplitQuoted(u"", tokens, u" ", false), 0);
  EXPECT_EQ(SplitQuoted(u"a b", tokens, u"", false), 0);
  EXPECT_EQ(tokens.size(), 3u);
}

TEST(StringUtilsText, CopyTextBounded) {
  char16_t buffer[8];
  // The filler shows whether a call writes past the limit it was given.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  // Both the limit and the result count the terminator: a limit of 5 leaves room for four
  // characters and the NUL.
  EXPECT_EQ(CopyTextBounded(buffer, u"abcdefghij", 5), 5);
  EXPECT_EQ(std::u16string(buffer), u"abcd");
  EXPECT_EQ(buffer[5], u'#');
  EXPECT_EQ(CopyTextBounded(buffer, u"ab", 8), 3);
  EXPECT_EQ(std::u16string(buffer), u"ab");
  // The view is 5 long, but copying stops at its embedded NUL: two characters and a terminator
  // make 3.
  EXPECT_EQ(CopyTextBounded(buffer, std::u16string_view(u"ab\0cd", 5), 8), 3);
  EXPECT_EQ(CopyTextBounded(buffer, u"abc", 1), 1);
  EXPECT_EQ(buffer[0], u'\0');
  // The previous call left a NUL here, so the mark is set again to prove that a limit of 0 writes
  // nothing, not even a terminator.
  buffer[0] = u'#';
  EXPECT_EQ(CopyTextBounded(buffer, u"abc", 0), 0);
  EXPECT_EQ(buffer[0], u'#');
  EXPECT_EQ(CopyTextBounded(nullptr, u"abc", 4), 0);
}

TEST(StringUtilsText, NumbersAndEncoding) {
  EXPECT_EQ(IntToWString(0), u"0");
  EXPECT_EQ(IntToWString(-42), u"-42");
  // The magnitude of INT_MIN doesn't fit in an int, so a conversion that negates first would
  // overflow.
  EXPECT_EQ(IntToWString(INT_MIN), u"-2147483648");
  EXPECT_EQ(IntToWString(INT_MAX), u"2147483647");

  EXPECT_EQ(PercentEncode(WStringToUtf8(u"a b/\u00E9")), "a%20b%2F%C3%A9");
  // Only letters and digits pass through; even the marks that URLs allow unescaped are encoded.
  EXPECT_EQ(PercentEncode("AZaz09-_.~"), "AZaz09%2D%5F%2E%7E");
  // The explicit length keeps the leading NUL in the string. 0xFF checks that a negative char
  // isn't sign-extended into more than two hex digits.
  EXPECT_EQ(PercentEncode(std::string("\0\xFF", 2)), "%00%FF");
  EXPECT_EQ(PercentEncode(""), "");
}

TEST(StringUtilsText, GetBits) {
  const BYTE bytes[] = {0xA5, 0x3C}; // 1010 0101  0011 1100
  // Bits are numbered from the top bit of the first byte. Offset 4 with count 8 crosses the byte
  // border: 0101 and 0011 make 0x53.
  EXPECT_EQ(GetBits(bytes, 0, 4), 0xAu);
  EXPECT_EQ(GetBits(bytes, 4, 8), 0x53u);
  EXPECT_EQ(GetBits(bytes, 0, 16), 0xA53Cu);
  EXPECT_EQ(GetBits(bytes, 15, 1), 0u);
  EXPECT_EQ(GetBits(bytes, 0, 0), 0u);
  EXPECT_EQ(GetBits(bytes, 0, -3), 0u);
  // The count is a signed 8-bit number: 0x80 + 4 is negative, 0x100 + 4 is 4.
  EXPECT_EQ(GetBits(bytes, 0, 0x84), 0u);
  EXPECT_EQ(GetBits(bytes, 0, 0x104), 0xAu);
  // Bits past the end read as zero.
  EXPECT_EQ(GetBits(bytes, 12, 8), 0xC0u);
  EXPECT_EQ(GetBits(bytes, 100, 8), 0u);
}

// --- Code pages --------------------------------------------------------------------------------

TEST(StringUtilsCodePage, Conversions) {
  EXPECT_EQ(MultiByteToWString("", 1252), u"");
  EXPECT_EQ(WStringToMultiByte(u"", 1252), "");
  EXPECT_EQ(WStringToUtf8(u""), "");
  // An unknown code page gives empty text in both directions.
  EXPECT_EQ(MultiByteToWString("abc", 12345), u"");
  EXPECT_EQ(WStringToMultiByte(u"abc", 12345), "");

  EXPECT_EQ(MultiByteToWString("\x80 caf\xE9", 1252), u"\u20AC caf\u00E9");
  EXPECT_EQ(MultiByteToWString("\x80", platform::CP_ACP), u"\u20AC");
  EXPECT_EQ(WStringToMultiByte(u"\u20AC caf\u00E9", 1252), "\x80 caf\xE9");
  // A character that the code page lacks becomes a question mark.
  EXPECT_EQ(WStringToMultiByte(u"\u0416", 1252), "?");
  // The emoji is a surrogate pair in UTF-16 and must become one four-byte sequence, not two of
  // three bytes.
  EXPECT_EQ(WStringToUtf8(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(MultiByteToWString("\xC3\xA9", platform::CP_UTF8), u"\u00E9");

  // The converted text ends at the first NUL.
  EXPECT_EQ(MultiByteToWString(std::string("ab\0cd", 5), 1252), u"ab");
  EXPECT_EQ(WStringToMultiByte(std::u16string(u"ab\0cd", 5), 1252), "ab");
  EXPECT_EQ(MultiByteToWString(std::string("\0cd", 3), 1252), u"");
}

// --- Bound text buffer -------------------------------------------------------------------------

TEST(TextBuffer, CopiesBackUpToFirstNul) {
  std::u16string text = u"initial";
  {
    // The buffer holds its own copy, cut to 4 characters; the string is written back when the
    // buffer is destroyed, hence the inner block.
    CTextBufferW buffer(text, 4);
    EXPECT_EQ(buffer.Size(), 4u);
    EXPECT_EQ(std::u16string(buffer.Get()), u"init");
    buffer.Get()[1] = u'\0';
    EXPECT_EQ(text, u"initial"); // unchanged until the buffer goes
  }
  EXPECT_EQ(text, u"i");

  std::string narrow;
  {
    CTextBufferA buffer(narrow, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer.Get()[i], '\0');
    std::memcpy(buffer.Get(), "12345", 5); // fills all n; the extra character terminates
  }
  EXPECT_EQ(narrow, "12345");

  std::string kept = "kept";
  {
    CTextBufferA buffer(kept, 10);
    EXPECT_EQ(std::string(buffer.Get()), "kept");
    buffer.Get()[0] = 'X';
    // Cuts the link to the string, so the destructor doesn't write "Xept" back.
    buffer.Unbind();
  }
  EXPECT_EQ(kept, "kept");

  // Size 0 leaves nothing to copy back, so the string ends up empty.
  std::u16string empty = u"gone";
  { CTextBufferW buffer(empty, 0); }
  EXPECT_EQ(empty, u"");
}

} // namespace
