/*
 * Paints a button from three cached bitmaps: the body, the caption's coverage and the caption's
 * shadow. Draw measures the areas, rebuilds all three when the cache key or a watched record no
 * longer matches, then places the body, the shadow and the coloured caption in that order. Bitmaps
 * and caption rectangle are kept relative to the body's corner, and cache_.origin, set on each
 * draw that gets past the visibility checks, carries them back to the page.
 */
#include "objects/cool_button_object.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/mask.h"
#include "graphics/mem_dc.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "model/prt_text.h"
#include "objects/rect_drawing.h"
#include "objects/shape_body.h"
#include "platform/gdi/dc.h"

namespace {

// The caption's area: the inner rectangle less the margins when they are on, normalised.
RECT TextRectOf(CMenuObjectRect& object, const RECT& inner) {
  // Margins wider than the space make the edges cross: 60 on both sides of a width of 100 gives
  // left 60 and right 40, hence the normalising at the end.
  RECT text = inner;
  if (CPrtMargins* margins = object.GetMargins(); margins && margins->IsSet()) {
    text.left += margins->left;
    text.top += margins->top;
    text.right -= margins->right;
    text.bottom -= margins->bottom;
  }
  return NormalizedRect(text);
}

} // namespace

CMenuObjectCoolButton::CMenuObjectCoolButton() {
  // These keys name the same eleven records that DeclareStateProperties adds. A record that is
  // drawn from but has no key here could change without the cached picture following.
  cache_.AddRecordKey<CPrtFlooding>(PropertyTypeFlooding);
  cache_.AddRecordKey<CPrtBackground>(PropertyTypeBackground);
  cache_.AddRecordKey<CPrtText>(PropertyTypeText);
  cache_.AddRecordKey<CPrtFont>(PropertyTypeFont);
  cache_.AddRecordKey<CPrtLine>(PropertyTypeLine);
  cache_.AddRecordKey<CPrtMargins>(PropertyTypeMargins);
  cache_.AddRecordKey<CPrtShadow>(PropertyTypeShadow);
  cache_.AddRecordKey<CPrtShadow>(PropertyTypeTextShadow);
  cache_.AddRecordKey<CPrtEffects>(PropertyTypeEffects);
  cache_.AddRecordKey<CPrtRoundness>(PropertyTypeRoundness);
  cache_.AddRecordKey<CPrtShape>(PropertyTypeShape);
  // The type id goes in before the states are built, because DeclareStateProperties reads it.
  SetTypeId(ObjectTypeCoolButton);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectCoolButton::Clone() {
  return CloneKind(*this);
}

void CMenuObjectCoolButton::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, GetTypeId());
  AddStateRecords(state, {PropertyTypeText, PropertyTypeFont, PropertyTypeLine,
                          PropertyTypeTextShadow, PropertyTypeFlooding, PropertyTypeBackground,
                          PropertyTypeShadow, PropertyTypeMargins, PropertyTypeEffects,
                          PropertyTypeRoundness, PropertyTypeShape});
  state.Attach(this);
}

void CMenuObjectCoolButton::BuildPath(agg::path_storage& path, int stroke) {
  AddRoundedRectPath(*this, path, stroke);
}

OwnedRegion CMenuObjectCoolButton::GetRegion() {
  return RoundedRectRegion(*this);
}

int CMenuObjectCoolButton::AutoSize(RECT* rect) {
  if (!rect) return 0;
  // The work is done on a copy, so a failed measure leaves the caller's rectangle as it was. Only
  // the axes that size themselves are copied back: with automatic width alone, top and bottom
  // stay.
  RECT content = *rect;
  if (!CMenuObjectRect::AutoSize(&content)) return 0;
  content = InflatedRect(content, GetSetLineWidth());
  const RECT placed = AlignRectInRect(GetContentAlignment(), *rect, content);
  if (AutoSizesWidth()) {
    rect->left = placed.left;
    rect->right = placed.right;
  }
  if (AutoSizesHeight()) {
    rect->top = placed.top;
    rect->bottom = placed.bottom;
  }
  return 1;
}

RECT CMenuObjectCoolButton::GetCaptionRect() const {
  // With the origin at (100, 50), a stored rectangle of (10, 5, 60, 20) comes out as (110, 55,
  // 160, 70).
  const POINT& at = cache_.origin;
  return RECT{captionRect_.left + at.x, captionRect_.top + at.y, captionRect_.right + at.x,
              captionRect_.bottom + at.y};
}

void CMenuObjectCoolButton::BuildCaption(CMemDC& dc, const RECT& textRect, int direct) {
  RECT visible = textRect;
  const std::unique_ptr<CLxDib> mask = DrawCaption(dc, &visible, nullptr, 1);
  captionMask_.Attach(mask ? mask->Detach() : nullptr);
  captionRect_ = RECT{};
  // The old shadow goes before the early returns, so a caption that is now missing or has its
  // shadow off does not keep it.
  textShadow_.Release();
  if (captionMask_.IsNull()) return;
  captionRect_ = visible;
  CPrtTextShadow* shadow = GetTextShadow();
  if (!shadow || !shadow->IsSet()) return;
  textShadow_.Attach(shadow->MakeShadowDib(captionMask_.GetHandle()));
  const POINT offset = shadow->GetOffset();
  const int radius = shadow->GetBlurRadius();
  shadowOffset_ = POINT{offset.x - radius, offset.y - radius};
  // Premultiplied only for direct drawing, where Draw hands the shadow to BlendImageOnto; the
  // other way takes it as made.
  if (direct && !textShadow_.IsNull()) LxPremultiplyAlpha(textShadow_.GetHandle());
}

void CMenuObjectCoolButton::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (IsHidden() || !IsAttached()) return;
  RECT paint;
  GetPaintRect(&paint);
  if (!MeetsClip(paint, clip)) return;
  const ShapeAreas areas = MeasureShapeAreas(*this);
  const POINT corner{areas.drawn.left, areas.drawn.top};

  CBodyCache::Shape key;
  // The key holds the size but no position, so a moved button reuses its bitmaps. The draw mode
  // belongs to it because premultiplied and plain pixels are not interchangeable: switching modes
  // forces a rebuild.
  key.size = SIZE{areas.drawn.Width(), areas.drawn.Height()};
  key.premultiplied = drawFlag != 0;
  if (!cache_.IsCurrent(*this, key)) {
    cache_.Rebuild(*this, key);
    ShapeBodyRecipe recipe;
    recipe.area = areas.outer;
    recipe.paintArea = areas.inner;
    recipe.fill = GetFlooding();
    recipe.background = GetBackground();
    recipe.effects = GetEffects();
    recipe.shape = GetShape();
    recipe.line = GetLine();
    recipe.shadow = GetShadow();
    CMemDC memory(platform::CreateCompatibleDC(dc));
    cache_.SetBody(BuildShapeBody(*this, memory, recipe));
    if (drawFlag && cache_.HasBody()) LxPremultiplyAlpha(cache_.GetBody());
    BuildCaption(memory, TextRectOf(*this, areas.inner), drawFlag);
    // Kept relative to the body, so that a move keeps the caption too.
    if (!captionMask_.IsNull()) {
      // BuildCaption works in page coordinates. With the body's corner at (100, 50), a caption
      // starting at (110, 55) is stored as (10, 5).
      captionRect_ = RECT{captionRect_.left - corner.x, captionRect_.top - corner.y,
                          captionRect_.right - corner.x, captionRect_.bottom - corner.y};
    }
  }
  // Has to be set before GetCaptionRect below, which adds it to the stored rectangle.
  cache_.origin = corner;
  cache_.Place(dc, target, drawFlag);

  const RECT caption = GetCaptionRect();
  // The shadow is blended before the caption colour, so the letters lie on top of it.
  if (!textShadow_.IsNull()) {
    POINT at{caption.left + shadowOffset_.x, caption.top + shadowOffset_.y};
    if (drawFlag) {
      BlendImageOnto(dc, textShadow_.GetHandle(), at.x, at.y);
    } else {
      LxBlendBitmapRect(target, &at, textShadow_.GetHandle(), nullptr, 255);
    }
  }
  CPrtText* text = GetText();
  if (!text || !text->IsSet() || captionMask_.IsNull()) return;
  CPrtFont* font = GetFont();
  // Without a set font record the caption is black.
  const COLORREF color = font && font->IsSet() ? font->color : RGB(0, 0, 0);
  LxPaintTextColorThroughMask(DrawTargetOf(dc, target), caption.left, caption.top, color,
                              captionMask_.GetHandle(), 255);
}
