#pragma once
// The outlines of a font's glyphs in the native form of GetGlyphOutline (GGO_NATIVE with the
// identity matrix), with the font's text and outline metrics and the ABC widths of its
// characters, read with FreeType from the face that fontconfig picks for the font. Sizes are in
// pixels at 96 dots per inch by the Windows height rules; outlines are not hinted.
//
// Native outline data: for each contour a TTPOLYGONHEADER (its cb counts the header and the
// contour's curve records) followed by TTPOLYCURVE records. A record's points continue from the
// last point before it (the contour's start point for the first record): TT_PRIM_LINE joins
// them with straight lines; TT_PRIM_QSPLINE holds quadratic B-spline control points whose last
// point lies on the curve (between two control points the curve passes their midpoint). Faces
// with cubic outlines give their curves as quadratic splines that follow them within a
// sixteenth of a pixel, so that every scalable face reads as TrueType outlines do: no
// TT_PRIM_CSPLINE (cubic) records are made. A contour is closed: when its last point is not its
// start point, a straight line joins them. Coordinates are 16.16 fixed-point values (a signed
// 32-bit integer over 65536) in pixels, with the origin on the baseline at the pen position and y
// growing upward.

#include "platform/base/types.h"
#include "platform/text/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

inline constexpr DWORD TT_POLYGON_TYPE = 24;
inline constexpr WORD TT_PRIM_LINE = 1;
inline constexpr WORD TT_PRIM_QSPLINE = 2;
inline constexpr WORD TT_PRIM_CSPLINE = 3;
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// A point of the outline data: two 16.16 fixed-point values.
struct POINTFX {
  std::int32_t x;
  std::int32_t y;
};
struct TTPOLYGONHEADER {
  DWORD cb;
  DWORD dwType;
  POINTFX pfxStart;
};
// The record's head; its cpfx points follow it.
struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
};
static_assert(sizeof(POINTFX) == 8 && sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 4);

// The horizontal extents of a glyph in pixels: the space before its black box (A), the box (B)
// and the space after it (C); A + B + C is the glyph's advance.
struct ABCFLOAT {
  float abcfA = 0.0f;
  float abcfB = 0.0f;
  float abcfC = 0.0f;
};

// What GetOutlineTextMetrics tells beyond the text metrics, in pixels.
struct OutlineTextMetrics {
  int emSquare = 0;           // font units per em
  int underscoreSize = 0;     // thickness of the underline
  int underscorePosition = 0; // the underline's position from the baseline, negative below
};

class GlyphOutlineFont {
public:
  // The face fontconfig picks for the font, sized by its height; null when there is none or it
  // has no scalable outlines.
  static std::unique_ptr<GlyphOutlineFont> Open(const TextFont& font);
  ~GlyphOutlineFont();
  GlyphOutlineFont(const GlyphOutlineFont&) = delete;
  GlyphOutlineFont& operator=(const GlyphOutlineFont&) = delete;

  // The size in bytes of the character's native outline (0 for a glyph without contours), and
  // the data written into the buffer when one of at least that size is given; GDI_ERROR when the
  // glyph cannot be loaded or the buffer is too small. A character the face lacks gives the
  // face's missing glyph.
  DWORD GetGlyphOutline(char32_t character, void* buffer, DWORD size) const;
  // The character's ABC widths; false when the glyph cannot be loaded.
  bool GetCharABCWidths(char32_t character, ABCFLOAT* out) const;
  // Ascent and descent (rounded) of the face at its size, from the Windows metrics of the face
  // when it has them.
  TextFontMetrics GetTextMetrics() const;
  OutlineTextMetrics GetOutlineTextMetrics() const;
  // The size of an em in pixels.
  double GetEmPixels() const { return em_; }

private:
  struct Face;
  explicit GlyphOutlineFont(std::unique_ptr<Face> face);
  // Loads the character's glyph into the face's slot, emboldened and sheared as the match asks.
  bool LoadGlyph(char32_t character) const;

  std::unique_ptr<Face> face_;
  double em_ = 0.0;
};

} // namespace platform
