/*
 * Checks loading, colouring, measuring, scaling and drawing of RTF text by CFormattedTextDraw.
 * Most drawing tests follow one path: Rtf wraps a body in a small document, SetRtfText loads it
 * with a word-wrap flag, SetTextColor recolours it, and Draw paints it into a Canvas, whose pixels
 * are then read back. A Canvas starts black, so a pixel with colour counts as ink. Measuring tests
 * need no canvas and compare heights and widths with one another or with ranges worked out from
 * the font's metrics. Tests of the text itself read it back with GetRtfText and search for control
 * words.
 */
#include "graphics/formatted_text_draw.h"

#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each char becomes one UTF-16 unit with no decoding, which is right for ASCII such as the digits
// passed here; a signed char above 0x7F would be sign-extended.
std::u16string Widen(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

// RTF in Liberation Sans (the metric twin of Arial) at the given half-point size.
std::u16string Rtf(const std::u16string& body, int halfPoints = 24,
                   const std::u16string& extra = u"") {
  // The colour table opens with an empty entry, the default colour, so \cf1 is red and \cf2 is
  // blue. The extra controls come before the font and size, and the space after the number ends
  // the control word without becoming text. The size is in half-points: 24 means 12 points.
  return u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}"
         u"{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" +
         extra + u"\\f0\\fs" + Widen(std::to_string(halfPoints)) + u" " + body + u"}";
}

// Keeps the low byte of each unit, so nothing is lost only while the text is ASCII;
// RtfTextIsBytesBothWays checks that for its output.
std::string Narrow(const std::u16string& s) {
  return std::string(s.begin(), s.end());
}

// A memory context holding a bitmap of the given depth, black (or transparent black).
class Canvas {
public:
  // The view is taken once, before any drawing. It addresses the bitmap's own memory, so later
  // drawing shows through it without another query.
  Canvas(int width, int height, int bpp = 24) {
    dib_.Attach(bpp == 32 ? LxCreateDib32(nullptr, width, height, 0)
                          : LxCreateDib24(nullptr, width, height));
    dc_ = platform::CreateCompatibleDC(nullptr);
    old_ = platform::SelectObject(dc_, dib_.GetHandle());
    LxQueryDib(dib_.GetHandle(), &view_);
  }
  // The old bitmap goes back first because a bitmap held by a context cannot be deleted, and dib_
  // deletes its bitmap after this body has run.
  ~Canvas() {
    platform::SelectObject(dc_, old_);
    platform::DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Pixel as red, green, blue (, alpha).
  COLORREF At(int x, int y) const {
    // Pixels are stored blue, green, red, while RGB takes red first. The step is 3 or 4 bytes, so
    // this reads 24-bpp and 32-bpp bitmaps but not 8-bpp ones.
    const BYTE* p = view_.Row(y) + x * (view_.bitsPerPixel / 8);
    return RGB(p[2], p[1], p[0]);
  }
  // The fixed step of 4 bytes makes this valid for a 32-bpp canvas only.
  BYTE AlphaAt(int x, int y) const { return view_.Row(y)[x * 4 + 3]; }
  // Alpha is ignored: an opaque black pixel is not lit.
  bool Lit(int x, int y) const { return At(x, y) != 0; }
  // The box {left, top, right, bottom} (exclusive) of the pixels that are not black; empty when
  // there are none.
  RECT InkBox() const {
    // The box starts inside out so that the first lit pixel sets all four edges: a single pixel at
    // (5, 7) gives {5, 7, 6, 8}. With no ink a 40 x 30 canvas returns {40, 30, 0, 0}, whose left
    // is beyond its right.
    RECT box{view_.width, view_.height, 0, 0};
    for (int y = 0; y < view_.height; ++y)
      for (int x = 0; x < view_.width; ++x)
        if (Lit(x, y)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  // The lit pixel with the most ink (largest channel sum).
  COLORREF Strongest() const {
    COLORREF best = 0;
    // Starting below zero lets the first pixel win even when it is black. The strict comparison
    // then keeps the earliest of equal sums, in row order.
    int bestSum = -1;
    for (int y = 0; y < view_.height; ++y)
      for (int x = 0; x < view_.width; ++x) {
        const COLORREF c = At(x, y);
        const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
        if (sum > bestSum) best = c, bestSum = sum;
      }
    return best;
  }
  int LitCount() const {
    int n = 0;
    for (int y = 0; y < view_.height; ++y)
      for (int x = 0; x < view_.width; ++x) n += Lit(x, y);
    return n;
  }

private:
  CLxDib dib_;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  LxDibView view_;
};

} // namespace

TEST(FormattedTextDraw, DrawsTheParagraphInsideItsBounds) {
  CFormattedTextDraw draw;
  ASSERT_TRUE(draw.HasTextServices());
  // The resolution is available before any context has been given; 12 points at this value are 12
  // x 96 / 72 = 16 pixels.
  EXPECT_EQ(draw.GetPixelsY(), 96);
  ASSERT_EQ(draw.SetRtfText(Rtf(u"HHHH HHHH"), true), platform::S_OK);
  ASSERT_TRUE(draw.SetTextColor(RGB(255, 255, 255)));
  Canvas canvas(200, 80);
  const RECT bounds{20, 10, 180, 70};
  EXPECT_EQ(draw.Draw(canvas.dc(), &bounds), platform::S_OK);
  const RECT ink = canvas.InkBox();
  // 12 points at 96 dots per inch: 16-pixel characters; capital H stands about 11.5 pixels tall
  // below an ascent of about 14.5 pixels.
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.left, 23);
  EXPECT_GE(ink.top, 12);
  EXPECT_LE(ink.top, 16);
  EXPECT_GE(ink.bottom, 24);
  EXPECT_LE(ink.bottom, 28);
  // "HHHH HHHH": nine characters of about 11.6 and 4.4 pixels.
  EXPECT_GE(ink.right, 20 + 85);
  // Eight capitals and a space come to 8 x 11.6 + 4.4 = 97.2 pixels, which puts the right edge
  // near 117, inside the range 105 to 120.
  EXPECT_LE(ink.right, 20 + 100);
  EXPECT_EQ(canvas.Strongest(), RGB(255, 255, 255));
}

TEST(FormattedTextDraw, WrapsAtTheBoundsAndClipsToThem) {
  CFormattedTextDraw draw;
  ASSERT_EQ(draw.SetRtfText(Rtf(u"HHHH HHHH HHHH HHHH"), true), platform::S_OK);
  draw.SetTextColor(RGB(255, 255, 255));
  Canvas canvas(200, 100);
  // The width of 60 holds one word of about 46 pixels but not two with a space, about 97. Lines
  // are about 18 pixels high, so the second runs from 28 to 46 and its capitals stand on a
  // baseline near 42, below the bottom edge at 40.
  const RECT bounds{10, 10, 70, 40}; // room for one word a line, and less than two lines
  draw.Draw(canvas.dc(), &bounds);
  const RECT ink = canvas.InkBox();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 70);
  EXPECT_EQ(ink.bottom, 40); // the second line is cut at the bounds
  EXPECT_GE(ink.right, 50);  // one word a line
}

TEST(FormattedTextDraw, DrawsOnlyInsideTheClip) {
  for (int bpp : {24, 32}) {
    SCOPED_TRACE(bpp);
    CFormattedTextDraw draw;
    draw.SetRtfText(Rtf(u"HHHH HHHH HHHH HHHH"), true);
    draw.SetTextColor(RGB(255, 255, 255));
    Canvas canvas(200, 100, bpp);
    const RECT bounds{10, 10, 70, 90}; // four lines
    // The clip and the bounds overlap in {10, 20, 40, 55}. The first line's capitals cross row 20,
    // and the third line, which starts near 46 with its baseline near 60, crosses row 55, so ink
    // touches both cut edges.
    const RECT clip{0, 20, 40, 55};
    draw.Draw(canvas.dc(), &bounds, &clip);
    const RECT ink = canvas.InkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_EQ(ink.top, 20);
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 55); // the third line is cut
  }
}

TEST(FormattedTextDraw, WithoutWordWrapALineStaysWhole) {
  CFormattedTextDraw draw;
  ASSERT_EQ(draw.SetRtfText(Rtf(u"HHHH HHHH HHHH HHHH"), false), platform::S_OK);
  draw.SetTextColor(RGB(255, 255, 255));
  Canvas canvas(300, 100);
  const RECT bounds{10, 10, 290, 90};
  draw.Draw(canvas.dc(), &bounds);
  // One line of about 18 pixels from the top at 10 ends near 28; a second would pass 30.
  EXPECT_LE(canvas.InkBox().bottom, 30); // a single line
  int narrow = 0, wide = 0;
  // With wrapping off the width must not affect the height, even at 40 pixels, where a single word
  // does not fit.
  EXPECT_EQ(draw.GetHeightForWidth(40, &narrow), platform::S_OK);
  EXPECT_EQ(draw.GetHeightForWidth(400, &wide), platform::S_OK);
  EXPECT_EQ(narrow, wide);
}

TEST(FormattedTextDraw, AlignmentPlacesLinesInTheBounds) {
  for (const char16_t* align : {u"\\qc", u"\\qr"}) {
    CFormattedTextDraw draw;
    draw.SetRtfText(Rtf(u"HHHH", 24, std::u16string(u"\\pard") + align), true);
    draw.SetTextColor(RGB(255, 255, 255));
    Canvas canvas(220, 40);
    const RECT bounds{10, 0, 210, 40};
    draw.Draw(canvas.dc(), &bounds);
    const RECT ink = canvas.InkBox();
    // The third character of the control word, after the backslash and the q, tells centred from
    // right-aligned. The centre of the bounds is (10 + 210) / 2 = 110.
    if (align[2] == u'c')
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 110, 3);
    else
      EXPECT_NEAR(ink.right, 210, 3);
  }
}

TEST(FormattedTextDraw, ColourOverrideCoversTheWholeText) {
  // Red and blue runs become green.
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"\\cf1 HHH\\cf2 HHH"), true);
  {
    Canvas before(120, 30);
    const RECT bounds{0, 0, 120, 30};
    draw.Draw(before.dc(), &bounds);
    // Full red and full blue both sum to 255. Strongest keeps the first it meets, and the red run
    // stands to the left.
    EXPECT_EQ(before.Strongest(), RGB(255, 0, 0));
  }
  ASSERT_TRUE(draw.SetTextColor(RGB(0, 255, 0)));
  Canvas canvas(120, 30);
  const RECT bounds{0, 0, 120, 30};
  draw.Draw(canvas.dc(), &bounds);
  // Without enough lit pixels the loop below would also pass on an empty canvas.
  EXPECT_GT(canvas.LitCount(), 100);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      // Antialiased edges are checked too: over black they may be darker greens, but must carry no
      // red or blue.
      const COLORREF c = canvas.At(x, y);
      ASSERT_EQ(GetRValue(c), 0) << x << "," << y;
      ASSERT_EQ(GetBValue(c), 0) << x << "," << y;
    }

  // Text beyond the first 100000 characters takes the colour too.
  std::u16string body(100000, u'a');
  // The coloured runs begin at character 100000, just past the first 100000, so a colour applied
  // to that range alone would leave them red and blue.
  body += u"\\cf1 tail\\par\\cf2 last";
  CFormattedTextDraw longText;
  ASSERT_EQ(longText.SetRtfText(Rtf(body), true), platform::S_OK);
  ASSERT_TRUE(longText.SetTextColor(RGB(0, 255, 0)));
  std::u16string rtf;
  ASSERT_EQ(longText.GetRtfText(&rtf), platform::S_OK);
  const std::string out = Narrow(rtf);
  // The table written out holds green alone; the searches below make sure that neither old colour
  // nor a second index survives.
  EXPECT_NE(out.find("{\\colortbl ;\\red0\\green255\\blue0;}"), std::string::npos);
  EXPECT_EQ(out.find("\\red255"), std::string::npos);
  EXPECT_EQ(out.find("\\blue255"), std::string::npos);
  EXPECT_EQ(out.find("\\cf2"), std::string::npos);
}

// On a transparent 32-bit bitmap the glyphs' coverage becomes alpha, with straight colour.
TEST(FormattedTextDraw, DrawsInto32BitBitmapsWithStraightAlpha) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"HH"), true);
  draw.SetTextColor(RGB(255, 255, 255));
  Canvas canvas(40, 30, 32);
  const RECT bounds{0, 0, 40, 30};
  draw.Draw(canvas.dc(), &bounds);
  int maxAlpha = 0, partial = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const int a = canvas.AlphaAt(x, y);
      maxAlpha = std::max(maxAlpha, a);
      // The comparison adds 1 for each partly covered pixel.
      partial += a > 0 && a < 255;
      if (a > 0) {
        // Straight colour stays full white however low the alpha; premultiplied colour at alpha
        // 128 would read 128, 128, 128 and fail here.
        ASSERT_EQ(canvas.At(x, y), RGB(255, 255, 255)) << x << "," << y << " alpha " << a;
      }
    }
  EXPECT_GE(maxAlpha, 200);
  EXPECT_GT(partial, 10); // antialiased edges
  EXPECT_EQ(canvas.AlphaAt(39, 29), 0);
}

TEST(FormattedTextDraw, DrawsIntoGreyBitmaps) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"HH"), true);
  draw.SetTextColor(RGB(255, 255, 255));
  // Canvas cannot serve here, since it creates only colour bitmaps and its At reads three bytes
  // per pixel. In a grey bitmap the single byte is the brightness.
  CLxDib dib(LxCreateDib8Gray(nullptr, 40, 30, nullptr));
  HDC dc = platform::CreateCompatibleDC(nullptr);
  HGDIOBJ old = platform::SelectObject(dc, dib.GetHandle());
  const RECT bounds{0, 0, 40, 30};
  draw.Draw(dc, &bounds);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  LxDibView view;
  // The pixels outlive the context because dib owns the bitmap, which was deselected before the
  // context was deleted.
  ASSERT_TRUE(LxQueryDib(dib.GetHandle(), &view));
  int brightest = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) brightest = std::max<int>(brightest, view.Row(y)[x]);
  EXPECT_GE(brightest, 200);
  EXPECT_EQ(view.Row(29)[39], 0);
}

TEST(FormattedTextDraw, HeightForWidthFallsAsTheWidthGrows) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"The quick brown fox jumps over the lazy dog, again and again, until "
                      u"the dog wakes up and the fox runs away into the woods."),
                  true);
  int previous = 0;
  ASSERT_EQ(draw.GetHeightForWidth(30, &previous), platform::S_OK);
  int oneLine = 0;
  for (int width = 40; width <= 1200; width += 20) {
    int height = 0;
    ASSERT_EQ(draw.GetHeightForWidth(width, &height), platform::S_OK);
    // Equal heights are allowed, as a wider line need not reduce the number of lines.
    EXPECT_LE(height, previous) << width;
    previous = height;
    // After the loop this holds the height at 1200 pixels, the last width tried, where the whole
    // sentence fits on one line.
    oneLine = height;
  }
  int narrow = 0;
  draw.GetHeightForWidth(60, &narrow);
  EXPECT_GT(narrow, 5 * oneLine);
  // One line of 12-point Liberation Sans: ascent and descent of about 18 pixels.
  EXPECT_GE(oneLine, 17);
  EXPECT_LE(oneLine, 20);
}

TEST(FormattedTextDraw, WidthForHeightIsTheWidestLine) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"HH\\par HHHHHH\\par H"), true);
  int width = 0;
  ASSERT_EQ(draw.GetWidthForHeight(100, &width), platform::S_OK);
  CFormattedTextDraw one;
  one.SetRtfText(Rtf(u"HHHHHH"), true);
  int single = 0;
  one.GetWidthForHeight(100, &single);
  // The three lines hold 2, 6 and 1 capitals, so the middle one sets the width and must match the
  // same six letters loaded alone.
  EXPECT_EQ(width, single);
  EXPECT_GE(single, 6 * 11);
  // Six capitals of about 11.6 pixels make about 69, between the limits 66 and 73.
  EXPECT_LE(single, 6 * 12 + 1);

  // The natural size: the widest line and the height in the rectangle's width.
  SIZE size{};
  // Only the rectangle's width of 300 matters for the result: the height of 10 does not limit it,
  // and a null context is accepted.
  EXPECT_EQ(draw.GetNaturalSize(nullptr, RECT{0, 0, 300, 10}, &size), platform::S_OK);
  EXPECT_EQ(size.cx, width);
  int height = 0;
  draw.GetHeightForWidth(300, &height);
  EXPECT_EQ(size.cy, height);
  EXPECT_GE(height, 3 * 17);
}

// A size query that cannot measure says so instead of answering S_OK.
TEST(FormattedTextDraw, SizeQueriesReportFailure) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"text"), true);
  // The starting 99 shows that a failed query writes 0 instead of leaving the caller's value in
  // place.
  int height = 99;
  EXPECT_EQ(draw.GetHeightForWidth(0, &height), platform::E_FAIL);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(draw.GetHeightForWidth(-5, &height), platform::E_FAIL);
  SIZE size{1, 1};
  // Left and right are both 10, so the width is 0 and the height cannot be measured; the width of
  // the text is then reported as 0 too.
  EXPECT_EQ(draw.GetNaturalSize(nullptr, RECT{10, 0, 10, 50}, &size), platform::E_FAIL);
  EXPECT_EQ(size.cy, 0);
  EXPECT_EQ(size.cx, 0);
}

TEST(FormattedTextDraw, ScaleFontSizes) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"a{\\fs40 b}\\par c"), true);
  int before = 0;
  draw.GetHeightForWidth(500, &before);
  // The factor is the first argument over the second, 96 / 120 = 0.8, and applies to each run's
  // own size, so the runs keep their proportions.
  ASSERT_TRUE(draw.ScaleFontSizes(96, 120));
  std::u16string rtf;
  draw.GetRtfText(&rtf);
  std::string out = Narrow(rtf);
  // 12 points become 9.6 (half-points 19.2, written 19); 20 points become 16.
  EXPECT_NE(out.find("\\fs19 a"), std::string::npos) << out;
  EXPECT_NE(out.find("\\fs32 b"), std::string::npos) << out;
  EXPECT_NE(out.find("\\fs19 c"), std::string::npos) << out;
  int after = 0;
  draw.GetHeightForWidth(500, &after);
  EXPECT_LT(after, before);

  // A size that cannot be set stops the scaling there: earlier characters are scaled, later not.
  CFormattedTextDraw partial;
  partial.SetRtfText(Rtf(u"a{\\fs2000 b}c"), true);
  // Doubling turns 24 half-points into 48, but 2000 would become 4000 half-points, or 2000 points,
  // which is refused. The failure is not rolled back, so the text is left with mixed sizes.
  EXPECT_FALSE(partial.ScaleFontSizes(2, 1));
  partial.GetRtfText(&rtf);
  out = Narrow(rtf);
  EXPECT_NE(out.find("\\fs48 a"), std::string::npos) << out;
  EXPECT_NE(out.find("\\fs2000 b"), std::string::npos) << out;
  EXPECT_NE(out.find("\\fs24 c"), std::string::npos) << out;
  // A zero divisor is refused with false.
  EXPECT_FALSE(partial.ScaleFontSizes(1, 0));
}

// RTF is bytes both ways: what goes out widens byte for byte, what comes in narrows back so.
TEST(FormattedTextDraw, RtfTextIsBytesBothWays) {
  CFormattedTextDraw draw;
  // \'e9 in the font's code page, a character beyond U+00FF as itself.
  ASSERT_EQ(draw.SetRtfText(u"{\\rtf1{\\fonttbl{\\f0\\fcharset204 Liberation Sans;}}\\f0 "
                            u"\\'e9 \xe9 Ж}",
                            true),
            platform::S_OK);
  std::u16string rtf;
  ASSERT_EQ(draw.GetRtfText(&rtf), platform::S_OK);
  // Characters beyond ASCII have to leave as escapes.
  for (char16_t c : rtf) ASSERT_LT(c, 0x80);
  EXPECT_NE(rtf.find(u"\\u1081\\'e9 \\u1081\\'e9 \\u1046\\'c6"), std::u16string::npos);
  // Loading what came out gives the same RTF again.
  CFormattedTextDraw again;
  ASSERT_EQ(again.SetRtfText(rtf, true), platform::S_OK);
  std::u16string twice;
  again.GetRtfText(&twice);
  EXPECT_EQ(twice, rtf);
}

TEST(FormattedTextDraw, DefaultRecordTextDrawsInArial) {
  CFormattedTextDraw draw;
  ASSERT_EQ(draw.SetRtfText(u"{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss"
                            u"\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}"
                            u"Arial CYR;}}\r\n\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs28 "
                            u"Formatted Text\\lang1049\\f1\\par\r\n}\r\n",
                            true),
            platform::S_OK);
  int width = 0, height = 0;
  ASSERT_EQ(draw.GetWidthForHeight(100, &width), platform::S_OK);
  ASSERT_EQ(draw.GetHeightForWidth(500, &height), platform::S_OK);
  // "Formatted Text" at 14 points (18.67 pixels) in Arial's metrics: 6.78 em, one line.
  EXPECT_GE(width, 124);
  // 6.78 x 18.67 is about 126.6 pixels, within the range 124 to 130.
  EXPECT_LE(width, 130);
  EXPECT_GE(height, 19);
  EXPECT_LE(height, 23);
  std::vector<std::u16string> names;
  // The font table has two entries, f0 and f1, yet a single name comes back.
  EXPECT_EQ(draw.GetFontNames(names), 1);
  EXPECT_EQ(names[0], u"Arial");
}

TEST(FormattedTextDraw, DrawingWithoutABitmapDoesNothing) {
  CFormattedTextDraw draw;
  draw.SetRtfText(Rtf(u"x"), true);
  HDC dc = platform::CreateCompatibleDC(nullptr);
  const RECT bounds{0, 0, 10, 10};
  // The new context holds only its initial bitmap. Having nothing to draw on counts as success,
  // and so does a null context.
  EXPECT_EQ(draw.Draw(dc, &bounds), platform::S_OK);
  EXPECT_EQ(draw.Draw(nullptr, &bounds), platform::S_OK);
  platform::DeleteDC(dc);
}

TEST(FormattedTextDraw, CollectFontNames) {
  std::vector<std::u16string> list;
  // The result tells whether the name was added; the last argument chooses a comparison that
  // ignores case. ARIAL is thus a duplicate of Arial in the second call but a new name in the
  // third, and the exact repeat in the fourth is refused, leaving two entries.
  EXPECT_TRUE(CFormattedTextDraw::CollectFontNames(list, u"Arial", true));
  EXPECT_FALSE(CFormattedTextDraw::CollectFontNames(list, u"ARIAL", true));
  EXPECT_TRUE(CFormattedTextDraw::CollectFontNames(list, u"ARIAL", false));
  EXPECT_FALSE(CFormattedTextDraw::CollectFontNames(list, u"Arial", false));
  EXPECT_EQ(list.size(), 2u);
}
