/*
 * Keeps an object's rectangle and derives its paint area, hit tests, tooltip area and region from
 * it. Reads go through the live set, while writes change the normal state's Position record and
 * are then applied to the live set, so PlaceRect has to bridge the two. The move and grow methods
 * end in SetRect, which runs PlaceRect and then updates the parent; during a drag they reach only
 * the track rectangle. The mouse handlers share TakeMouse for the hit and FireAndSurvive for the
 * events, because an event may end the object's life.
 */
#include "objects/menu_object_rect.h"

#include "graphics/dib.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_interaction.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "model/prt_text.h"
#include "model/state_ids.h"
#include "model/inner_variable_id.h"
#include "objects/menu_player_base.h"
#include "objects/object_event_type.h"
#include "objects/variable_base.h"

#include <algorithm>

namespace {

// Keys of the rectangle record.
constexpr int kKeyTypeId = 3;
constexpr int kKeyVisual = 100;

// Slots of placement_. Its initial {0, 0, 1, 1} means offset 0 and ratio 1, so an object whose
// place was never stored fills the whole reference rectangle.
enum PlacementIndex { kLeftOffset, kTopOffset, kWidthRatio, kHeightRatio };

// The one-pixel rectangle at the top-left corner of a rectangle without a Position record.
constexpr RECT kNoPositionRect{0, 0, 1, 1};

bool IsDesignRunMode(int mode) {
  return mode == RunModeDesign || mode == RunModeDesignAlternate;
}

// The owner that is group-like, or null.
CMenuObject* GroupParentOf(CMenuObject& object) {
  CMenuObject* owner = object.GetParentObject(true, false);
  return owner && owner->IsGroupLike() ? owner : nullptr;
}

// The fraction of a coordinate within a reference extent, and the size ratio; both 1 for an
// empty extent.
void Fractions(LONG start, LONG extent, LONG refStart, LONG refExtent, double* offset,
               double* ratio) {
  // A zero extent would divide by zero below; the fixed pair keeps the stored fractions finite.
  if (refExtent == 0) {
    *offset = 1.0;
    *ratio = 1.0;
    return;
  }
  *offset = static_cast<double>(start - refStart) / refExtent;
  *ratio = static_cast<double>(extent) / refExtent;
}

} // namespace

// Each axis is sorted on its own: {50, 20, 10, 40} becomes {10, 20, 50, 40}, with top and bottom
// untouched.
RECT NormalizedRect(const RECT& rect) {
  return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

RECT InflatedRect(const RECT& rect, int d) {
  return RECT{rect.left - d, rect.top - d, rect.right + d, rect.bottom + d};
}

CMenuObjectRect::CMenuObjectRect() {
  NewGuid();
  AddPropertyToList(&GetHead());
  // The list receives the address of a member, so view_ belongs to the object and not to the list.
  AddPropertyToList(&view_);
  view_.SetParent(this);
}

// --- Live records ----------------------------------------------------------------------------

template <class Record> Record* CMenuObjectRect::LiveRecord(int typeId) {
  // The cast yields null both for a missing record and for one of another class, so users of the
  // getters below test the pointer first.
  return dynamic_cast<Record*>(GetLiveSet().GetProperty(typeId));
}

CPrtPosition* CMenuObjectRect::GetPosition() {
  return LiveRecord<CPrtPosition>(PropertyTypePosition);
}
CPrtLine* CMenuObjectRect::GetLine() {
  return LiveRecord<CPrtLine>(PropertyTypeLine);
}
CPrtFlooding* CMenuObjectRect::GetFlooding() {
  return LiveRecord<CPrtFlooding>(PropertyTypeFlooding);
}
CPrtBackground* CMenuObjectRect::GetBackground() {
  return LiveRecord<CPrtBackground>(PropertyTypeBackground);
}
CPrtText* CMenuObjectRect::GetText() {
  return LiveRecord<CPrtText>(PropertyTypeText);
}
CPrtShadow* CMenuObjectRect::GetShadow() {
  return LiveRecord<CPrtShadow>(PropertyTypeShadow);
}
CPrtTextShadow* CMenuObjectRect::GetTextShadow() {
  return LiveRecord<CPrtTextShadow>(PropertyTypeTextShadow);
}
CPrtRoundness* CMenuObjectRect::GetRoundness() {
  return LiveRecord<CPrtRoundness>(PropertyTypeRoundness);
}
CPrtMargins* CMenuObjectRect::GetMargins() {
  return LiveRecord<CPrtMargins>(PropertyTypeMargins);
}
CPrtShape* CMenuObjectRect::GetShape() {
  return LiveRecord<CPrtShape>(PropertyTypeShape);
}
CPrtEffects* CMenuObjectRect::GetEffects() {
  return LiveRecord<CPrtEffects>(PropertyTypeEffects);
}
CPrtTransform* CMenuObjectRect::GetTransform() {
  return LiveRecord<CPrtTransform>(PropertyTypeTransform);
}
CPrtFont* CMenuObjectRect::GetFont() {
  return LiveRecord<CPrtFont>(PropertyTypeFont);
}
CPrtOutLine* CMenuObjectRect::GetOutLine() {
  return LiveRecord<CPrtOutLine>(PropertyTypeOutLine);
}
CPrtTextRTF* CMenuObjectRect::GetTextRTF() {
  return LiveRecord<CPrtTextRTF>(PropertyTypeTextRTF);
}

// Unlike GetPosition, this reaches the stored record of the normal state, so a change made through
// it shows in GetRect only once it has been applied to the live set.
CPrtPosition* CMenuObjectRect::GetNormalPosition() {
  CObjectStateBase* normal = FindState(StateIdNormal);
  return normal ? dynamic_cast<CPrtPosition*>(normal->GetProperty(PropertyTypePosition)) : nullptr;
}

int CMenuObjectRect::GetSetLineWidth() {
  CPrtLine* line = GetLine();
  return line && line->IsSet() ? line->GetPixelWidth() : 0;
}

// --- Geometry --------------------------------------------------------------------------------

void CMenuObjectRect::GetRect(RECT* rect) {
  if (!rect) return;
  CPrtPosition* position = GetPosition();
  if (!position) {
    *rect = kNoPositionRect;
    return;
  }
  *rect = position->GetRect();
  // A flat rectangle is widened to one pixel, so {10, 20, 10, 50} is answered as {10, 20, 11, 50}.
  // Only equal edges are treated; reversed ones are passed on as they are.
  if (rect->right == rect->left) rect->right = rect->left + 1;
  if (rect->bottom == rect->top) rect->bottom = rect->top + 1;
}

void CMenuObjectRect::GetTrackRect(RECT* rect) {
  if (rect) *rect = trackRect_;
}

void CMenuObjectRect::GetPaintRect(RECT* rect) {
  if (!rect) return;
  RECT plain;
  GetRect(&plain);
  // With a set line of width 3, {10, 10, 50, 30} grows by 4 to {6, 6, 54, 34}.
  RECT paint = InflatedRect(plain, 1 + GetSetLineWidth());
  // This shadow is computed from the grown rectangle and therefore includes the line; the
  // caption's shadow below starts from the plain one.
  if (CPrtShadow* shadow = GetShadow(); shadow && shadow->IsSet()) {
    paint = UnionRects(paint, shadow->GetShadowRect(paint));
  }
  if (CPrtTextShadow* shadow = GetTextShadow(); shadow && shadow->IsSet()) {
    paint = UnionRects(paint, shadow->GetShadowRect(plain));
  }
  *rect = paint;
}

void CMenuObjectRect::SetRect(int left, int top, int right, int bottom) {
  PlaceRect(left, top, right, bottom);
  // A drag has changed only the track rectangle, so the parent's bounds still hold.
  // ApplyRelativePlacement calls PlaceRect directly and so skips this step.
  if (!IsDragging()) RecalcParentBounds();
}

void CMenuObjectRect::PlaceRect(int left, int top, int right, int bottom) {
  if (IsDragging()) {
    SetTrackRect(left, top, right, bottom);
    return;
  }
  // The old area has to be marked before the record changes; the call at the end marks the new
  // one.
  Invalidate();
  RECT placed = NormalizedRect(RECT{left, top, right, bottom});
  CPrtPosition* position = GetNormalPosition();
  if (!position) return;
  // A later GetRect answers the placed rectangle exactly.
  RECT current;
  GetRect(&current);
  const RECT stored = position->GetRect();
  // The gap between the stored and the live rectangle is carried over edge by edge: with stored
  // left 100 and live left 110, a request for left 200 stores 190.
  placed.left += stored.left - current.left;
  placed.top += stored.top - current.top;
  placed.right += stored.right - current.right;
  placed.bottom += stored.bottom - current.bottom;
  // Auto-size runs before the record is written, so the fitted size is what gets stored.
  AutoSize(&placed);
  position->SetRect(placed);
  // GetRect reads the live set, so the record must be applied before the second Invalidate can
  // cover the new area.
  ApplyProperty(PropertyTypePosition);
  Invalidate();
}

// Only the top-left corner is snapped and both corners move by the same step, which keeps the
// size: if (13, 7) snaps to (10, 10), {13, 7, 53, 27} becomes {10, 10, 50, 30}. The record is
// written directly, without auto-size, applying or redrawing.
void CMenuObjectRect::SetPlacement(const RECT& rect) {
  POINT corner{rect.left, rect.top};
  SnapPoint(&corner);
  const LONG dx = corner.x - rect.left;
  const LONG dy = corner.y - rect.top;
  if (CPrtPosition* position = GetNormalPosition()) {
    position->SetRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
  }
}

void CMenuObjectRect::Relayout() {
  // The flag stops a nested Relayout while SetRect applies the record, and it must be cleared
  // again on the way out.
  if (IsApplying()) return;
  SetApplying(1);
  RECT rect;
  GetRect(&rect);
  // Passing the live rectangle back makes the correction in PlaceRect cancel out, so for a
  // normalised rectangle only auto-size can alter what is stored.
  SetRect(rect.left, rect.top, rect.right, rect.bottom);
  SetApplying(0);
}

void CMenuObjectRect::SetPositionFlags(int flags) {
  if (CPrtPosition* position = GetNormalPosition()) position->SetPositionFlags(flags);
  Relayout();
}

void CMenuObjectRect::RecalcParentBounds() {
  if (CMenuObject* parent = GetParentObject(true, false)) parent->RecalcBounds();
}

// During a drag GetRect still answers the placed rectangle, so steps do not add up: two calls with
// dx 5 leave the track rectangle 5 to the right, not 10.
void CMenuObjectRect::MoveBy(int dx, int dy) {
  RECT rect;
  GetRect(&rect);
  SetRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

// The top-left corner stays fixed unless a negative step crosses it: edges 10 and 20 with dx -15
// give 10 and 5, which PlaceRect sorts to 5 and 10.
void CMenuObjectRect::GrowBy(int dx, int dy) {
  RECT rect;
  GetRect(&rect);
  SetRect(rect.left, rect.top, rect.right + dx, rect.bottom + dy);
}

void CMenuObjectRect::MoveTo(int x, int y) {
  RECT rect;
  GetRect(&rect);
  // The absolute moves go through the virtual MoveBy, so a kind that overrides it handles them as
  // well.
  MoveBy(x - rect.left, y - rect.top);
}

void CMenuObjectRect::MoveToX(int x) {
  RECT rect;
  GetRect(&rect);
  MoveBy(x - rect.left, 0);
}

void CMenuObjectRect::MoveToY(int y) {
  RECT rect;
  GetRect(&rect);
  MoveBy(0, y - rect.top);
}

// Call this before the reference changes. A rectangle from 150 to 200 in a reference from 100 to
// 300 stores offset 0.25 and ratio 0.25.
void CMenuObjectRect::StoreRelativePlacement(const RECT& reference) {
  RECT rect;
  GetRect(&rect);
  Fractions(rect.left, rect.Width(), reference.left, reference.Width(), &placement_[kLeftOffset],
            &placement_[kWidthRatio]);
  Fractions(rect.top, rect.Height(), reference.top, reference.Height(), &placement_[kTopOffset],
            &placement_[kHeightRatio]);
}

// The old reference is not needed, since the stored fractions already express it. With offset and
// ratio 0.25, a new reference from 100 to 500 gives 200 to 300. Repeated resizes start from the
// same fractions, so rounding does not build up.
void CMenuObjectRect::ApplyRelativePlacement(const RECT&, const RECT& reference) {
  const double width = reference.Width();
  const double height = reference.Height();
  const double left = reference.left + width * placement_[kLeftOffset];
  const double top = reference.top + height * placement_[kTopOffset];
  PlaceRect(LxRound(left), LxRound(top), LxRound(left + width * placement_[kWidthRatio]),
            LxRound(top + height * placement_[kHeightRatio]));
}

// --- Auto-size -------------------------------------------------------------------------------

int CMenuObjectRect::GetContentAlignment() {
  // The Text record decides by merely being there, even when it is not set and AutoSize has
  // measured the background picture instead.
  if (CPrtText* text = GetText()) return text->alignment;
  if (CPrtBackground* background = GetBackground(); background && background->IsSet()) {
    return background->alignment;
  }
  return 0;
}

int CMenuObjectRect::HasCaption() const {
  // Text and Font count by their presence, while a background must be set. This is only a
  // precondition; AutoSize still looks for actual content.
  if (Self().GetText() && Self().GetFont()) return 1;
  CPrtBackground* background = Self().GetBackground();
  return background && background->IsSet() ? 1 : 0;
}

int CMenuObjectRect::AutoSizesWidth() const {
  CPrtPosition* position = Self().GetNormalPosition();
  // Bit 1 of the position flags stands for the width and bit 2, tested below, for the height; each
  // axis can be automatic alone.
  return position && (position->GetPositionFlags() & 1) && Self().IsAttached() && HasCaption() ? 1 : 0;
}

int CMenuObjectRect::AutoSizesHeight() const {
  CPrtPosition* position = Self().GetNormalPosition();
  return position && (position->GetPositionFlags() & 2) && Self().IsAttached() && HasCaption() ? 1 : 0;
}

int CMenuObjectRect::AutoSize(RECT* rect) {
  if (!rect) return 0;
  const int width = AutoSizesWidth();
  const int height = AutoSizesHeight();
  if (!width && !height) return 0;
  RECT content;
  CPrtText* text = GetText();
  CPrtBackground* background = GetBackground();
  // A set, non-empty caption wins over the picture. With neither, the rectangle is left untouched
  // and the answer is 0.
  if (text && text->IsSet() && !text->GetCaption().IsEmpty()) {
    // The caption is laid out in the width of the rectangle it is given, so measuring starts from
    // a copy of the current one.
    content = *rect;
    MeasureCaption(text, GetFont(), &content, nullptr);
    if (CPrtMargins* margins = GetMargins(); margins && margins->IsSet()) {
      // Only the size matters before alignment, so both margins of an axis go to the far edge: a
      // caption of 80 by 20 with margins of 5 becomes 90 by 30.
      content.right += margins->left + margins->right;
      content.bottom += margins->top + margins->bottom;
    }
  } else if (background && background->IsSet() && background->GetBitmap()) {
    const SIZE size = LxGetBitmapSize(background->GetBitmap());
    content = RECT{rect->left, rect->top, rect->left + size.cx, rect->top + size.cy};
  } else {
    return 0;
  }
  return FitToContent(rect, content);
}

int CMenuObjectRect::FitToContent(RECT* rect, const RECT& content) {
  // If {0, 0, 100, 50} yields an aligned {20, 15, 80, 35}, auto width alone gives {20, 0, 80, 50}.
  // The answer is 1 even when no edge moved.
  const RECT aligned = AlignRectInRect(GetContentAlignment(), *rect, content);
  if (AutoSizesWidth()) {
    rect->left = aligned.left;
    rect->right = aligned.right;
  }
  if (AutoSizesHeight()) {
    rect->top = aligned.top;
    rect->bottom = aligned.bottom;
  }
  return 1;
}

int CMenuObjectRect::WrapsWords() const {
  CPrtText* text = Self().GetText();
  return text && text->wordWrap ? 1 : 0;
}

// --- Visibility ------------------------------------------------------------------------------

int CMenuObjectRect::IsHidden() const {
  // In the design modes nothing counts as hidden. Otherwise the question climbs through group-like
  // owners and stops at the first owner that is not one.
  if (IsDesignRunMode(GetRunMode())) return 0;
  if (TestStyleFlags(StyleHidden)) return 1;
  CMenuObject* group = GroupParentOf(Self());
  return group && group->IsHidden() ? 1 : 0;
}

int CMenuObjectRect::IsDisabled(int evenInDesignViews) const {
  if (IsDesignRunMode(GetRunMode()) && !evenInDesignViews) return 0;
  if (TestStyleFlags(StyleDisabled)) return 1;
  CMenuObject* group = GroupParentOf(Self());
  // The group is asked with 0, so evenInDesignViews reaches only the object's own flag and a group
  // in a design mode adds nothing.
  return group && group->IsDisabled(0) ? 1 : 0;
}

int CMenuObjectRect::IsDesignFlagSet() const {
  if (!IsDesignRunMode(GetRunMode())) return 0;
  if (TestStyleFlags(StyleDesignView)) return 1;
  CMenuObject* group = GroupParentOf(Self());
  return group && group->IsDesignFlagSet() ? 1 : 0;
}

int CMenuObjectRect::IsInactive() const {
  if (IsHidden()) return 1;
  // Disabling makes an object inactive only in the running mode, whereas hiding does so in every
  // mode outside design.
  return GetRunMode() == RunModeRunning && IsDisabled(0) ? 1 : 0;
}

// --- Hit tests and the mouse -----------------------------------------------------------------

int CMenuObjectRect::HitTest(POINT* point, int) {
  if (!point || IsInactive()) return 0;
  RECT rect;
  GetRect(&rect);
  // The line width is added on each side, so {10, 10, 50, 30} with a set line of 2 is tested as
  // {8, 8, 52, 32}.
  return PtInRect(InflatedRect(rect, GetSetLineWidth()), *point) ? 1 : 0;
}

int CMenuObjectRect::CollectObjectsAt(POINT* point, int argument, int mask,
                                      CMenuObjectList& list) {
  // The answer is the length of the whole list, including objects added earlier, so it does not
  // tell whether this one was hit.
  if (HitTest(point, argument) & mask) list.PushBack(this);
  return list.GetCount();
}

bool CMenuObjectRect::FireAndSurvive(int type) {
  // The handler may destroy this object, so the watch is kept on the stack and read without
  // touching a member. After a false answer the caller must return at once.
  const std::weak_ptr<const void> alive = WatchLifetime();
  FireEvent(type, nullptr);
  return !alive.expired();
}

int CMenuObjectRect::LeaveAndRelease() {
  // Leave comes first here, while OnMouseMove fires the release before the leave. The pressed
  // variable is read only after the leave event, so it reflects what that event changed.
  if (IsVariableTrue(GetInnerVariable(InnerVariableMouseOver)) &&
      !FireAndSurvive(ObjectEventMouseLeave)) {
    return 0;
  }
  if (IsVariableTrue(GetInnerVariable(InnerVariableMouseLBtnDown))) {
    FireAndSurvive(ObjectEventButtonUp);
  }
  return 0;
}

int CMenuObjectRect::TakeMouse(POINT* point, bool button) {
  // The missing variables are checked before the hit test, so an object without them never hides
  // the point from others.
  if (!point || !GetInnerVariable(InnerVariableMouseOver)) return -1;
  if (button && !GetInnerVariable(InnerVariableMouseLBtnDown)) return -1;
  if (!(HitTest(point, 0) & 1)) return 0;
  // The caller's point is overwritten, so objects asked afterwards with the same point miss it.
  if (!PassesMouseThrough()) *point = kMouseHiddenPoint;
  return 1;
}

int CMenuObjectRect::OnLButtonDown(POINT* point) {
  const int hit = TakeMouse(point, true);
  if (hit == 0) return LeaveAndRelease();
  if (hit < 0) return 0;
  // A press can arrive without a move before it; the enter event is then fired first, so a press
  // event follows an enter.
  if (!IsVariableTrue(GetInnerVariable(InnerVariableMouseOver)) &&
      !FireAndSurvive(ObjectEventMouseEnter)) {
    return 0;
  }
  if (!IsVariableTrue(GetInnerVariable(InnerVariableMouseLBtnDown))) {
    FireAndSurvive(ObjectEventButtonDown);
  }
  return 0;
}

int CMenuObjectRect::OnLButtonUp(POINT* point) {
  const int hit = TakeMouse(point, true);
  if (hit == 0) return LeaveAndRelease();
  // A release counts only if the press was registered here, so a button pressed elsewhere and let
  // go over this object gives no click.
  if (hit < 0 || !IsVariableTrue(GetInnerVariable(InnerVariableMouseLBtnDown))) return 0;
  if (!FireAndSurvive(ObjectEventButtonUp)) return 0;
  // The click comes after the release event and needs both the surviving object and a mouse-over
  // variable that is still true.
  if (IsVariableTrue(GetInnerVariable(InnerVariableMouseOver))) FireAndSurvive(ObjectEventClick);
  return 0;
}

int CMenuObjectRect::OnMouseMove(POINT* point) {
  const int hit = TakeMouse(point, false);
  if (hit < 0) return 0;
  if (hit > 0) {
    // Moves within the object fire nothing more once the variable is true.
    if (!IsVariableTrue(GetInnerVariable(InnerVariableMouseOver))) {
      FireAndSurvive(ObjectEventMouseEnter);
    }
    return 0;
  }
  if (IsVariableTrue(GetInnerVariable(InnerVariableMouseLBtnDown)) &&
      !FireAndSurvive(ObjectEventButtonUp)) {
    return 0;
  }
  if (IsVariableTrue(GetInnerVariable(InnerVariableMouseOver))) {
    FireAndSurvive(ObjectEventMouseLeave);
  }
  return 0;
}

int CMenuObjectRect::GetCursorKind(POINT* point) {
  if (!(HitTest(point, 0) & 1)) return 0;
  CObjectStateBase* over = FindState(StateIdMouseOver);
  auto* cursor = over ? dynamic_cast<CPrtOverMouse*>(over->GetProperty(PropertyTypeOverMouse))
                      : nullptr;
  if (cursor && cursor->IsSet()) return cursor->cursorKind;
  // 0 also stands for a miss, so -1 marks an object that was hit, has no set cursor and keeps the
  // mouse to itself.
  return PassesMouseThrough() ? 0 : -1;
}

// --- Host ------------------------------------------------------------------------------------

void CMenuObjectRect::Invalidate() {
  if (CMenuPlayerBase* host = GetHost()) host->AddDirtyRect(this);
}

void CMenuObjectRect::Redraw() {
  Invalidate();
  NotifyUpdateUI(UpdateUIRedraw, this, 0);
}

void CMenuObjectRect::RegisterTooltip() {
  CMenuPlayerBase* host = GetHost();
  CObjectStateBase* over = FindState(StateIdMouseOver);
  if (IsHidden() || !over || !host) return;
  auto* tooltip = dynamic_cast<CPrtTooltip*>(over->GetProperty(PropertyTypeTooltip));
  if (!tooltip || !tooltip->IsSet() || tooltip->GetText().empty()) return;
  ObjectToolInfo tool;
  tool.window = host->GetHwnd();
  // The tool gets a copy of the rectangle, so moving the object later does not change this entry.
  GetRect(&tool.rect);
  tool.text = tooltip->GetText();
  host->AddTool(tool);
}

// --- Regions ---------------------------------------------------------------------------------

OwnedRegion CMenuObjectRect::GetRegion() {
  if (IsHidden()) return nullptr;
  RECT rect;
  GetRect(&rect);
  // The region is built in device pixels, so the mapping must come before its creation.
  MapRectToDevice(&rect);
  return OwnedRegion(platform::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
}

int CMenuObjectRect::CombineRegion(HRGN target) {
  if (IsHidden()) return platform::RGN_ERROR;
  const OwnedRegion own = GetRegion();
  // The target is both source and destination, so calls for several objects accumulate in it. The
  // object's own region is freed on return; the target remains the caller's.
  return platform::CombineRgn(target, target, own.get(), platform::RGN_OR);
}

// --- Events and actions offered --------------------------------------------------------------

int CMenuObjectRect::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListAllowedEventTypes(out, actionType,
                               {ObjectEventClick, ObjectEventMouseEnter, ObjectEventMouseLeave,
                                ObjectEventButtonDown, ObjectEventButtonUp});
}

int CMenuObjectRect::ListAllowedEventTypes(CVectorEx<int>& out, int actionType,
                                           std::initializer_list<int> types) {
  out.Clear();
  for (int type : types) {
    if (IsActionAllowed(type, actionType)) out.Add(type);
  }
  return out.GetCount();
}

int CMenuObjectRect::ListActionTypes(CVectorEx<int>& out, int eventType) {
  static constexpr int kMouseActions[] = {1007, 1009, 1012};
  static constexpr int kTimerActions[] = {1000, 1007, 1009, 1010, 1001, 1012,
                                          1011, 1015, 1014, 1016, 1017};
  static constexpr int kOtherActions[] = {1000, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                                          1010, 1001, 1012, 1011, 1015, 1014, 1016, 1017, 1013};
  out.Clear();
  auto add = [&out](const auto& list) {
    for (int type : list) out.Add(type);
  };
  // A click has no case of its own and takes the longest list. The lists nest: the mouse actions
  // are all among the timer actions, and those among the others. The answer keeps the array order,
  // which is not numeric.
  switch (eventType) {
  case ObjectEventMouseEnter:
  case ObjectEventMouseLeave:
  case ObjectEventButtonDown:
  case ObjectEventButtonUp:
    add(kMouseActions);
    break;
  case ObjectEventTimer:
    add(kTimerActions);
    break;
  default:
    add(kOtherActions);
    break;
  }
  return out.GetCount();
}

// --- Rectangle record ------------------------------------------------------------------------

int CMenuObjectRect::Serialize(int flags, unfs::Settings& record, int save) {
  if (save) {
    record.SelectKey(kKeyTypeId).WriteInt32(GetTypeId());
    unfs::Settings visual;
    // The visual record has to be filled before it is nested into the outer one; only its result
    // is returned.
    const int result = CMenuObjectVisual::Serialize(flags, visual, 1);
    record.SelectKey(kKeyVisual).WriteNested(visual);
    return result;
  }
  // The variable starts with the current type, so a read that leaves it alone keeps that type.
  std::int32_t typeId = GetTypeId();
  record.SelectKey(kKeyTypeId).ReadInt32(typeId);
  SetTypeId(typeId);
  unfs::Settings visual;
  record.SelectKey(kKeyVisual).ReadNested(visual);
  return CMenuObjectVisual::Serialize(flags, visual, 0);
}
