/*
 * Checks the conversions between UTF-8, UTF-16 and code pages, the casing helpers, and the mapping
 * of stored backslash paths onto a case-sensitive file system. Most tests walk a table of cases
 * and compare hex dumps instead of raw strings, so an invisible code unit shows in the failure
 * message. The path tests build a small folder tree in a temporary folder and look its names up
 * with changed case and separators.
 */
#include "platform/base/fs_path.h"
#include "common/temp_folder.h"
#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// Shows a UTF-16 text as hex units so that failures name the exact code units.
std::string Units(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t c : text) {
    out += ' ';
    // Takes the four hex digits from the highest down, so U+20AC prints as " 20AC" and a surrogate
    // pair shows as two groups.
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  }
  return out;
}

// The byte counterpart of Units, with two digits for each byte: "\xC3\xA9" gives " C3 A9".
std::string Bytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Plain char may be signed. Without the cast 0xE9 would be negative and the shift would index
    // before the table.
    const auto b = static_cast<unsigned char>(c);
    out += ' ';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

// The output starts as "stale", so a conversion that appended to it or left it alone would not
// match the expected text. A failed call is noted without ending the test.
std::u16string ToWide(std::string_view text, unsigned codePage) {
  std::u16string out = u"stale";
  EXPECT_TRUE(platform::MultiByteToWide(text, codePage, out)) << codePage;
  return out;
}

// The reverse direction, with the same stale start and the code page in the failure message.
std::string ToNarrow(std::u16string_view text, unsigned codePage) {
  std::string out = "stale";
  EXPECT_TRUE(platform::WideToMultiByte(text, codePage, out)) << codePage;
  return out;
}

// --- UTF-8 <-> UTF-16 --------------------------------------------------------------------------

TEST(PlatformText, Utf8AndUtf16RoundTrip) {
  // The rows cover one to four UTF-8 bytes per character. U+FFFF is the last code point that fits
  // one UTF-16 unit and three bytes; U+10000 and U+10FFFF are the two ends of the range that needs
  // a surrogate pair and four bytes.
  const struct {
    const char16_t* wide;
    const char* utf8;
  } cases[] = {
      {u"", ""},
      {u"plain ASCII", "plain ASCII"},
      {u"caf\u00E9", "caf\xC3\xA9"},
      {u"\u20AC\u65E5\uFFFF", "\xE2\x82\xAC\xE6\x97\xA5\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"}, // surrogate pair D83D DE00
      {u"a\U00010000z\U0010FFFF", "a\xF0\x90\x80\x80z\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bytes(Utf16ToUtf8(c.wide)), Bytes(c.utf8));
    EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.wide));
  }
  // An embedded NUL is data here, not an end.
  const std::u16string withNul(u"a\0b", 3);
  // All three units must come back; a conversion that stopped at the NUL would return just "a".
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(withNul)), withNul);
}

// Each byte that is not part of a valid sequence yields its own U+FFFD, so a rejected three-byte
// form gives three marks and not one. In E2 82 41 the two broken bytes give two marks and the "A"
// survives.
TEST(PlatformText, InvalidUtf8BecomesReplacementPerByte) {
  const struct {
    const char* utf8;
    const char16_t* wide;
  } cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\x80z", u"a\uFFFDz"}, // stray continuation byte
      {"\xC3", u"\uFFFD"},     // truncated at the end
      {"\xE2\x82"
       "A",
       u"\uFFFD\uFFFDA"},                                // truncated before an ASCII byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong "/"
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xC3\xA9\xFE\xC3\xA9", u"\u00E9\uFFFD\u00E9"}, // recovers after a bad byte
  };
  for (const auto& c : cases) EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.wide)) << Bytes(c.utf8);
}

// A surrogate without its partner becomes EF BF BD, which is U+FFFD in UTF-8. In D83D D83D DE00
// the first unit stands alone while the next two still form a pair, so a high surrogate must not
// swallow the unit after it.
TEST(PlatformText, UnpairedSurrogateBecomesReplacement) {
  const std::string kFffd = "\xEF\xBF\xBD";
  const struct {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {std::u16string{char16_t(0xD800)}, kFffd},
      {std::u16string{char16_t(0xDC00)}, kFffd},
      {std::u16string{u'a', char16_t(0xD83D)}, "a" + kFffd},
      {std::u16string{char16_t(0xD83D), u'a'}, kFffd + "a"},
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, kFffd + kFffd}, // reversed pair
      {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       kFffd + "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(Utf16ToUtf8(c.wide)), Bytes(c.utf8)) << Units(c.wide);
}

// --- Code pages --------------------------------------------------------------------------------

TEST(PlatformText, CodePagesBothWays) {
  // Each row is converted in both directions, so its characters must map one to one. In 932 the
  // byte 0x82 takes the next one with it, which makes "a\x82\xA0z" three characters in four bytes.
  // The byte 0x80 is the euro sign in 1252 but stays U+0080 in 28591.
  const struct {
    unsigned codePage;
    const char* bytes;
    const char16_t* wide;
  } cases[] = {
      {1252, "\x80 caf\xE9 \x9F", u"\u20AC caf\u00E9 \u0178"},
      {platform::CP_ACP, "\x80\xE4", u"\u20AC\u00E4"},
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
      {932, "\x93\xFA\x96\x7B\x8C\xEA", u"\u65E5\u672C\u8A9E"},
      {932, "a\x82\xA0z", u"a\u3042z"},
      {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {platform::CP_UTF8, "\xC3\xA9\xF0\x9F\x98\x80", u"\u00E9\U0001F600"},
      {28591, "\xE9\x80", u"\u00E9\u0080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(Units(ToWide(c.bytes, c.codePage)), Units(c.wide));
    EXPECT_EQ(Bytes(ToNarrow(c.wide, c.codePage)), Bytes(c.bytes));
  }
}

TEST(PlatformText, UndefinedBytes) {
  // Single-byte code pages keep a byte they do not define as the code point of its value, and
  // that code point goes back to the same byte, so 8-bit names survive a round trip.
  const std::string undefined1252 = "a\x81z\x8D\x8F\x90\x9D";
  const std::u16string kept1252 = u"a\u0081z\u008D\u008F\u0090\u009D";
  EXPECT_EQ(Units(ToWide(undefined1252, 1252)), Units(kept1252));
  EXPECT_EQ(Bytes(ToNarrow(kept1252, 1252)), Bytes(undefined1252));
  // The same rule in 1251, where 0x98 is the undefined byte.
  EXPECT_EQ(Units(ToWide("\x98", 1251)), Units(u"\u0098"));
  EXPECT_EQ(Bytes(ToNarrow(u"\u0098", 1251)), Bytes("\x98"));
  // A C1 code point whose byte the code page does define is still not representable.
  EXPECT_EQ(ToNarrow(u"\u0080", 1252), "?");
  // Multi-byte code pages give U+FFFD for a broken or truncated sequence and go on.
  EXPECT_EQ(Units(ToWide("a\x82", 932)), Units(u"a\uFFFD"));
  // The complete pair 82 A0 is decoded first, and only the lone lead byte at the end is replaced.
  EXPECT_EQ(Units(ToWide("\x82\xA0\x82", 932)), Units(u"\u3042\uFFFD"));
  // The bad byte does not take its neighbour with it: 0x62 survives as "b".
  EXPECT_EQ(Units(ToWide("\xFF\x62", 936)), Units(u"\uFFFDb"));
  // Keeping such code points is a rule of the single-byte code pages, so in 932 U+0081 has no byte
  // to go to.
  EXPECT_EQ(ToNarrow(u"\u0081", 932), "?");
}

// The loss is one "?" for each character, not for each unit: U+1F600 takes two units and gives one
// mark, and a lone surrogate counts as one character as well. The call still reports success,
// which ToNarrow checks.
TEST(PlatformText, UnmappableCharacterBecomesQuestionMark) {
  const struct {
    unsigned codePage;
    std::u16string wide;
    const char* bytes;
  } cases[] = {
      {1252, u"a\u0416z", "a?z"},
      {1252, u"\U0001F600", "?"}, // one mark for the whole pair
      {1252, std::u16string{u'a', char16_t(0xD800), u'b'}, "a?b"},
      {1252, std::u16string{u'a', char16_t(0xD800)}, "a?"},
      {1251, u"\u00E9\u041F", "?\xCF"},
      {932, u"\u0E01\u3042", "?\x82\xA0"},
      {936, u"\U0001F600x", "?x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bytes(ToNarrow(c.wide, c.codePage)), Bytes(c.bytes)) << c.codePage << Units(c.wide);
}

// Utf16ToUtf8 and Utf8ToUtf16 keep an embedded NUL, but the code page functions stop at the first
// one even when the view goes on, with CP_UTF8 too. The views need explicit lengths, since a plain
// literal would already end at the NUL before the call.
TEST(PlatformText, ConversionEndsAtNul) {
  for (unsigned codePage : {1252u, 932u, platform::CP_UTF8}) {
    SCOPED_TRACE(codePage);
    EXPECT_EQ(ToWide(std::string_view("ab\0cd", 5), codePage), u"ab");
    // A NUL at the very start is a success with an empty result, and the stale content must be
    // gone.
    EXPECT_EQ(ToWide(std::string_view("\0cd", 3), codePage), u"");
    EXPECT_EQ(ToNarrow(std::u16string_view(u"ab\0cd", 5), codePage), "ab");
    EXPECT_EQ(ToNarrow(std::u16string_view(u"\0cd", 3), codePage), "");
  }
}

// The text has 15000 bytes and 10000 units. Its period of three bytes lets the double-byte
// characters start at even and odd offsets alike, so a conversion that worked in blocks could not
// split one unnoticed.
TEST(PlatformText, LongTextsConvertWhole) {
  std::string bytes;
  std::u16string wide;
  for (int i = 0; i < 5000; ++i) {
    // The literal is in two parts because "\xFAa" would be read as one longer hex escape.
    bytes += "\x93\xFA"
             "a";
    wide += u"\u65E5a";
  }
  EXPECT_EQ(ToWide(bytes, 932), wide);
  EXPECT_EQ(ToNarrow(wide, 932), bytes);
}

TEST(PlatformText, UnknownCodePageFails) {
  for (unsigned codePage : {1u, 1249u, 1259u, 12345u, 65000u}) {
    std::u16string wide = u"stale";
    std::string narrow = "stale";
    // A failed call must also empty its output, so that a caller does not go on with old text.
    EXPECT_FALSE(platform::MultiByteToWide("abc", codePage, wide)) << codePage;
    EXPECT_EQ(wide, u"");
    EXPECT_FALSE(platform::WideToMultiByte(u"abc", codePage, narrow)) << codePage;
    EXPECT_EQ(narrow, "");
  }
}

// --- Casing ------------------------------------------------------------------------------------

TEST(PlatformText, CasingBeyondAscii) {
  // The capital sigma ends its word and still becomes U+03C3, not the final form U+03C2, because a
  // unit is mapped without a look at its neighbours.
  const std::u16string upper = u"ABC \u00C4\u00D6\u00DC \u0416\u0429 \u0391\u03A3";
  const std::u16string lower = u"abc \u00E4\u00F6\u00FC \u0436\u0449 \u03B1\u03C3";
  EXPECT_EQ(Units(platform::ToLowerText(upper)), Units(lower));
  EXPECT_EQ(Units(platform::ToUpperText(u"\u00E4\u0436\u03B1x")), Units(u"\u00C4\u0416\u0391X"));
  // Casing is unit for unit: the length never changes.
  EXPECT_EQ(platform::ToUpperText(u"stra\u00DFe").size(), 6u);

  // Upper and lower case are mixed on both sides, so a comparison that folded only one argument
  // would fail.
  EXPECT_TRUE(
      platform::EqualsNoCase(u"\u00C4rger \u041F\u0420\u0418", u"\u00E4RGER \u043F\u0440\u0438"));
  EXPECT_TRUE(platform::EqualsNoCase(u"", u""));
  EXPECT_FALSE(platform::EqualsNoCase(u"\u00E4", u"a"));
  // U+00DF is not expanded to "SS", so the two texts differ in length.
  EXPECT_FALSE(platform::EqualsNoCase(u"stra\u00DFe", u"STRASSE"));
  EXPECT_FALSE(platform::EqualsNoCase(u"abc", u"abcd"));
}

// --- File-system edge --------------------------------------------------------------------------

// A private folder tree below the temporary folder, removed with the fixture.
class ResolveFsPathTest : public ::testing::Test {
protected:
  // The names mix case on purpose, as the resolved path must show the spelling on disk. The
  // streams are temporaries, so each file is written and closed at the end of its statement.
  void SetUp() override {
    fs::create_directories(root_ / "Data" / "Sub Folder");
    fs::create_directories(root_ / u8"\u00C4rger");
    std::ofstream(root_ / "Data" / "Sub Folder" / "File.TXT") << "x";
    std::ofstream(root_ / "Data" / "readme.md") << "x";
  }
  // The root as a stored wide path, with "\" separators after it.
  std::u16string Stored(std::u16string_view tail) const {
    // FromFsPath keeps the "/" separators of the root, so the result holds both kinds and
    // ResolveFsPath has to take them together.
    return platform::FromFsPath(root_) + u"\\" + std::u16string(tail);
  }

  // Must stay before root_, which is initialised from it; members are built in the order of
  // declaration.
  test_common::TempFolder temp_;
  const fs::path root_ = temp_.Path();
};

TEST_F(ResolveFsPathTest, MatchesComponentsWithoutRegardToCase) {
  // Both columns are relative to root_. In "nothing\\sub folder" the second part stays in lower
  // case although Data has such a folder, because matching ends at the first missing component. A
  // file in the middle of a path works the same way: "more" is kept behind File.TXT.
  const struct {
    const char16_t* stored;
    fs::path expected;
  } cases[] = {
      {u"Data\\Sub Folder\\File.TXT", fs::path("Data") / "Sub Folder" / "File.TXT"},
      {u"data\\SUB FOLDER\\file.txt", fs::path("Data") / "Sub Folder" / "File.TXT"},
      {u"DATA/sub folder/FILE.txt", fs::path("Data") / "Sub Folder" / "File.TXT"},
      {u"DATA\\README.MD", fs::path("Data") / "readme.md"},
      {u"\u00E4RGER", fs::path(u8"\u00C4rger")},
      // Missing components are kept as given, after the last one that matched.
      {u"data\\New Folder\\New.BIN", fs::path("Data") / "New Folder" / "New.BIN"},
      {u"nothing\\sub folder", fs::path("nothing") / "sub folder"},
      {u"data\\sub folder\\file.txt\\more", fs::path("Data") / "Sub Folder" / "File.TXT" / "more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.stored));
    const fs::path resolved = platform::ResolveFsPath(Stored(c.stored));
    EXPECT_EQ(resolved.generic_string(), (root_ / c.expected).generic_string());
  }
}

TEST_F(ResolveFsPathTest, ConvertsBackslashesAndUtf16) {
  EXPECT_EQ(platform::ToFsPath(u"a\\b/c\\d.txt").generic_string(), "a/b/c/d.txt");
  // The native form is UTF-8: the surrogate pair of U+1F600 leaves as four bytes.
  EXPECT_EQ(platform::ToFsPath(u"\u00C4\\\U0001F600").native(), "\xC3\x84/\xF0\x9F\x98\x80");
  EXPECT_EQ(platform::FromFsPath(fs::path("\xC3\x84/x")), u"\u00C4/x");
  // A leading "/" makes a path rooted; a drive letter does not, and neither does an empty path.
  EXPECT_TRUE(platform::IsFsRootedPath(u"/tmp"));
  EXPECT_FALSE(platform::IsFsRootedPath(u"C:\\tmp"));
  EXPECT_FALSE(platform::IsFsRootedPath(u""));
  // An existing path comes back as it is.
  const fs::path exact = root_ / "Data" / "readme.md";
  EXPECT_EQ(platform::ResolveFsPath(platform::FromFsPath(exact)), exact);
  // Empty in, empty out: it must not turn into the current folder.
  EXPECT_EQ(platform::ResolveFsPath(u""), fs::path());
}

// Refuses what would name the folder itself, its parent or something deeper. Names that merely
// begin or end with dots, such as "..a", are accepted, so a check for a leading ".." would be too
// strict.
TEST(PlainNameTest, AcceptsOneNameInsideAFolderOnly) {
  for (const std::u16string_view good : {u"a", u"a.b", u"..a", u"a..", u"name with spaces"})
    EXPECT_TRUE(platform::IsPlainName(good)) << Utf16ToUtf8(good);
  // The NUL case needs its length given, as the bare literal would end after "a" and count as a
  // good name. The NUL matters because a C file call would see only the part before it.
  for (const std::u16string_view bad :
       {std::u16string_view(u""), std::u16string_view(u"."), std::u16string_view(u".."),
        std::u16string_view(u"a/b"), std::u16string_view(u"a\\b"), std::u16string_view(u"a\0b", 3)})
    EXPECT_FALSE(platform::IsPlainName(bad)) << Utf16ToUtf8(bad);
}

} // namespace
