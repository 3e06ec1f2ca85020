#pragma once
// The outline text (CMenuObjectCoolText, type 12): one line of text drawn from the glyph
// outlines of its font (line feeds and carriage returns are skipped), scaled and slanted by its
// Transform record, filled with its fill and background picture, outlined with its OutLine
// record, given a blurred drop shadow and blended onto the page. The picture (body) is cached
// while the size and the seven records it is made from stay the same. A new outline text sizes
// itself to its text in both directions.
//
// Glyph outlines come in their native form (glyph_outline_font.h) and become AGG paths of cubic
// segments (cool_text_path.cpp).

#include "graphics/lx_dib.h"
#include "model/prt_background.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/prt_text.h"
#include "objects/menu_object_rect.h"

#include <agg_path_storage.h>

class CMenuObjectCoolText : public CMenuObjectRect {
public:
  CMenuObjectCoolText();

  std::unique_ptr<CMenuObject> Clone() override;
  int QueryEditable() const override { return 0; }
  // Position, Text, Font, OutLine, Flooding, Background, Shadow and Transform in every state,
  // with the records of the mouse-over and pressed states before them.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // The alignment of the live Text record, 0 without one.
  int GetContentAlignment() override;
  // With auto-size: the measured text aligned in the rectangle.
  int AutoSize(RECT* rect) override;
  // The cached picture blended onto the page (with the draw flag set; nothing without it).
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;

  // The size of the drawn text at (0, 0): the caption's line height, the glyphs' advances with
  // the letter spacing, scaled and widened for the slant by the transform and widened by the
  // outline. The live Text record is not changed.
  RECT MeasureOutlineText();
  // The path of the text with the live records: the glyphs side by side from the pen at 0 on
  // the baseline, the underline, the transform, then moved so that the descent line lies on the
  // bottom row (y grows upward).
  void BuildTextPath(agg::path_storage& path);
  // Appends the contours of one glyph's native outline data (size bytes) to the path as cubic
  // segments; decoding stops at a polygon header of another type or at data that do not fit.
  static void AddGlyphOutline(const BYTE* buffer, std::size_t size, agg::path_storage& path);

  // The picture drawn (premultiplied, covering the text, its outline margin and its shadow), and
  // the coverage of the outline (null when the outline record is off).
  HBITMAP GetBodyBitmap() const { return body_.GetHandle(); }
  HBITMAP GetOutlineMask() const { return outlineMask_.GetHandle(); }
  // The drawn area (text, outline margin and shadow) when the picture was made.
  const RECT& GetCachedRect() const { return cachedRect_; }

private:
  // Whether one of the seven records differs from its cached copy.
  bool RecordsChanged();
  void CopyRecords();
  // Makes the body picture of the canvas rectangle (in which the text is aligned).
  void Render(CMemDC& memory, const RECT& canvas);

  RECT cachedRect_{};
  CPrtText cachedText_;
  CPrtFont cachedFont_;
  CPrtOutLine cachedOutline_;
  CPrtFlooding cachedFill_;
  CPrtBackground cachedBackground_;
  CPrtShadow cachedShadow_;
  CPrtTransform cachedTransform_;
  CLxDib body_;
  CLxDib outlineMask_;
};
