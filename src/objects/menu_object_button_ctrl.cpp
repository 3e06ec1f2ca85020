/*
 * Draws a push button as a system frame with the caption's shadow and text on top, and can size
 * the button around its caption. AutoSize adds the frame inset and the margins to the measured
 * caption, while GetTextRect takes the same amounts off the rectangle, so a change to one needs
 * the matching change in the other. The current state reaches the picture through
 * GetFrameStateCode. Draw brings the caption cache up to date before it paints, using a private
 * copy of the margins record to notice that they have changed.
 */
#include "objects/menu_object_button_ctrl.h"

#include "graphics/mem_dc.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/state_ids.h"
#include "objects/button_parts.h"
#include "objects/object_event_type.h"
#include "objects/rect_drawing.h"
#include "platform/gdi/dc.h"
#include "platform/ui/themed_parts.h"

namespace {

// The frame's border, inside which the caption lies.
constexpr int kFrameInset = 3;

} // namespace

CMenuObjectButtonCtrl::CMenuObjectButtonCtrl() {
  SetTypeId(ObjectTypeButtonCtrl);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

int CMenuObjectButtonCtrl::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListAllowedEventTypes(out, actionType,
                               {ObjectEventClick, ObjectEventMouseEnter, ObjectEventMouseLeave});
}

std::unique_ptr<CMenuObject> CMenuObjectButtonCtrl::Clone() {
  auto copy = std::make_unique<CMenuObjectButtonCtrl>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

void CMenuObjectButtonCtrl::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, GetTypeId());
  AddStateRecords(
      state, {PropertyTypeText, PropertyTypeFont, PropertyTypeTextShadow, PropertyTypeMargins});
  state.Attach(this);
}

int CMenuObjectButtonCtrl::GetContentAlignment() {
  CPrtText* text = GetText();
  return text ? text->alignment : 0;
}

int CMenuObjectButtonCtrl::AutoSize(RECT* rect) {
  if (!rect || (!AutoSizesWidth() && !AutoSizesHeight())) return 0;
  RECT measured;
  if (!MeasureCaptionAtOrigin(*this, &measured)) return 0;
  // A caption measured as 0,0 to 40,12 becomes -3,-3 to 43,15 here. With margins of 2 on each side
  // it ends as -5,-5 to 45,17, so the content handed on is 50 by 22.
  measured = InflatedRect(measured, kFrameInset);
  if (CPrtMargins* margins = GetMargins(); margins && margins->IsSet()) {
    measured.left -= margins->left;
    measured.top -= margins->top;
    measured.right += margins->right;
    measured.bottom += margins->bottom;
  }
  return FitToContent(rect, measured);
}

RECT CMenuObjectButtonCtrl::GetTextRect() {
  RECT rect;
  GetRect(&rect);
  // Normalising comes first because a negative inflation shrinks only a rectangle whose edges are
  // in order. A button from 0,0 to 100,30 leaves 3,3 to 97,27 for the caption before the margins
  // are taken off.
  RECT text = InflatedRect(NormalizedRect(rect), -kFrameInset);
  if (CPrtMargins* margins = GetMargins(); margins && margins->IsSet()) {
    text.left += margins->left;
    text.top += margins->top;
    text.right -= margins->right;
    text.bottom -= margins->bottom;
  }
  return text;
}

int CMenuObjectButtonCtrl::GetFrameStateCode(int themed) {
  using namespace platform;
  // Tested before the state id, so a disabled button keeps the disabled look even while its
  // current state is pressed or mouse-over.
  if (IsDisabled(1))
    return themed ? PBS_DISABLED : static_cast<int>(DFCS_BUTTONPUSH | DFCS_INACTIVE);
  const GUID state = GetCurrentStateId();
  if (state == StateIdPressed) {
    return themed ? PBS_PRESSED : static_cast<int>(DFCS_BUTTONPUSH | DFCS_PUSHED);
  }
  if (state == StateIdMouseOver) return themed ? PBS_HOT : static_cast<int>(DFCS_BUTTONPUSH);
  return themed ? PBS_NORMAL : static_cast<int>(DFCS_BUTTONPUSH);
}

void CMenuObjectButtonCtrl::DrawButtonFrame(HDC dc, const RECT& rect) {
  DrawButtonPart(dc, rect, platform::BP_PUSHBUTTON, GetFrameStateCode(1),
                 static_cast<UINT>(GetFrameStateCode(0)));
}

void CMenuObjectButtonCtrl::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (!drawFlag) return;
  RECT rect;
  GetRect(&rect);
  rect = NormalizedRect(rect);
  // The button is drawn whether or not it is attached.
  if (IsHidden() || !MeetsClip(rect, clip)) return;
  CMemDC memory(platform::CreateCompatibleDC(dc));
  CPrtMargins* margins = GetMargins();
  // The text rectangle depends on the margins, so a change in them is passed in as a reason to
  // update. The copy is refreshed only when Update returns true; otherwise the difference is still
  // there to be found on the next draw.
  if (caption_.Update(*this, memory, rect, GetTextRect(),
                      IsRecordChanged(cachedMargins_, margins))) {
    CopyRecord(cachedMargins_, margins);
  }
  DrawButtonFrame(dc, rect);
  caption_.DrawShadow(*this, dc);
  CPrtFont* font = GetFont();
  caption_.DrawText(*this, dc, font ? font->color : 0);
}
