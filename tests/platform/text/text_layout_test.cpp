/*
 * Checks the measuring and drawing of text on GDI contexts. Wrapping and alignment tests take
 * their expected sizes from measuring other strings in the same font, so they don't depend on
 * fixed glyph widths. Drawing tests paint red text on a black Canvas and then look for the columns
 * that hold ink.
 */
#include "platform/text/text_layout.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Liberation Sans stands in for Arial.
TextFont Sans(int height = -16) {
  // As in a Windows LOGFONT, a negative height asks for the character height and a positive one
  // for the whole cell.
  TextFont font;
  font.face = u"Arial";
  font.height = height;
  return font;
}

SIZE Measure(std::u16string_view text, const TextLayoutOptions& options = {}, int width = 1000,
             const TextFont& font = Sans()) {
  // Starting at -1 keeps a call that never fills in the size from passing for an empty text of 0
  // by 0.
  SIZE size{-1, -1};
  EXPECT_TRUE(MeasureTextLayout(font, text, options, width, &size));
  return size;
}

// Takes the same default font as Measure, so heights from the two can be compared directly.
int LineHeight(const TextFont& font = Sans()) {
  TextFontMetrics metrics;
  EXPECT_TRUE(GetTextFontMetrics(font, &metrics));
  return metrics.height;
}

// A 24-bpp black bitmap held by a memory context.
class Canvas {
public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 in memory is the top row, as Red
    // assumes.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    bitmap_ = CreateDIBSection(nullptr, &header, nullptr, &bits_);
    // Rows of a DIB are padded to four bytes, so sizes and offsets go through DibStride instead of
    // width * 3.
    std::memset(bits_, 0, static_cast<std::size_t>(DibStride(width, 24)) * height);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // The order matters: a bitmap can't be deleted while it is selected into a context, so the
    // previous one goes back first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  int Red(int x, int y) const {
    // Pixels are stored as blue, green, red, which puts red at offset 2.
    return static_cast<const BYTE*>(bits_)[y * DibStride(width_, 24) + x * 3 + 2];
  }
  // The first and last columns with ink, -1 when there is none.
  std::pair<int, int> InkColumns() const {
    int first = -1, last = -1;
    for (int x = 0; x < width_; ++x) {
      for (int y = 0; y < height_; ++y) {
        // Faint antialiased edges count as ink too. Only red is looked at, so tests must draw in a
        // colour that contains it.
        if (Red(x, y) == 0) continue;
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }

private:
  int width_, height_;
  void* bits_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST(TextLayout, LinesAndTheirHeights) {
  const int line = LineHeight();
  ASSERT_GT(line, 0);
  TextLayoutOptions single;
  single.singleLine = true;
  struct Case {
    std::u16string text;
    TextLayoutOptions options;
    int lines;
  };
  // Empty text has no lines, but the empty line inside "a\n\nb" takes full height. "\r\n" is one
  // break and a lone "\r" another, so "a\r\nb\rc" makes three lines.
  const Case cases[] = {
      {u"", {}, 0},          {u"One", {}, 1},          {u"One\ntwo", {}, 2},
      {u"a\r\nb\rc", {}, 3}, {u"One\ntwo", single, 1}, {u"a\n\nb", {}, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Measure(c.text, c.options).cy, c.lines * line);
  }
  EXPECT_EQ(Measure(u"").cx, 0);
  // One line is as wide as its text; a second line of it doubles nothing.
  EXPECT_EQ(Measure(u"Wide\nWide").cx, Measure(u"Wide").cx);
  // In single-line mode the line break adds no width of its own.
  EXPECT_EQ(Measure(u"One\ntwo", single).cx, Measure(u"Onetwo").cx);
}

TEST(TextLayout, WordBreaks) {
  TextLayoutOptions wrap;
  wrap.wordBreak = true;
  const int line = LineHeight();
  const int word = Measure(u"word").cx;
  // The two spare pixels are too few for a second word, so the text has to break at the space.
  const SIZE two = Measure(u"word word", wrap, word + 2);
  EXPECT_EQ(two.cy, 2 * line);
  EXPECT_LE(two.cx, word + 2);
  // A word wider than the lines stays whole, unless long words break.
  const int longWord = Measure(u"unbreakable").cx;
  const SIZE whole = Measure(u"unbreakable", wrap, longWord / 2);
  EXPECT_EQ(whole.cy, line);
  // The measured width may exceed the width asked for, so it is no upper bound unless long words
  // break.
  EXPECT_EQ(whole.cx, longWord);
  wrap.breakLongWords = true;
  const SIZE broken = Measure(u"unbreakable", wrap, longWord / 2);
  EXPECT_GE(broken.cy, 2 * line);
  EXPECT_LE(broken.cx, longWord / 2);
}

TEST(TextLayout, MnemonicPrefixes) {
  TextLayoutOptions prefixes;
  // With prefixes on, a single "&" takes no width and "&&" measures as one "&"; the strings
  // compared against are measured with prefixes off.
  prefixes.prefixes = true;
  EXPECT_EQ(Measure(u"&File", prefixes).cx, Measure(u"File").cx);
  EXPECT_EQ(Measure(u"a&&b", prefixes).cx, Measure(u"a&b").cx);
  EXPECT_EQ(Measure(u"&File").cx, Measure(u"&File", {}).cx);
  EXPECT_GT(Measure(u"&File").cx, Measure(u"File").cx);
}

TEST(TextLayout, HeightsFollowTheWindowsRules) {
  TextFontMetrics character, cell;
  ASSERT_TRUE(GetTextFontMetrics(Sans(-20), &character));
  ASSERT_TRUE(GetTextFontMetrics(Sans(20), &cell));
  EXPECT_GT(character.height, 20); // the character height plus the leading above it
  EXPECT_LE(cell.height, 20);      // the whole cell
  EXPECT_GT(cell.height, 15);
  EXPECT_GT(character.internalLeading, 0);
  EXPECT_EQ(character.ascent + character.descent, character.height);
  TextFontMetrics extreme;
  // INT_MIN has no positive counterpart in int, so simply negating this height would overflow.
  EXPECT_TRUE(GetTextFontMetrics(Sans(INT_MIN), &extreme));
}

TEST(TextLayout, DrawsAlignedLinesInsideTheRectangle) {
  struct Case {
    TextAlign align;
    int first, last; // expected range of the ink
  };
  const int width = Measure(u"X").cx;
  // The rectangle spans 20 to 80, hence the 60. For an X 11 pixels wide, centred ink is expected
  // from 20 + 49 / 2 = 44 to 55.
  const Case cases[] = {
      {TextAlign::Left, 20, 20 + width},
      {TextAlign::Center, 20 + (60 - width) / 2, 20 + (60 - width) / 2 + width},
      {TextAlign::Right, 80 - width, 80},
  };
  for (const Case& c : cases) {
    Canvas canvas(100, 40);
    TextLayoutOptions options;
    options.align = c.align;
    ASSERT_TRUE(DrawTextLayout(canvas.dc(), Sans(), u"X", options, RECT{20, 5, 80, 35},
                               RGB(255, 0, 0)));
    const auto [first, last] = canvas.InkColumns();
    ASSERT_GE(first, 0);
    // Glyph edges may spill a pixel past the advance.
    EXPECT_NEAR(first, c.first, 2);
    EXPECT_NEAR(last, c.last, 2);
  }
  // Nothing outside the rectangle.
  Canvas cut(100, 40);
  ASSERT_TRUE(
      DrawTextLayout(cut.dc(), Sans(), u"XXXXXXXXXXXX", {}, RECT{10, 0, 30, 40}, RGB(255, 0, 0)));
  const auto [first, last] = cut.InkColumns();
  // This also fails when nothing was drawn, as InkColumns then gives -1.
  EXPECT_GE(first, 10);
  // The right edge of a RECT is exclusive, so column 30 must stay black.
  EXPECT_LT(last, 30);
  // Nor outside the context's clip region.
  Canvas clipped(100, 40);
  const HRGN region = CreateRectRgn(40, 0, 60, 40);
  SelectClipRgn(clipped.dc(), region);
  // SelectClipRgn works on a copy, so the region can go at once.
  DeleteObject(region);
  // The rectangle reaches past the region on both sides, so the limits at 40 and 60 can come only
  // from the clipping.
  ASSERT_TRUE(DrawTextLayout(clipped.dc(), Sans(), u"XXXXXXXXXXXX", {}, RECT{10, 0, 90, 40},
                             RGB(255, 0, 0)));
  const auto [from, to] = clipped.InkColumns();
  EXPECT_GE(from, 40);
  EXPECT_LT(to, 60);
}

TEST(TextLayout, RectanglesFarBeyondTheBitmap) {
  Canvas canvas(40, 20);
  TextLayoutOptions centred;
  centred.align = TextAlign::Center;
  // The width of this rectangle, INT_MAX - INT_MIN, does not fit in an int, so centring must not
  // compute it as one.
  EXPECT_TRUE(DrawTextLayout(canvas.dc(), Sans(), u"X", centred,
                             RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, RGB(255, 0, 0)));
  EXPECT_TRUE(DrawTextLayout(canvas.dc(), Sans(), u"X", {}, RECT{-5, 0, 10, 20}, RGB(255, 0, 0)));
  // Holds as soon as there is any ink, since -1 is the only negative result.
  EXPECT_GE(canvas.InkColumns().first, 0);
}

TEST(TextLayout, NeedsABitmapToDrawOn) {
  const HDC dc = CreateCompatibleDC(nullptr); // the stock bitmap only
  // A new memory context holds a 1 by 1 monochrome bitmap until another is selected, and drawing
  // on that must report failure.
  EXPECT_FALSE(DrawTextLayout(dc, Sans(), u"X", {}, RECT{0, 0, 10, 10}, 0));
  DeleteDC(dc);
}

} // namespace
} // namespace platform
