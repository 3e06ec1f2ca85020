/*
 * Turns clicks into checked and unchecked events and draws the mark beside a cached caption. A
 * click, whether from a child notification or fired directly, goes through FireEvent, which has
 * the page tell the other boxes before this one reports itself checked. The event logic reads the
 * CheckState variable, while drawing reads the mark record. Measuring and drawing share the same
 * mark size and gap, so the caption area and the automatic size must change together.
 */
#include "objects/menu_object_radio_ctrl.h"

#include "expression/lexeme.h"
#include "graphics/mem_dc.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/state_ids.h"
#include "objects/button_parts.h"
#include "model/inner_variable_id.h"
#include "objects/menu_variable.h"
#include "objects/object_event_type.h"
#include "objects/rect_drawing.h"
#include "platform/gdi/dc.h"
#include "platform/ui/themed_parts.h"

#include <cmath>
#include <cstdlib>

namespace {

// The font height of the caption when its font record is not set.
constexpr double kDefaultFontHeight = 10.0;

// The object of the page the object lies on (directly or inside groups), or null.
CMenuObject* FindPageObject(CMenuObject& object) {
  for (CMenuLink* link = object.GetParent(); link; link = link->GetParent()) {
    if (link->AsMenuPage()) return link->AsMenuObject();
  }
  return nullptr;
}

int Truncate(double value) {
  return static_cast<int>(std::trunc(value));
}

} // namespace

bool IsCheckStateSet(CMenuVariable& checkState) {
  CConstValue value;
  checkState.GetValue(value);
  return value.GetInt64() != 0;
}

CMenuObjectRadioCtrl::CMenuObjectRadioCtrl() : CMenuObjectRadioCtrl(0) {}

CMenuObjectRadioCtrl::CMenuObjectRadioCtrl(int deferSetUp) {
  SetTypeId(ObjectTypeRadioCtrl);
  // While this constructor runs, virtual calls reach only the radio box's own versions, so a
  // derived kind has to build its states in its own constructor to get its own mark record.
  if (deferSetUp) return;
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

int CMenuObjectRadioCtrl::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListAllowedEventTypes(
      out, actionType,
      {ObjectEventChecked, ObjectEventUnchecked, ObjectEventMouseEnter, ObjectEventMouseLeave});
}

std::unique_ptr<CMenuObject> CMenuObjectRadioCtrl::Clone() {
  auto copy = std::make_unique<CMenuObjectRadioCtrl>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

LPARAM CMenuObjectRadioCtrl::OnChildNotify(WPARAM code, LPARAM argument) {
  if ((code & 0xFFFF) != 0) return 0;
  FireEvent(ObjectEventClick, nullptr);
  return 1;
}

void CMenuObjectRadioCtrl::FireEvent(int type, void* parameter) {
  if (type != ObjectEventClick) {
    CMenuObjectVisual::FireEvent(type, parameter);
    return;
  }
  // Without the variable the click is dropped before the other boxes are told, so none of them is
  // unchecked in vain.
  if (!GetInnerVariable(InnerVariableCheckState)) return;
  // The unchecked events run handlers that may destroy this box, so its life is checked before any
  // member is used again.
  const std::weak_ptr<const void> alive = WatchLifetime();
  // The other radio boxes of the group let go first.
  if (CMenuObject* page = FindPageObject(*this)) page->OnRadioChecked(this, GetRadioGroup());
  if (alive.expired()) return;
  // Fetched again after those handlers rather than kept from the test above, since they may have
  // changed the variables.
  CMenuVariable* checkState = GetInnerVariable(InnerVariableCheckState);
  if (checkState && !IsCheckStateSet(*checkState)) {
    CMenuObjectVisual::FireEvent(ObjectEventChecked, nullptr);
  }
}

void CMenuObjectRadioCtrl::OnRadioChecked(CMenuObject* sender, int group) {
  if (!IsRadio() || sender == this || group != GetRadioGroup()) return;
  CMenuVariable* checkState = GetInnerVariable(InnerVariableCheckState);
  // This event is not a click, so FireEvent hands it straight to the visual layer and the page is
  // not notified again.
  if (checkState && IsCheckStateSet(*checkState)) FireEvent(ObjectEventUnchecked, nullptr);
}

void CMenuObjectRadioCtrl::DeclareStateProperties(CObjectStateBase& state) {
  DeclareCommonStateRecords(state, GetTypeId());
  const int kind = state.GetKind();
  if (kind == StateKindLive || kind == StateKindNormal) {
    AddStateRecords(state, {IsRadio() ? PropertyTypeRadioCtrl : PropertyTypeCheckCtrl});
  }
  AddStateRecords(state, {PropertyTypeText, PropertyTypeFont, PropertyTypeTextShadow});
  state.Attach(this);
}

int CMenuObjectRadioCtrl::GetContentAlignment() {
  CPrtText* text = GetText();
  return text ? text->alignment : 0;
}

CPrtRadioCtrl* CMenuObjectRadioCtrl::GetMarkRecord() {
  // Null when the record is missing or of another type; the accessors below then answer 0 or
  // false.
  return dynamic_cast<CPrtRadioCtrl*>(GetLiveSet().GetProperty(PropertyTypeRadioCtrl));
}

int CMenuObjectRadioCtrl::IsChecked() {
  CPrtRadioCtrl* mark = GetMarkRecord();
  return mark ? mark->checkState : 0;
}

int CMenuObjectRadioCtrl::GetRadioGroup() {
  CPrtRadioCtrl* mark = GetMarkRecord();
  return mark ? mark->group : 0;
}

bool CMenuObjectRadioCtrl::IsMarkOnRight() {
  CPrtRadioCtrl* mark = GetMarkRecord();
  return mark && mark->markOnRight != 0;
}

double CMenuObjectRadioCtrl::GetFontHeight() {
  CPrtFont* font = GetFont();
  // A font height may be negative, as GDI uses for character height, so only its size counts.
  return font && font->IsSet() ? std::fabs(static_cast<double>(font->height)) : kDefaultFontHeight;
}

int CMenuObjectRadioCtrl::GetMarkGap() {
  return Truncate(0.24 * GetFontHeight());
}

RECT CMenuObjectRadioCtrl::GetCaptionRect(int left, int top, int right, int bottom) {
  // With the default height of 10 the gap is 2 and the mark takes 15 pixels: in a rectangle from 0
  // to 100 the caption runs from 15 to 100, or from 0 to 85 with the mark on the right.
  const int beside = kMarkSize + GetMarkGap();
  if (IsMarkOnRight()) return RECT{left, top, right - beside, bottom};
  return RECT{left + beside, top, right, bottom};
}

RECT CMenuObjectRadioCtrl::GetMarkRect(int left, int top, int right, int bottom) {
  const bool onRight = IsMarkOnRight();
  const double h = GetFontHeight();
  CPrtText* text = GetText();
  RECT mark{left, top, left + kMarkSize, top + kMarkSize};
  switch (text ? text->alignment : 0) {
  case 1:
  case 4:
  case 6: // on the first line
    // Puts the mark's centre, 6.5 below its top, about 0.6 of the font height below the upper
    // edge. A height of 20 gives -5.5, truncated to -5, so the mark starts 5 below the edge; a
    // height of 5 gives 3, and it starts 3 above it.
    mark.top = top - Truncate(6.5 - 0.6 * h);
    break;
  case 3:
  case 5:
  case 8: // on the last line
    // The same distance measured up from the lower edge: a height of 20 gives 18, so the mark ends
    // 5 above the bottom.
    mark.top = bottom - Truncate(6.5 + 0.6 * h);
    break;
  default: // in the middle of its side
    return AlignRectInRect(onRight ? 7 : 2, RECT{left, top, right, bottom}, mark);
  }
  mark.bottom = mark.top + kMarkSize;
  if (onRight) {
    mark.left = right - kMarkSize;
    mark.right = right;
  }
  return mark;
}

int CMenuObjectRadioCtrl::GetMarkThemeState() {
  const bool checked = IsChecked() != 0;
  // Tested first so that a disabled box keeps its disabled look under the mouse. Checked values
  // lie 4 above the unchecked ones, and the radio and check box theme parts number them alike, so
  // DrawMark uses one number for both.
  if (IsDisabled(1)) return checked ? 8 : 4;
  const GUID state = GetCurrentStateId();
  if (state == StateIdPressed) return checked ? 7 : 3;
  if (state == StateIdMouseOver) return checked ? 6 : 2;
  return checked ? 5 : 1;
}

void CMenuObjectRadioCtrl::DrawMark(HDC dc, const RECT& rect) {
  using namespace platform;
  UINT flags = IsRadio() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (IsDisabled(1)) flags |= DFCS_INACTIVE;
  if (IsChecked()) flags |= DFCS_CHECKED;
  DrawButtonPart(dc, rect, IsRadio() ? BP_RADIOBUTTON : BP_CHECKBOX, GetMarkThemeState(), flags);
}

int CMenuObjectRadioCtrl::AutoSize(RECT* rect) {
  if (!rect || (!AutoSizesWidth() && !AutoSizesHeight())) return 0;
  RECT measured;
  if (!MeasureCaptionAtOrigin(*this, &measured)) return 0;
  // The caption is measured from the origin, so moving the right edge widens it by exactly the
  // space that GetCaptionRect takes away.
  measured.right += kMarkSize + GetMarkGap();
  return FitToContent(rect, measured);
}

void CMenuObjectRadioCtrl::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  if (!drawFlag) return;
  RECT rect;
  GetRect(&rect);
  // The mark and caption places are worked out from the edges, which needs left and top to be the
  // smaller ones.
  rect = NormalizedRect(rect);
  if (!IsDrawnIn(rect, clip)) return;
  CMemDC memory(platform::CreateCompatibleDC(dc));
  CPrtRadioCtrl* mark = GetMarkRecord();
  const RECT textRect = GetCaptionRect(rect.left, rect.top, rect.right, rect.bottom);
  // The mark record takes part in the cache test because its side setting moves the caption area.
  // Its copy is renewed only when Update answers true; otherwise the next draw still compares with
  // the old one.
  if (caption_.Update(*this, memory, rect, textRect, IsRecordChanged(cachedMark_, mark))) {
    CopyRecord(cachedMark_, mark);
  }
  caption_.DrawShadow(*this, dc);
  CPrtFont* font = GetFont();
  caption_.DrawText(*this, dc, font ? font->color : 0);
  DrawMark(dc, GetMarkRect(rect.left, rect.top, rect.right, rect.bottom));
}
