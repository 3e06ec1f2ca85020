/*
 * Implements a menu page: its size and scale, activation, hit testing, clipping of hosted windows
 * and its stored record. The page size lives in a property record, and pageRect_ is a copy of it
 * that UpdatePageRect refreshes and that scaling and saving use. Children are walked from the
 * front of the list where the topmost counts first, and from the back for tooltips and object
 * collection. Event handlers may destroy the page, so activation and deactivation watch its
 * lifetime.
 */
#include "player/menu_page.h"

#include "graphics/dib.h"
#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "model/update_ui_events.h"
#include "objects/menu_object_rect.h"
#include "objects/object_event_type.h"
#include "objects/owned_region.h"
#include "objects/sub_storages.h"
#include "player/shown_hidden_events.h"

#include <cstdint>

namespace {

// Keys of the page record.
constexpr int kKeyTop = 1;
constexpr int kKeyBottom = 2;
constexpr int kKeyLeft = 3;
constexpr int kKeyRight = 4;
constexpr int kKeyStorage = 100;
constexpr int kKeySheet = 101;
constexpr int kKeyGrid = 102;

bool InDesignView(int mode) {
  return mode == RunModeDesign || mode == RunModeDesignAlternate;
}

// The scale in percent, truncated toward zero, in the low 16 bits.
std::uint32_t PercentBits(double factor) {
  return static_cast<std::uint32_t>(static_cast<int>(factor * 100)) & 0xFFFFu;
}

} // namespace

// --- Grid ------------------------------------------------------------------------------------

int CGridSettings::SerializeGrid(unfs::Settings& record, int save) {
  // Both branches must use the same key for the same field, since the keys are what ties a stored
  // grid to its members.
  if (save) {
    record.SelectKey(1).WriteInt32(gridFlag);
    record.SelectKey(2).WriteInt32(gridStepX);
    record.SelectKey(3).WriteInt32(gridStepY);
    record.SelectKey(4).WriteColor(gridColor);
    record.SelectKey(5).WriteInt32(gridValue);
    record.SelectKey(6).WriteInt32(gridSnap);
  } else {
    record.SelectKey(1).ReadInt32(gridFlag);
    record.SelectKey(2).ReadInt32(gridStepX);
    record.SelectKey(3).ReadInt32(gridStepY);
    record.SelectKey(4).ReadColor(gridColor);
    record.SelectKey(5).ReadInt32(gridValue);
    record.SelectKey(6).ReadInt32(gridSnap);
  }
  return 1;
}

// --- Construction ----------------------------------------------------------------------------

CMenuPage::CMenuPage() {
  SetTypeId(ObjectTypePage);
  NewGuid();
  for (int code : {SubStorageObjects, SubStorageVariables, SubStorageTimers, SubStorageSounds}) {
    AddSubStorage(CreateSubStorage(code));
  }
  GetPropertyList().Clear(false);
  AddPropertyToList(&GetHead());
  // The page has the normal state alone, which is why GetPageSize asks for StateIdNormal.
  BuildStates({StateKindNormal});
  Bind();
}

CMenuPage::~CMenuPage() {
  cache_.Release();
}

void CMenuPage::DeclareStateProperties(CObjectStateBase& state) {
  AddStateRecords(state, {PropertyTypePageSize, PropertyTypeFlooding, PropertyTypeBackground,
                          PropertyTypeEffects, PropertyTypeShape});
  state.Attach(this);
}

std::unique_ptr<CMenuObject> CMenuPage::Clone() {
  auto copy = std::make_unique<CMenuPage>();
  copy->CopyFrom(*this);
  // The constructor bound the new page before CopyFrom changed its content, so it is bound again
  // afterwards.
  copy->Bind();
  return copy;
}

// --- Size and scale --------------------------------------------------------------------------

CPrtPageSize* CMenuPage::GetPageSize() {
  // Null when the record is absent or of another type; the callers then answer an empty rectangle
  // or alignment 0.
  return dynamic_cast<CPrtPageSize*>(GetStateProperty(PropertyTypePageSize, StateIdNormal));
}

void CMenuPage::GetPageSizeRect(RECT* out) {
  if (!out) return;
  const CPrtPageSize* size = GetPageSize();
  *out = size ? RECT{0, 0, size->width, size->height} : RECT{};
}

int CMenuPage::GetAlignment() {
  const CPrtPageSize* size = GetPageSize();
  return size ? size->alignment : 0;
}

void CMenuPage::UpdatePageRect() {
  // A change to the size record does not reach GetScaledRect or a saved record until this has run.
  GetPageSizeRect(&pageRect_);
}

void CMenuPage::GetScaledRect(RECT* out) {
  if (!out) return;
  // Each edge is scaled and rounded by itself: a page 800 wide at 1.25 ends at 1000.
  const double x = GetScaleX(), y = GetScaleY();
  *out = RECT{LxRound(pageRect_.left * x), LxRound(pageRect_.top * y),
              LxRound(pageRect_.right * x), LxRound(pageRect_.bottom * y)};
}

void CMenuPage::SetSheetScale(double x, double y) {
  // The comparison has to come before StoreScale, which replaces the values it reads. The scale is
  // stored in either case, but listeners hear of real changes alone.
  const bool changed = x != GetScaleX() || y != GetScaleY();
  StoreScale(x, y);
  if (!changed) return;
  if (CUpdateUIEventsList* list = GetUpdateUI()) {
    // The packed scale travels in the place of the object.
    const std::uintptr_t packed = (PercentBits(y) << 16) | PercentBits(x);
    // Listeners to this event must unpack the pointer and never dereference it. Scale x 1.0 and y
    // 1.5 travel as 0x00960064: 150 in the high word, 100 in the low one.
    list->Notify(UpdateUIPageScale, reinterpret_cast<CMenuObject*>(packed), 0);
  }
}

int CMenuPage::NeedsBackdrop() {
  CPrtShape* shape = LiveRecord<CPrtShape>(PropertyTypeShape);
  // A shape bitmap calls for a backdrop even under a solid fill, so it is tested first. Otherwise
  // the answer is 0 just for a fill that is set with an opacity of exactly 100; at 99 it is 1.
  if (shape && shape->IsSet() && shape->GetBitmap()) return 1;
  CPrtFlooding* fill = LiveRecord<CPrtFlooding>(PropertyTypeFlooding);
  return fill && fill->IsSet() && fill->opacity == 100 ? 0 : 1;
}

void CMenuPage::ResetDrawState() {
  // Drawn kinds keep no per-draw flag of their own here: there is nothing to clear.
}

// --- Run mode, activation --------------------------------------------------------------------

void CMenuPage::SetRunMode(int mode, int propagate) {
  // Modes other than RunModeDesign run at scale 1, RunModeDesignAlternate included. Scale and page
  // rectangle are settled before the base class takes over the mode.
  if (mode != RunModeDesign) SetSheetScale(1.0, 1.0);
  UpdatePageRect();
  CGroupedObjRect<CMenuObjectVisual>::SetRunMode(mode, propagate);
}

void CMenuPage::Activate() {
  // A handler of the activation event may destroy the page. The weak pointer tells so without
  // touching a member, and the base activation is then skipped.
  const std::weak_ptr<const void> alive = WatchLifetime();
  if (!InDesignView(GetRunMode())) FireEvent(ObjectEventActivated, nullptr);
  if (!alive.expired()) CGroupedObjRect<CMenuObjectVisual>::Activate();
}

void CMenuPage::Deactivate() {
  const std::weak_ptr<const void> alive = WatchLifetime();
  if (!InDesignView(GetRunMode())) {
    // The children get a mouse move to a point outside before the event fires, so that they can
    // drop their hover state while the page is still active.
    ForEachChild([](CMenuObject& child) {
      POINT outside = kMouseHiddenPoint;
      child.OnMouseMove(&outside);
    });
    // Checked after each step that can run handlers: once the page is gone, neither the event nor
    // the base call may use it.
    if (alive.expired()) return;
    FireEvent(ObjectEventDeactivated, nullptr);
    if (alive.expired()) return;
  }
  CGroupedObjRect<CMenuObjectVisual>::Deactivate();
}

int CMenuPage::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListShownHiddenEvents(*this, out, actionType, ObjectEventActivated, ObjectEventDeactivated);
}

int CMenuPage::ListActionTypes(CVectorEx<int>& out, int eventType) {
  return ListShownHiddenActions(out, eventType == ObjectEventActivated || eventType == ObjectEventDeactivated, {1007, 1009, 1001},
                                {1000, 1007, 1009, 1010, 1001, 1012, 1011, 1015, 1014, 1016, 1017});
}

// --- Mouse, cursor, tooltips -----------------------------------------------------------------

int CMenuPage::HitTest(POINT* point, int argument) {
  // Just the lowest bit of the base answer is passed on: 3 becomes 1, and 2 becomes 0.
  return CGroupedObjRect<CMenuObjectVisual>::HitTest(point, argument) & 1;
}

int CMenuPage::GetCursorKind(POINT* point) {
  for (CMenuObject* child : Children()) {
    // The first child in list order with a nonzero kind decides, so an object further up hides the
    // cursor of those below it.
    if (const int kind = child->GetCursorKind(point)) return kind;
  }
  return 0;
}

void CMenuPage::RegisterTooltip() {
  ForEachChildLastFirst([](CMenuObject& child) {
    if (auto* visual = dynamic_cast<CMenuObjectVisual*>(&child)) visual->RegisterTooltip();
  });
}

int CMenuPage::CollectObjectsAt(POINT* point, int argument, int mask, CMenuObjectList& list) {
  for (CMenuObject* child : ChildrenLastFirst()) {
    if (auto* rect = dynamic_cast<CMenuObjectRect*>(child)) {
      // The answer of each child is ignored because the shared list gathers the hits. The count
      // returned below therefore includes entries the list already held on entry.
      rect->CollectObjectsAt(point, argument, mask, list);
    }
  }
  return list.GetCount();
}

// --- Hosted windows --------------------------------------------------------------------------

// Objects drawn into the page lie above the hosted windows that come later in the list, so each
// hosted window's region leaves out the region of everything before it. The walk starts with an
// empty covering region: so the first hosted window that gives a region gets its whole rectangle
// back (after the objects above it were hidden it must not keep the cut they made).
void CMenuPage::ClipChildWindows() {
  const std::vector<CMenuObject*> children = Children();
  if (children.empty()) return;
  const OwnedRegion covering(platform::CreateRectRgn(0, 0, 0, 0));
  for (CMenuObject* child : children) {
    // For a hosted window this call both cuts it by the covering region and adds it to that
    // region, so the children must be visited in list order. The region itself is released when
    // the walk ends.
    if (auto* rect = dynamic_cast<CMenuObjectRect*>(child)) rect->CombineRegion(covering.get());
  }
}

// --- Record ----------------------------------------------------------------------------------

int CMenuPage::Serialize(int flags, unfs::Settings& record, int save) {
  if (save) {
    record.SelectKey(kKeyTop).WriteInt32(pageRect_.top);
    record.SelectKey(kKeyBottom).WriteInt32(pageRect_.bottom);
    record.SelectKey(kKeyLeft).WriteInt32(pageRect_.left);
    record.SelectKey(kKeyRight).WriteInt32(pageRect_.right);
    unfs::Settings storage;
    const int result = CGroupedObjRect<CMenuObjectVisual>::Serialize(flags, storage, 1);
    // A result below 1 means failure and goes to the caller unchanged. By then the record already
    // holds the four edges, so a failed save leaves it incomplete.
    if (result < 1) return result;
    record.SelectKey(kKeyStorage).WriteNested(storage);
    unfs::Settings sheet;
    record.SelectKey(kKeySheet).WriteNested(sheet);
    unfs::Settings grid;
    SerializeGrid(grid, 1);
    record.SelectKey(kKeyGrid).WriteNested(grid);
    return 1;
  }
  // The edges go straight into pageRect_ and hold until UpdatePageRect takes the size from the
  // property record again.
  record.SelectKey(kKeyTop).ReadInt32(pageRect_.top);
  record.SelectKey(kKeyBottom).ReadInt32(pageRect_.bottom);
  record.SelectKey(kKeyLeft).ReadInt32(pageRect_.left);
  record.SelectKey(kKeyRight).ReadInt32(pageRect_.right);
  unfs::Settings storage;
  record.SelectKey(kKeyStorage).ReadNested(storage);
  const int result = CGroupedObjRect<CMenuObjectVisual>::Serialize(flags, storage, 0);
  if (result < 1) return result;
  // A record without a grid key leaves the grid settings as they are.
  if (record.SelectKey(kKeyGrid).HasKey()) {
    unfs::Settings grid;
    // This reads the key selected by the test above; selecting another key in between would load
    // the wrong record.
    record.ReadNested(grid);
    SerializeGrid(grid, 0);
  }
  return 1;
}
