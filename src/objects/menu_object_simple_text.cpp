/*
 * Draws a caption inside its margins, using a cached layout and shadow. Declaring a state's
 * records needs the type id, so the constructor sets it before building the states. Draw takes the
 * area from GetTextRect, brings the cache up to date and then paints shadow and caption in that
 * order.
 */
#include "objects/menu_object_simple_text.h"

#include "graphics/mem_dc.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "platform/gdi/dc.h"

CMenuObjectSimpleText::CMenuObjectSimpleText() {
  SetTypeId(ObjectTypeSimpleText);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectSimpleText::Clone() {
  auto copy = std::make_unique<CMenuObjectSimpleText>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

void CMenuObjectSimpleText::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, GetTypeId());
  AddStateRecords(
      state, {PropertyTypeText, PropertyTypeFont, PropertyTypeTextShadow, PropertyTypeMargins});
  state.Attach(this);
}

RECT CMenuObjectSimpleText::GetTextRect() {
  RECT rect;
  GetRect(&rect);
  RECT text = NormalizedRect(rect);
  if (CPrtMargins* margins = GetMargins(); margins && margins->IsSet()) {
    text.left += margins->left;
    text.top += margins->top;
    text.right -= margins->right;
    text.bottom -= margins->bottom;
  }
  // Margins wider than the rectangle cross the edges: 0 to 10 with margins of 8 gives 8 and 2,
  // sorted to 2 and 8.
  return NormalizedRect(text);
}

void CMenuObjectSimpleText::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (!drawFlag) return;
  RECT paint;
  GetPaintRect(&paint);
  if (!IsDrawnIn(paint, clip)) return;
  CMemDC memory(platform::CreateCompatibleDC(dc));
  CPrtMargins* margins = GetMargins();
  if (caption_.Update(*this, memory, paint, GetTextRect(),
                      IsRecordChanged(cachedMargins_, margins))) {
    // The copy is renewed only when Update answers true; until then the margins still count as
    // changed.
    CopyRecord(cachedMargins_, margins);
  }
  caption_.DrawShadow(*this, dc);
  CPrtFont* font = GetFont();
  caption_.DrawText(*this, dc, font && font->IsSet() ? font->color : 0);
}
