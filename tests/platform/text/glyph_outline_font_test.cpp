/*
 * Checks glyph outlines, widths and font metrics against known numbers of installed fonts. Outline
 * fetches the native Windows byte form of a glyph, Decode splits it into contours and curve
 * records, and BoundsOf reduces these to a box that the tests compare with the ABC widths. At an
 * em of 2048 pixels the coordinates equal the font's own units, which allows exact comparisons;
 * the cubic face is held to a tolerance instead. The numbers hold only while the font names
 * resolve to the expected faces.
 */
#include "platform/text/glyph_outline_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Liberation Sans (for Arial) at an em of 2048 pixels: outline coordinates are its font units.
TextFont Font(const char16_t* face = u"Arial", int height = -2048) {
  TextFont font;
  font.face = face;
  // A negative height is the em size in pixels, a positive one the height of the cell (ascent plus
  // descent), as in a Windows LOGFONT.
  font.height = height;
  return font;
}

// One curve record: its primitive type and its points, copied out of the byte buffer.
struct Record {
  WORD type;
  std::vector<POINTFX> points;
};
struct Contour {
  POINTFX start;
  std::vector<Record> records;
};

// The contours of native outline data; a failure for data that breaks the form.
std::vector<Contour> Decode(const std::vector<BYTE>& data) {
  std::vector<Contour> contours;
  std::size_t at = 0;
  while (at < data.size()) {
    TTPOLYGONHEADER header;
    // EXPECT only records the failure and goes on, so the break after it is what keeps the copy
    // inside the buffer.
    EXPECT_LE(at + sizeof header, data.size());
    if (at + sizeof header > data.size()) break;
    // Copied rather than cast, since an offset into a byte buffer need not be aligned for the
    // structure.
    std::memcpy(&header, data.data() + at, sizeof header);
    EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
    EXPECT_LE(at + header.cb, data.size());
    // The cb field counts the header together with its curve records. A value below the header
    // size, such as 0, would keep the outer loop on the same spot forever.
    if (header.cb < sizeof header || at + header.cb > data.size()) break;
    Contour contour{header.pfxStart, {}};
    for (std::size_t r = at + sizeof header; r < at + header.cb;) {
      // TTPOLYCURVE is used as the fixed part alone: its cpfx points follow straight after it, so
      // a record takes sizeof curve plus the size of those points.
      TTPOLYCURVE curve;
      std::memcpy(&curve, data.data() + r, sizeof curve);
      EXPECT_GT(curve.cpfx, 0);
      EXPECT_LE(r + sizeof curve + curve.cpfx * sizeof(POINTFX), at + header.cb);
      Record record{curve.wType, std::vector<POINTFX>(curve.cpfx)};
      std::memcpy(record.points.data(), data.data() + r + sizeof curve,
                  curve.cpfx * sizeof(POINTFX));
      r += sizeof curve + curve.cpfx * sizeof(POINTFX);
      contour.records.push_back(std::move(record));
    }
    contours.push_back(std::move(contour));
    at += header.cb;
  }
  return contours;
}

// Asks for the size with a null buffer first, then fills a buffer of exactly that size. An error
// or a blank glyph gives an empty vector, and the second call is left out.
std::vector<BYTE> Outline(const GlyphOutlineFont& font, char32_t character) {
  const DWORD size = font.GetGlyphOutline(character, nullptr, 0);
  EXPECT_NE(size, GDI_ERROR);
  std::vector<BYTE> data(size == GDI_ERROR ? 0 : size);
  if (!data.empty()) {
    EXPECT_EQ(font.GetGlyphOutline(character, data.data(), size), size);
  }
  return data;
}

// Starts inside out, so the first point sets all four sides. Coordinates are 16.16 fixed point:
// 6356992 / 65536 is 97 pixels.
struct Bounds {
  double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
  void Add(const POINTFX& p) {
    left = std::min(left, p.x / 65536.0), right = std::max(right, p.x / 65536.0);
    bottom = std::min(bottom, p.y / 65536.0), top = std::max(top, p.y / 65536.0);
  }
};

// Control points count too, so the box can be larger than the drawn shape where a control point
// lies off the curve.
Bounds BoundsOf(const std::vector<Contour>& contours) {
  Bounds bounds;
  for (const Contour& contour : contours) {
    bounds.Add(contour.start);
    for (const Record& record : contour.records) {
      for (const POINTFX& p : record.points) bounds.Add(p);
    }
  }
  return bounds;
}

TEST(GlyphOutlineFont, TrueTypeGlyphsInFontUnits) {
  const auto font = GlyphOutlineFont::Open(Font());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GetEmPixels(), 2048.0);
  struct Case {
    char32_t character;
    std::size_t contours;
    bool linesOnly;
    Bounds bounds;
    float advance;
  };
  // The box and the advance fix all three widths: O has A = 97, B = 1495 - 97 = 1398 and C = 1593
  // - 1495 = 98. The second contour of O and of A is the hole.
  const Case cases[] = {
      {U'O', 2, false, {97, -20, 1495, 1430}, 1593},
      {U'l', 1, true, {138, 0, 318, 1484}, 455},
      {U'A', 2, false, {4, 0, 1362, 1409}, 1366},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.character));
    const auto contours = Decode(Outline(*font, c.character));
    EXPECT_EQ(contours.size(), c.contours);
    bool linesOnly = true;
    for (const Contour& contour : contours) {
      for (const Record& record : contour.records) {
        EXPECT_TRUE(record.type == TT_PRIM_LINE || record.type == TT_PRIM_QSPLINE);
        if (record.type != TT_PRIM_LINE) linesOnly = false;
        // A spline record holds its control points and the point on the curve it ends at.
        if (record.type == TT_PRIM_QSPLINE) {
          EXPECT_GE(record.points.size(), 2u);
        }
      }
    }
    EXPECT_EQ(linesOnly, c.linesOnly);
    const Bounds bounds = BoundsOf(contours);
    // Exact comparison of doubles works because whole font units survive the division by 65536
    // unchanged.
    EXPECT_EQ(bounds.left, c.bounds.left);
    EXPECT_EQ(bounds.bottom, c.bounds.bottom);
    EXPECT_EQ(bounds.right, c.bounds.right);
    EXPECT_EQ(bounds.top, c.bounds.top);
    // The black box of the ABC widths is the outline's.
    ABCFLOAT abc;
    ASSERT_TRUE(font->GetCharABCWidths(c.character, &abc));
    EXPECT_FLOAT_EQ(abc.abcfA, static_cast<float>(c.bounds.left));
    EXPECT_FLOAT_EQ(abc.abcfB, static_cast<float>(c.bounds.right - c.bounds.left));
    EXPECT_FLOAT_EQ(abc.abcfA + abc.abcfB + abc.abcfC, c.advance);
  }
}

TEST(GlyphOutlineFont, ARectangleOfLinesClosesBackToItsStart) {
  const auto font = GlyphOutlineFont::Open(Font());
  ASSERT_TRUE(font);
  const auto contours = Decode(Outline(*font, U'l'));
  ASSERT_EQ(contours.size(), 1u);
  // The last side back to the start is left to the reader.
  const Contour& l = contours[0];
  // Four corners are the contour's start and three points, all in a single polyline record.
  ASSERT_EQ(l.records.size(), 1u);
  ASSERT_EQ(l.records[0].points.size(), 3u);
  // The last point is level with the start but not equal to it, so the implied closing side is
  // horizontal.
  EXPECT_NE(l.records[0].points.back().x, l.start.x);
  EXPECT_EQ(l.records[0].points.back().y, l.start.y);
}

TEST(GlyphOutlineFont, ABlankGlyphHasNoOutlineButAnAdvance) {
  const auto font = GlyphOutlineFont::Open(Font());
  ASSERT_TRUE(font);
  // Size 0 is a success, distinct from GDI_ERROR, so callers have to tell an empty glyph from a
  // failed one.
  EXPECT_EQ(font->GetGlyphOutline(U' ', nullptr, 0), 0u);
  ABCFLOAT abc;
  ASSERT_TRUE(font->GetCharABCWidths(U' ', &abc));
  EXPECT_FLOAT_EQ(abc.abcfA + abc.abcfB + abc.abcfC, 569);
}

TEST(GlyphOutlineFont, ABufferTooSmallIsAnError) {
  const auto font = GlyphOutlineFont::Open(Font());
  ASSERT_TRUE(font);
  const DWORD size = font->GetGlyphOutline(U'O', nullptr, 0);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> data(size);
  // One byte short must fail as a whole and not hand back a cut outline.
  EXPECT_EQ(font->GetGlyphOutline(U'O', data.data(), size - 1), GDI_ERROR);
}

TEST(GlyphOutlineFont, HeightsByTheWindowsRules) {
  struct Case {
    int height;
    double em;
    int ascent, descent, underscoreSize, underscorePosition;
  };
  // Metrics scale with the em and round to whole pixels: at 20 pixels the ascent is 1854 * 20 /
  // 2048 = 18.1, so 18, and the descent 434 * 20 / 2048 = 4.2, so 4. Height 0 selects an em of 16.
  const Case cases[] = {
      {-2048, 2048, 1854, 434, 150, -142},
      {1854 + 434, 2048, 1854, 434, 150, -142}, // the cell: ascent and descent
      {-20, 20, 18, 4, 1, -1},
      {0, 16, 14, 3, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const auto font = GlyphOutlineFont::Open(Font(u"Arial", c.height));
    ASSERT_TRUE(font);
    EXPECT_NEAR(font->GetEmPixels(), c.em, 1.0 / 64);
    const TextFontMetrics metrics = font->GetTextMetrics();
    EXPECT_EQ(metrics.ascent, c.ascent);
    EXPECT_EQ(metrics.descent, c.descent);
    const OutlineTextMetrics outline = font->GetOutlineTextMetrics();
    // The em square stays in font units whatever the height, unlike the other metrics here.
    EXPECT_EQ(outline.emSquare, 2048);
    EXPECT_EQ(outline.underscoreSize, c.underscoreSize);
    EXPECT_EQ(outline.underscorePosition, c.underscorePosition);
  }
  // The text layout resolves the same font to the same extents.
  TextFontMetrics layout;
  ASSERT_TRUE(GetTextFontMetrics(Font(u"Arial", -20), &layout));
  EXPECT_EQ(layout.ascent, 18);
  EXPECT_EQ(layout.descent, 4);
  // INT_MIN has no positive counterpart in an int, so it cannot be negated into an em size; Open
  // refuses it.
  EXPECT_FALSE(GlyphOutlineFont::Open(Font(u"Arial", INT_MIN)));
}

TEST(GlyphOutlineFont, CubicFacesGiveQuadraticSplines) {
  // Nimbus Sans has cubic outlines.
  const auto font = GlyphOutlineFont::Open(Font(u"Nimbus Sans"));
  ASSERT_TRUE(font);
  const auto contours = Decode(Outline(*font, U'O'));
  EXPECT_EQ(contours.size(), 2u);
  for (const Contour& contour : contours) {
    for (const Record& record : contour.records) {
      // The native form also has a cubic record type, which must not appear here: readers of this
      // data get lines and quadratic splines only.
      EXPECT_TRUE(record.type == TT_PRIM_LINE || record.type == TT_PRIM_QSPLINE);
    }
  }
  // The splines follow the curves: their points stay within a pixel of the black box.
  ABCFLOAT abc;
  ASSERT_TRUE(font->GetCharABCWidths(U'O', &abc));
  const Bounds bounds = BoundsOf(contours);
  EXPECT_NEAR(bounds.left, abc.abcfA, 1.0);
  EXPECT_NEAR(bounds.right, abc.abcfA + abc.abcfB, 1.0);
}

} // namespace
} // namespace platform
