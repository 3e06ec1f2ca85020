// The drawing operations of rectangular objects: the outer rectangle, the antialiased coverage
// of the kind's outline (filled, or stroked solid or dashed with line-end markers), and the
// measuring and drawing of captions.

#include "objects/rect_drawing.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/mem_dc.h"
#include "model/prt_font.h"
#include "model/prt_line.h"
#include "model/prt_text.h"
#include "model/window_styles.h"
#include "objects/caption_text.h"
#include "objects/menu_object_rect.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/dc.h"

#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_pixfmt_gray.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The slant of italic glyphs that a caption's width allows for (15 degrees).
constexpr double kItalicSlant = 0.2617993950843811;

// The dash pattern of a line style for a line of pixel width w: pairs of dash and gap lengths;
// empty for a style without dashes.
std::vector<std::pair<double, double>> DashPattern(int style, int w) {
  // The dashes are stroked with round caps, which lengthen each one by half the line width at both
  // ends. Adding w to the gap makes up for that: with a width of 4 the gap is 9, the two caps take
  // 2 each, and 5 pixels stay clear.
  const double gap5 = w + 5.0;
  switch (style) {
  case 2:
    return {{15.0, gap5}};
  case 3:
    // A dash of length 1 is little more than its two round caps, so it shows as a dot, with 2
    // pixels clear between neighbours.
    return {{1.0, w + 2.0}};
  case 4:
    return {{10.0, gap5}, {1.0, gap5}};
  case 5:
    return {{10.0, gap5}, {1.0, gap5}, {1.0, gap5}};
  default:
    return {};
  }
}

// Adds the stroke of the path with the line record to the rasteriser; false when the style
// draws no stroke.
bool AddStroke(agg::rasterizer_scanline_aa<>& rasterizer, agg::path_storage& path,
               const CPrtLine& line) {
  const double width = line.GetWidth();
  // The solid style skips the dash converter and is the one style with square caps, which carry
  // the line half its width past its open ends.
  if (line.GetStyle() == 1) {
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(width);
    stroke.line_cap(agg::square_cap);
    stroke.line_join(agg::round_join);
    rasterizer.add_path(stroke);
    return true;
  }
  const auto pattern = DashPattern(line.GetStyle(), line.GetPixelWidth());
  // Nothing has been added to the rasteriser at this point, so the caller can return its mask
  // without rendering.
  if (pattern.empty()) return false;
  agg::conv_dash<agg::path_storage> dash(path);
  for (const auto& [length, gap] : pattern) dash.add_dash(length, gap);
  // The order of the converters matters: the path is first cut into dashes along its length, then
  // each dash is widened and capped as a line of its own.
  agg::conv_stroke<agg::conv_dash<agg::path_storage>> stroke(dash);
  stroke.width(width);
  stroke.line_cap(agg::round_cap);
  stroke.line_join(agg::round_join);
  rasterizer.add_path(stroke);
  return true;
}

} // namespace

bool BlendImageOnto(HDC target, HBITMAP image, int x, int y) {
  const SIZE size = LxGetBitmapSize(image);
  // The size is checked before a context is created, so this early return has nothing to release.
  if (!target || size.cx <= 0 || size.cy <= 0) return false;
  const HDC source = platform::CreateCompatibleDC(target);
  if (!source) return false;
  const HGDIOBJ previous = platform::SelectObject(source, image);
  BLENDFUNCTION blend; // 0x01FF0000: source over, constant alpha 255, per-pixel alpha
  blend.BlendOp = AC_SRC_OVER;
  blend.BlendFlags = 0;
  blend.SourceConstantAlpha = 255;
  // Per-pixel alpha in AlphaBlend expects colours already multiplied by their alpha;
  // straight-alpha pixels would come out too bright at soft edges.
  blend.AlphaFormat = AC_SRC_ALPHA;
  const BOOL done = previous && platform::AlphaBlend(target, x, y, size.cx, size.cy, source, 0, 0,
                                                     size.cx, size.cy, blend);
  // The image is taken out of the context before the context is deleted, whether or not the blend
  // worked, so it stays usable for its owner.
  if (previous) platform::SelectObject(source, previous);
  platform::DeleteDC(source);
  return done != 0;
}

bool MeetsClip(const RECT& area, const RECT* clip) {
  if (!clip) return true;
  // The comparisons are strict, so rectangles that only touch do not meet: an area ending at x =
  // 10 misses a clip that starts at 10. An empty area or clip meets nothing either.
  return std::max(area.left, clip->left) < std::min(area.right, clip->right) &&
         std::max(area.top, clip->top) < std::min(area.bottom, clip->bottom);
}

bool CMenuObjectRect::IsDrawnIn(const RECT& area, const RECT* clip) {
  return !IsHidden() && IsAttached() && MeetsClip(area, clip);
}

// The rectangle is normalised before it is inflated, because growing one with swapped edges would
// move its sides towards each other. RenderAntiAliased takes the size of its mask from here, so
// paths given to it must be in coordinates relative to this rectangle's top-left corner.
void CMenuObjectRect::GetOuterRect(RECT* rect) {
  if (!rect) return;
  RECT plain;
  GetRect(&plain);
  *rect = InflatedRect(NormalizedRect(plain), GetSetLineWidth());
}

// Null means that the mask could not be made or its pixels not reached. A stroke that has no line
// record, or one that is off or has an unknown style, still answers a mask, just with nothing
// rendered into it. The kind supplies the outline through BuildPath, with stroke choosing between
// the fill's edge and the line to be widened.
std::unique_ptr<CLxDib> CMenuObjectRect::RenderAntiAliased(CMemDC& dc, int stroke) {
  RECT bounds;
  GetOuterRect(&bounds);
  auto mask = std::make_unique<CLxDib>(LxCreateDib8Gray(dc, bounds.Width(), bounds.Height(),
                                                        nullptr));
  LxDibView view;
  if (mask->IsNull() || !LxQueryDib(mask->GetHandle(), &view)) return nullptr;

  agg::path_storage path;
  BuildPath(path, stroke);
  // White on black: grey coverage equals the luma of a white rendering.
  agg::rendering_buffer buffer(view.bits, static_cast<unsigned>(view.width),
                               static_cast<unsigned>(view.height), view.stride);
  agg::pixfmt_gray8 pixels(buffer);
  agg::renderer_base<agg::pixfmt_gray8> base(pixels);
  agg::renderer_scanline_aa_solid<agg::renderer_base<agg::pixfmt_gray8>> solid(base);
  solid.color(agg::gray8(255, 255));
  agg::rasterizer_scanline_aa<> rasterizer;
  agg::scanline_u8 scanline;

  if (!stroke) {
    // For a fill the path itself is the area: the rasteriser closes an open outline on its own.
    rasterizer.add_path(path);
  } else {
    CPrtLine* line = GetLine();
    if (!line || !line->IsSet() || !AddStroke(rasterizer, path, *line)) return mask;
    // The markers go into the same rasteriser as the stroke, so one rendering pass covers both and
    // their overlap is not blended twice.
    if (HasLineEnds()) line->DrawLineEnds(rasterizer, path);
  }
  agg::render_scanlines(rasterizer, scanline, solid);
  return mask;
}

// On entry the rectangle gives the room for the text, on return the measured extent. DrawCaption
// relies on this by passing one that starts at (0, 0) with the size of its area.
void CMenuObjectRect::MeasureCaption(const CPrtText* text, const CPrtFont* font, RECT* rect,
                                     platform::TextFontMetrics* metrics) {
  if (!rect) return;
  if (!text || !text->IsSet()) {
    *rect = RECT{};
    if (metrics) metrics->ascent = 0;
    return;
  }
  const platform::TextFont caption = InitLogFont(font);
  const UINT flags = GetDrawTextFlags(*this, *text) | DT_CALCRECT;
  // With DT_CALCRECT the call only measures, so it gets no context and the colour has no effect.
  DrawCaptionTextEx(nullptr, text->GetCaption().GetStoredText(), rect, flags, caption, 0);
  platform::TextFontMetrics measured;
  const bool haveMetrics = platform::GetTextFontMetrics(caption, &measured);
  if (font && font->IsSet() && font->italic && haveMetrics) {
    // Slanted glyphs lean past their measured width by the ascent times the tangent of the slant:
    // an ascent of 20 gives 5.36, cut to 5 more pixels on the right.
    rect->right += static_cast<LONG>(std::tan(kItalicSlant) * measured.ascent);
  }
  if (metrics) *metrics = haveMetrics ? measured : platform::TextFontMetrics{};
}

// The rectangle goes in as the room for the caption and comes back as its visible part, while
// aligned receives the full placement, even when none of it is visible. A null answer is therefore
// no sign of failure by itself: it is also what a caller gets that asks for no mask or whose
// caption lies wholly outside.
std::unique_ptr<CLxDib> CMenuObjectRect::DrawCaption(CMemDC& dc, RECT* rect, RECT* aligned,
                                                     int makeMask) {
  CPrtText* text = GetText();
  CPrtFont* font = GetFont();
  if (!rect || !text || !text->IsSet()) return nullptr;
  RECT measured{0, 0, rect->Width(), rect->Height()};
  MeasureCaption(text, font, &measured, nullptr);
  const RECT sized{rect->left, rect->top, rect->left + measured.Width(),
                   rect->top + measured.Height()};
  const RECT placed = AlignRectInRect(text->alignment, *rect, sized);
  // The visible part of the caption.
  *rect = RECT{std::max(rect->left, placed.left), std::max(rect->top, placed.top),
               std::min(rect->right, placed.right), std::min(rect->bottom, placed.bottom)};
  if (rect->IsEmpty()) *rect = RECT{};
  if (aligned) *aligned = placed;
  if (!makeMask || rect->IsEmpty()) return nullptr;

  CLxDib image(LxCreateDib24(dc, rect->Width(), rect->Height()));
  if (image.IsNull()) return nullptr;
  const HGDIOBJ previous = platform::SelectObject(dc, image.GetHandle());
  if (!previous) return nullptr;
  // The image covers only the visible part, so the text may start at a negative position. If a
  // caption placed from -20 to 120 is cut to 0 to 100, it is drawn from -20 in an image 100 wide,
  // and the visible letters keep their places.
  RECT at{placed.left - rect->left, placed.top - rect->top, 0, 0};
  at.right = at.left + placed.Width();
  at.bottom = at.top + placed.Height();
  // The text is drawn in white because the picture serves only as coverage; the caption's real
  // colour is not used here.
  DrawCaptionTextEx(dc, text->GetCaption().GetStoredText(), &at, GetDrawTextFlags(*this, *text),
                    InitLogFont(font), RGB(255, 255, 255));
  // The context belongs to the caller and outlives the local image, so its former bitmap must be
  // back before the image is destroyed.
  platform::SelectObject(dc, previous);
  auto mask = std::make_unique<CLxDib>(LxCopyToMask8(image.GetHandle()));
  if (mask->IsNull()) return nullptr;
  return mask;
}
