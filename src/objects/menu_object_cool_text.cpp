/*
 * Draws text as vector outlines that can be filled, stroked and shadowed, and keeps the finished
 * picture for reuse. Draw works out the area that the stroke and shadow need and calls Render only
 * when no picture is held, the size differs or a record has changed. Render turns the text path
 * into coverage masks, lays the fill over the outline, adds the shadow and stores the result in
 * body_. The cached records and rectangle describe that picture, so they have to be updated
 * together with it.
 */
#include "objects/menu_object_cool_text.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/mask.h"
#include "graphics/mem_dc.h"
#include "model/object_type_id.h"
#include "model/opacity.h"
#include "model/property_type_id.h"
#include "objects/caption_cache.h"
#include "objects/rect_drawing.h"
#include "platform/gdi/dc.h"

#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_pixfmt_gray.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <cmath>

namespace {

// Coordinates of a path that the rasteriser is given: beyond this the text is not drawn.
constexpr double kCoordinateLimit = 1 << 20;

bool SameSize(const RECT& a, const RECT& b) {
  // Position is left out on purpose: the picture is relative to its own corner, so moving the text
  // reuses it and only a new size calls for rendering.
  return a.Width() == b.Width() && a.Height() == b.Height();
}

// Whether every vertex of the path is a number within the rasteriser's reach.
bool IsDrawablePath(agg::path_storage& path) {
  for (unsigned i = 0; i < path.total_vertices(); ++i) {
    double x = 0, y = 0;
    // Commands that carry no point, such as the end of a polygon, have no coordinates to test.
    if (!agg::is_vertex(path.vertex(i, &x, &y))) continue;
    // Written as a negated "less than" so that NaN fails too, since each comparison with NaN is
    // false. The limit is 1048576 in either direction.
    if (!(std::fabs(x) < kCoordinateLimit) || !(std::fabs(y) < kCoordinateLimit)) return false;
  }
  return true;
}

// The coverage of the path (y growing upward from the bottom row), white on black, as an 8-bit
// mask of the size: filled, or stroked with round joins and caps when a width is given.
std::unique_ptr<CLxDib> RenderCoverage(CMemDC& memory, agg::path_storage& path, int width,
                                       int height, double strokeWidth) {
  auto mask = std::make_unique<CLxDib>(LxCreateDib8Gray(memory, width, height, nullptr));
  LxDibView view;
  if (mask->IsNull() || !LxQueryDib(mask->GetHandle(), &view)) return mask;
  // A negative stride makes the last row of the top-down bitmap the canvas's row 0.
  agg::rendering_buffer buffer(view.bits, static_cast<unsigned>(view.width),
                               static_cast<unsigned>(view.height), -view.stride);
  agg::pixfmt_gray8 pixels(buffer);
  agg::renderer_base<agg::pixfmt_gray8> base(pixels);
  base.clear(agg::gray8(0, 255));
  agg::renderer_scanline_aa_solid<agg::renderer_base<agg::pixfmt_gray8>> solid(base);
  solid.color(agg::gray8(255, 255));
  agg::rasterizer_scanline_aa<> rasterizer;
  rasterizer.clip_box(0, 0, width, height);
  agg::scanline_u8 scanline;
  // Curves are flattened into line segments first, because the stroker and the rasteriser work on
  // straight segments.
  agg::conv_curve<agg::path_storage> curves(path);
  if (strokeWidth > 0) {
    agg::conv_stroke<agg::conv_curve<agg::path_storage>> stroke(curves);
    stroke.width(strokeWidth);
    stroke.line_join(agg::round_join);
    stroke.line_cap(agg::round_cap);
    rasterizer.add_path(stroke);
  } else {
    rasterizer.add_path(curves);
  }
  agg::render_scanlines(rasterizer, scanline, solid);
  return mask;
}

} // namespace

CMenuObjectCoolText::CMenuObjectCoolText() {
  SetTypeId(ObjectTypeCoolText);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
  SetPositionFlags(3);
}

std::unique_ptr<CMenuObject> CMenuObjectCoolText::Clone() {
  auto copy = std::make_unique<CMenuObjectCoolText>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

void CMenuObjectCoolText::DeclareStateProperties(CObjectStateBase& state) {
  // The mouse-over state's cursor record has no owner type.
  DeclareCommonStateRecords(state, -1);
  AddStateRecords(state,
                  {PropertyTypeText, PropertyTypeFont, PropertyTypeOutLine, PropertyTypeFlooding,
                   PropertyTypeBackground, PropertyTypeShadow, PropertyTypeTransform});
  state.Attach(this);
}

int CMenuObjectCoolText::GetContentAlignment() {
  CPrtText* text = GetText();
  return text ? text->alignment : 0;
}

int CMenuObjectCoolText::AutoSize(RECT* rect) {
  if (!rect || (!AutoSizesWidth() && !AutoSizesHeight())) return 0;
  return FitToContent(rect, MeasureOutlineText());
}

bool CMenuObjectCoolText::RecordsChanged() {
  return IsRecordChanged(cachedFill_, GetFlooding()) ||
         IsRecordChanged(cachedBackground_, GetBackground()) ||
         IsRecordChanged(cachedText_, GetText()) || IsRecordChanged(cachedFont_, GetFont()) ||
         IsRecordChanged(cachedShadow_, GetShadow()) ||
         IsRecordChanged<CPrtLine>(cachedOutline_, GetOutLine()) ||
         IsRecordChanged(cachedTransform_, GetTransform());
}

void CMenuObjectCoolText::CopyRecords() {
  // This list must match the one in RecordsChanged. A record compared there but not copied here
  // would cause a new rendering on each draw after it changed, and one missing there would leave
  // an outdated picture on screen.
  CopyRecord(cachedFill_, GetFlooding());
  CopyRecord(cachedBackground_, GetBackground());
  CopyRecord(cachedText_, GetText());
  CopyRecord(cachedFont_, GetFont());
  CopyRecord(cachedShadow_, GetShadow());
  CopyRecord<CPrtLine>(cachedOutline_, GetOutLine());
  CopyRecord(cachedTransform_, GetTransform());
}

void CMenuObjectCoolText::Render(CMemDC& memory, const RECT& canvas) {
  const int width = canvas.Width(), height = canvas.Height();
  agg::path_storage path;
  BuildTextPath(path);
  // The text aligned in the canvas.
  const RECT placed = AlignRectInRect(GetContentAlignment(), canvas, MeasureOutlineText());
  // The path's y axis points up from the bottom row, so the vertical shift is measured from the
  // bottom edges. With a canvas of 10,10 to 110,60 and text placed at 20,20 to 100,50, the path
  // moves 10 right and 10 up.
  path.translate_all_paths(placed.left - canvas.left, canvas.bottom - placed.bottom);
  // Both images are dropped before the path is checked, so a path out of range leaves nothing to
  // draw instead of the previous text. With both empty, the next Draw tries again.
  body_.Release();
  outlineMask_.Release();
  if (!IsDrawablePath(path)) return;

  CPrtFlooding* fill = GetFlooding();
  CPrtBackground* background = GetBackground();
  CPrtOutLine* outline = GetOutLine();
  CLxDib face;
  if ((fill && fill->IsSet()) || (background && background->IsSet())) {
    face.Attach(LxCreateDib32Filled(memory, width, height, 0x00FFFFFF));
    if (fill) fill->Paint(face.GetHandle(), nullptr);
    if (background) background->Paint(face.GetHandle(), nullptr);
    // Fill and background have painted the whole canvas; multiplying the alpha by the coverage
    // cuts them down to the letter shapes. The temporary mask lives until the end of this
    // statement, long enough for its handle to be used.
    LxMultiplyAlphaByMask(face.GetHandle(), RenderCoverage(memory, path, width, height, 0.0)->GetHandle());
  }
  if (outline && outline->IsSet()) {
    // Detach hands the bitmap to outlineMask_; otherwise it would go away with the temporary that
    // owns it.
    outlineMask_.Attach(RenderCoverage(memory, path, width, height, outline->GetWidth())->Detach());
  }
  CLxDib composed(LxCreateDib32(memory, width, height, 0));
  if (composed.IsNull()) return;
  if (!outlineMask_.IsNull()) {
    LxPaintTextColorThroughMask(composed.GetHandle(), 0, 0, outline->GetColor(), outlineMask_.GetHandle(),
                                OpacityToAlpha(outline->GetOpacity()));
  }
  // The fill lies over the outline.
  if (!face.IsNull()) {
    POINT origin{0, 0};
    LxBlendBitmapRect(composed.GetHandle(), &origin, face.GetHandle(), nullptr, 255);
  }
  CPrtShadow* shadow = GetShadow();
  // The composed bitmap is given up to the shadow, whose returned bitmap takes its place. Draw
  // puts that result at the corner of the canvas united with the shadow's rectangle, so it has to
  // cover that larger area.
  body_.Attach(shadow ? shadow->Render(composed.Detach(), 1) : composed.Detach());
  // Premultiplying comes last, when the alpha values are final. Done earlier, the colours would be
  // scaled by an alpha that later steps still change.
  if (!body_.IsNull()) LxPremultiplyAlpha(body_.GetHandle());
}

void CMenuObjectCoolText::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (!drawFlag || IsHidden() || !IsAttached()) return;
  CPrtOutLine* outline = GetOutLine();
  const double width = outline ? outline->GetWidth() : 0.0;
  RECT rect;
  GetRect(&rect);
  // Half of the stroke lies outside the letter's edge, so the canvas grows by that half plus a
  // little for smoothing. An outline 3 wide gives 1.5 + 0.5, which is 2 pixels on each side.
  const RECT canvas = InflatedRect(rect, LxRound(width / 2 + 0.5));
  CPrtShadow* shadow = GetShadow();
  // The clip test and the cached size both use this united rectangle, so a clip that touches only
  // the shadow still causes drawing.
  const RECT drawn = shadow ? UnionRects(canvas, shadow->GetShadowRect(canvas)) : canvas;
  if (!MeetsClip(drawn, clip)) return;
  CMemDC memory(platform::CreateCompatibleDC(dc));
  if ((body_.IsNull() && outlineMask_.IsNull()) || !SameSize(cachedRect_, drawn) ||
      RecordsChanged()) {
    cachedRect_ = drawn;
    CopyRecords();
    Render(memory, canvas);
  }
  if (!body_.IsNull()) BlendImageOnto(dc, body_.GetHandle(), drawn.left, drawn.top);
}
