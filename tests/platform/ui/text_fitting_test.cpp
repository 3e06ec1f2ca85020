#include "platform/ui/text_fitting.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace platform;

// Every character is 10 pixels wide; a measure that can be told to fail.
struct FixedWidth {
  bool fail = false;
  int calls = 0;
  TextExtentFunction Function() {
    return [this](std::string_view text, SIZE* extent) {
      ++calls;
      if (fail) return false;
      int characters = 0;
      for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      extent->cx = 10 * characters;
      extent->cy = 12;
      return true;
    };
  }
};

TEST(TextFitting, FitTextWithEllipsisTable) {
  FixedWidth fixed;
  const TextExtentFunction measure = fixed.Function();
  struct Case {
    const char* text;
    int width; // right - left + 1
    int length;
    std::string expected;
  };
  const Case cases[] = {
      {"Hello", 50, 100, "Hello"},                            // exactly as wide as the rectangle
      {"Hello", 100, 3, "Hel"},                               // at most length characters
      {"Hello", 49, 100, "H..."},                             // a prefix and the ellipsis
      {"Hello", 30, 100, "..."},                              // the ellipsis alone fits exactly
      {"Hello", 35, 100, "..."},                              // no prefix fits beside it
      {"Hello", 29, 100, ""},                                 // not even the ellipsis fits
      {"Hello", 0, 100, ""},                                  // no width at all
      {"\xC3\xA9t\xC3\xA9t\xC3\xA9", 49, 100, "\xC3\xA9..."}, // cut between characters
      {"", 10, 100, ""},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    const RECT rect{5, 0, 5 + c.width - 1, 10};
    EXPECT_EQ(FitTextWithEllipsis(measure, c.text, rect, out, c.length), 1) << c.text;
    EXPECT_EQ(out, c.expected) << c.text << " " << c.width;
  }
  fixed.fail = true;
  std::string out;
  EXPECT_EQ(FitTextWithEllipsis(measure, "Hello", RECT{0, 0, 10, 10}, out, 100), 0);
}

TEST(TextFitting, FitTextWithAFont) {
  const TextExtentFunction measure = MakeTextExtentFunction(u"Liberation Sans", -16);
  SIZE wide{};
  ASSERT_TRUE(measure("WWWWWWWWWW", &wide));
  SIZE narrow{};
  ASSERT_TRUE(measure("iiiiiiiiii", &narrow));
  EXPECT_GT(wide.cx, narrow.cx);
  std::string out;
  ASSERT_EQ(FitTextWithEllipsis(measure, "WWWWWWWWWW", RECT{0, 0, wide.cx / 2, 20}, out, 100), 1);
  ASSERT_GT(out.size(), 3u);
  EXPECT_EQ(out.substr(out.size() - 3), "...");
  SIZE fitted{};
  measure(out, &fitted);
  EXPECT_LE(fitted.cx, wide.cx / 2 + 1);
}

TEST(TextFitting, AnyFontHeightGivesAMeasure) {
  for (const int height : {INT_MIN, -100000, 100000, INT_MAX}) {
    SCOPED_TRACE(height);
    SIZE extent{};
    EXPECT_TRUE(MakeTextExtentFunction(u"Liberation Sans", height)("W", &extent));
  }
}

} // namespace
