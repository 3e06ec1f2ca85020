/*
 * Draws RTF text with an optional shadow, aligned in the object's rectangle and cut to it. Draw
 * measures the text, places it, renders a new shadow when the cached one no longer fits, blends
 * the shadow and then draws the text over it. The one renderer_ is shared by measuring, mask
 * rendering and the final drawing, so whatever was loaded or coloured last is what appears. The
 * cached records and cachedRect_ tell Draw whether the bitmaps still match the object.
 */
#include "objects/menu_object_text.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/mask.h"
#include "graphics/mem_dc.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "objects/caption_cache.h"
#include "objects/rect_drawing.h"
#include "platform/gdi/dc.h"

#include <algorithm>

namespace {

bool SameSize(const RECT& a, const RECT& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

// The overlap of two rectangles: (0,0,100,40) and (0,30,100,60) give (0,30,100,40). An empty
// overlap becomes the all-zero rectangle, so later width and height sums never see negative sizes.
RECT Intersection(const RECT& a, const RECT& b) {
  const RECT cut{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  return cut.IsEmpty() ? RECT{} : cut;
}

} // namespace

CMenuObjectText::CMenuObjectText() {
  // The type id has to be set before the states are built, because AddStateRecords reads it as the
  // owner type of each record it adds.
  SetTypeId(ObjectTypeText);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectText::Clone() {
  auto copy = std::make_unique<CMenuObjectText>();
  copy->CopyFrom(*this);
  // Bind runs again after the copy so that the states and the live set are attached to the new
  // object.
  copy->Bind();
  return copy;
}

int CMenuObjectText::WrapsWords() const {
  CPrtTextRTF* rtf = Self().GetTextRTF();
  return rtf && rtf->wordWrap ? 1 : 0;
}

void CMenuObjectText::DeclareStateProperties(CObjectStateBase& state) {
  // The mouse-over state's cursor record has no owner type.
  DeclareCommonStateRecords(state, -1);
  AddStateRecords(state, {PropertyTypeTextRTF, PropertyTypeTextShadow});
  state.Attach(this);
}

int CMenuObjectText::GetContentAlignment() {
  CPrtTextRTF* rtf = GetTextRTF();
  return rtf ? rtf->alignment : 0;
}

void CMenuObjectText::LoadText(const CPrtTextRTF& rtf) {
  renderer_.SetRtfText(rtf.GetRtfText().GetText(), rtf.wordWrap == 1);
}

void CMenuObjectText::MeasureRichText(const CPrtTextRTF& rtf, RECT* rect) {
  if (!rect) return;
  CMemDC memory(platform::CreateCompatibleDC(nullptr));
  LoadText(rtf);
  SIZE size{};
  if (renderer_.GetNaturalSize(memory, *rect, &size) == platform::S_OK) {
    *rect = RECT{0, 0, size.cx, size.cy};
  } else {
    *rect = RECT{0, 0, rect->Width(), rect->Height()};
  }
}

int CMenuObjectText::AutoSize(RECT* rect) {
  if (!rect || (!AutoSizesWidth() && !AutoSizesHeight())) return 0;
  CPrtTextRTF* rtf = GetTextRTF();
  if (!rtf) return 0;
  // Measuring overwrites its rectangle, so it works on a copy and FitToContent still gets the
  // original.
  RECT measured = *rect;
  MeasureRichText(*rtf, &measured);
  return FitToContent(rect, measured);
}

void CMenuObjectText::RenderShadow(CMemDC& memory, const CPrtTextShadow* shadow) {
  const int width = visibleRect_.Width(), height = visibleRect_.Height();
  textMask_.Attach(LxCreateDib24(memory, width, height));
  colorBitmap_.Attach(LxCreateDib24(memory, width, height));
  if (shadow && shadow->IsSet() && !textMask_.IsNull()) {
    // The text in white on black: its coverage.
    const HGDIOBJ previous = platform::SelectObject(memory, textMask_.GetHandle());
    if (previous) {
      renderer_.SetTextColor(RGB(255, 255, 255));
      // The text rectangle relative to the visible part, which is the mask's origin. With text at
      // (10,-10,110,50) and a visible part of (10,0,110,40), this gives (0,-10,100,50) in a 100 by
      // 40 mask.
      const RECT at{textRect_.left - visibleRect_.left, textRect_.top - visibleRect_.top,
                    textRect_.right - visibleRect_.left, textRect_.bottom - visibleRect_.top};
      renderer_.Draw(memory, &at);
      // GDI cannot delete a bitmap that is still selected into a device context, so it is taken
      // out before the mask is replaced.
      platform::SelectObject(memory, previous);
    }
    textMask_.Attach(LxCopyToMask8(textMask_.GetHandle()));
    if (CPrtTextRTF* rtf = GetTextRTF()) LoadText(*rtf); // the text's own colours again
  }
  shadow_.Attach(shadow ? shadow->MakeShadowDib(textMask_.GetHandle()) : nullptr);
  if (shadow && shadow->IsSet()) {
    const POINT offset = shadow->GetOffset();
    const int blur = shadow->GetBlurRadius();
    // The shadow starts one blur radius further up and left than its offset: an offset of (5,5)
    // with a blur of 3 gives (2,2).
    shadowOffset_ = POINT{offset.x - blur, offset.y - blur};
  }
  if (!shadow_.IsNull()) LxPremultiplyAlpha(shadow_.GetHandle());
}

void CMenuObjectText::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (!drawFlag) return;
  RECT paint;
  GetPaintRect(&paint);
  if (!IsDrawnIn(paint, clip)) return;
  CPrtTextRTF* rtf = GetTextRTF();
  CPrtTextShadow* shadow = GetTextShadow();
  if (!rtf) return;
  RECT rect;
  GetRect(&rect);
  // The text takes the object's width; only its height is measured.
  RECT size{0, 0, rect.Width(), rect.Height()};
  // This also loads the text that the last line of the method draws, so it is needed even when the
  // cache is still good.
  MeasureRichText(*rtf, &size);
  size.right = size.left + rect.Width();
  CMemDC memory(platform::CreateCompatibleDC(dc));

  const bool recordsChanged =
      IsRecordChanged(cachedRtf_, rtf) || IsRecordChanged<CPrtShadow>(cachedShadow_, shadow);
  if (colorBitmap_.IsNull() || paint != cachedRect_ || recordsChanged) {
    textRect_ = AlignRectInRect(
        rtf->alignment, rect,
        RECT{rect.left, rect.top, rect.left + size.Width(), rect.top + size.Height()});
    visibleRect_ = Intersection(rect, textRect_);
    // An object that only moved keeps its shadow bitmap. The position is stored apart from the
    // pixels, so the new visibleRect_ is enough to blend it in the right place.
    const bool moved = !colorBitmap_.IsNull() && !textMask_.IsNull() &&
                       SameSize(cachedRect_, paint) && !recordsChanged;
    if (!moved) RenderShadow(memory, shadow);
    cachedRect_ = paint;
    CopyRecord(cachedRtf_, rtf);
    CopyRecord<CPrtShadow>(cachedShadow_, shadow);
  }
  if (shadow && shadow->IsSet() && !shadow_.IsNull()) {
    BlendImageOnto(dc, shadow_.GetHandle(), visibleRect_.left + shadowOffset_.x,
                   visibleRect_.top + shadowOffset_.y);
  }
  if (!colorBitmap_.IsNull()) renderer_.Draw(dc, &textRect_, &visibleRect_);
}
