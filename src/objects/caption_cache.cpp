/*
 * Keeps a caption's layout, coverage mask and blurred shadow between draws and rebuilds them when
 * the size or the records change. Update has to come before DrawShadow and DrawText, which only
 * read the rectangles and bitmaps it left. The shadow is made from the cached mask, while the text
 * is painted from the live records in the caller's colour, so a new colour needs no rebuild.
 */
#include "objects/caption_cache.h"

#include "graphics/mask.h"
#include "graphics/mem_dc.h"
#include "objects/caption_text.h"
#include "objects/menu_object_rect.h"
#include "objects/rect_drawing.h"
#include "objects/scoped_clip_rect.h"

namespace {

bool SameSize(const RECT& a, const RECT& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

bool IsShadowSet(const CPrtTextShadow* shadow) {
  return shadow && shadow->IsSet();
}

} // namespace

bool MeasureCaptionAtOrigin(CMenuObjectRect& object, RECT* measured) {
  CPrtText* text = object.GetText();
  CPrtFont* font = object.GetFont();
  if (!text || !font) return false;
  *measured = RECT{0, 0, 1, 1};
  object.MeasureCaption(text, font, measured, nullptr);
  return true;
}

void CCaptionCache::Layout(CMenuObjectRect& object, CMemDC& dc, const RECT& textRect,
                           int makeMask) {
  // DrawCaption gets the member itself and may cut it to the visible part, so it starts from the
  // full rectangle each time.
  textRect_ = textRect;
  std::unique_ptr<CLxDib> mask = object.DrawCaption(dc, &textRect_, &captionRect_, makeMask);
  mask_.Attach(mask ? mask->Detach() : nullptr);
}

bool CCaptionCache::Update(CMenuObjectRect& object, CMemDC& dc, const RECT& area,
                           const RECT& textRect, bool ownRecordsChanged) {
  CPrtText* text = object.GetText();
  CPrtFont* font = object.GetFont();
  CPrtTextShadow* shadow = object.GetTextShadow();
  // A move or a resize lays the caption out again; a move alone keeps the rest.
  if (area != cachedRect_) {
    Layout(object, dc, textRect, 1);
    // After a resize the old rectangle stays, so the size test below fails and everything is
    // rebuilt; after a move it is updated, and the shadow can be kept.
    if (SameSize(cachedRect_, area)) cachedRect_ = area;
  }
  const bool changed = ownRecordsChanged || IsRecordChanged(cachedText_, text) ||
                       IsRecordChanged(cachedFont_, font) ||
                       IsRecordChanged<CPrtShadow>(cachedShadow_, shadow);
  // With neither bitmap present the cache is built again on each call.
  if ((!mask_.IsNull() || !shadow_.IsNull()) && SameSize(cachedRect_, area) && !changed) {
    return false;
  }
  cachedRect_ = area;
  CopyRecord(cachedText_, text);
  CopyRecord(cachedFont_, font);
  CopyRecord<CPrtShadow>(cachedShadow_, shadow);
  const bool shadowSet = IsShadowSet(shadow);
  Layout(object, dc, textRect, shadowSet ? 1 : 0);
  shadow_.Attach(shadow ? shadow->MakeShadowDib(mask_.GetHandle()) : nullptr);
  if (shadowSet) {
    const POINT offset = shadow->GetOffset();
    const int blur = shadow->GetBlurRadius();
    // An offset of 3 with a blur radius of 2 puts the shadow's corner 1 pixel from the text
    // rectangle's.
    shadowOffset_ = POINT{offset.x - blur, offset.y - blur};
  }
  if (!shadow_.IsNull()) LxPremultiplyAlpha(shadow_.GetHandle());
  return true;
}

void CCaptionCache::DrawShadow(CMenuObjectRect& object, HDC dc) const {
  if (!IsShadowSet(object.GetTextShadow()) || shadow_.IsNull()) return;
  BlendImageOnto(dc, shadow_.GetHandle(), textRect_.left + shadowOffset_.x, textRect_.top + shadowOffset_.y);
}

void CCaptionCache::DrawText(CMenuObjectRect& object, HDC dc, COLORREF color) const {
  CPrtText* text = object.GetText();
  if (!text || !text->IsSet()) return;
  const ScopedClipRect clip(dc, textRect_);
  RECT at = captionRect_;
  DrawCaptionTextEx(dc, text->GetCaption().GetStoredText(), &at, GetDrawTextFlags(object, *text),
                    InitLogFont(object.GetFont()), color);
}
