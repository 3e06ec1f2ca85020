/*
 * Gives each state just the common records and paints the area as a hatched frame in the two
 * design modes; in other run modes Draw returns without touching the bitmap.
 */
#include "objects/hot_area_object.h"

#include "graphics/hatch.h"
#include "model/object_type_id.h"
#include "objects/shape_body.h"

namespace {

constexpr COLORREF kHatchColor = RGB(220, 220, 220);
// The frame is drawn with the context's pen, which is the default black one.
constexpr COLORREF kFrameColor = RGB(0, 0, 0);

} // namespace

CMenuObjectHotArea::CMenuObjectHotArea() {
  SetTypeId(ObjectTypeHotArea);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectHotArea::Clone() {
  return CloneKind(*this);
}

void CMenuObjectHotArea::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, -1);
  state.Attach(this);
}

void CMenuObjectHotArea::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (IsHidden() || !IsAttached()) return;
  RECT rect;
  GetRect(&rect);
  // Normalized before the clip test, so a rectangle stored with its right edge left of its left
  // edge is compared and drawn with ordered sides.
  rect = NormalizedRect(rect);
  if (!MeetsClip(rect, clip)) return;
  const int mode = GetRunMode();
  if (mode != RunModeDesign && mode != RunModeDesignAlternate) return;
  LxDrawHatchedFrame(DrawTargetOf(dc, target), rect, kHatchColor, kFrameColor);
}
