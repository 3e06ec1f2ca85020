/*
 * Makes a set of child objects behave as one rectangular object. Geometry flows upward, as the
 * rectangle is computed from the children on each request, and placement flows downward, as the
 * children are moved to make the container fit a new rectangle. Records work the same way: reading
 * merges the children's records into one held by the live set, and writing hands the set fields
 * back to each child. Because the rectangle is not stored, code that moves children has to read it
 * beforehand.
 */
#include "objects/menu_object_container.h"

#include "objects/menu_ivariable.h"
#include "objects/object_state_list.h"
#include "objects/sub_storages.h"

namespace {

constexpr int kKeyMultiStorage = 100;

// The record takes the set fields of source (a masked copy).
void AssignSetFields(CPropertyBase& record, CPropertyBase& source) {
  if (&record == &source) return;
  // The flag limits AssignFrom to the fields that are set. It is cleared again afterwards so that
  // a later assignment to the same record is not masked by accident.
  record.SetMaskFlag(1);
  record.AssignFrom(source);
  record.SetMaskFlag(0);
}

} // namespace

CMenuObjectContainer::CMenuObjectContainer() {
  AddSubStorage(std::make_unique<CObjectAndObjectRectStorage>());
  AddSubStorage(std::make_unique<CObjectAndVariableStorage>());
  AddSubStorage(std::make_unique<CObjectAndTimersStorage>());
}

std::vector<CMenuObjectRect*> CMenuObjectContainer::RectChildren() {
  std::vector<CMenuObjectRect*> children;
  for (CMenuObject* child : Children()) {
    if (auto* rect = dynamic_cast<CMenuObjectRect*>(child)) children.push_back(rect);
  }
  return children;
}

// --- Records ---------------------------------------------------------------------------------

CPropertyBase* CMenuObjectContainer::FindProperty(int typeId) {
  if (CPropertyBase* own = CMenuObject::FindProperty(typeId)) return own;
  CPropertyBase* merged = GetLiveSet().GetProperty(typeId);
  if (!merged) return nullptr;
  bool any = false;
  for (CMenuObject* child : Children()) {
    CPropertyBase* record = child->FindProperty(typeId);
    if (!record || record == merged) continue;
    // The first child record found is merged with 1 and later ones with 0, so the merge starts
    // from that child and not from what an earlier call left in the record. With three children
    // the flags run 1, 0, 0; a child without the record does not use up the 1.
    merged->MergeMixed(record, any ? 0 : 1);
    any = true;
  }
  // The caller gets the live set's own record, which the next call for this type fills again, so
  // its contents should not be relied on across calls.
  merged->SetParent(&GetLiveSet());
  return any ? merged : nullptr;
}

void CMenuObjectContainer::ReplaceProperty(CPropertyBase& record) {
  if (CPropertyBase* own = GetLiveSet().GetProperty(record.GetTypeId())) {
    AssignSetFields(*own, record);
  }
  for (CMenuObject* child : Children()) {
    // A merged record holds the unset marker where the children differ: each child takes its
    // own record with only the fields that are set.
    CPropertyBase* current = child->FindProperty(record.GetTypeId());
    // Working on a clone leaves the child's current record untouched until ReplaceProperty hands
    // it the finished one. If two children differ in font and colour and the incoming record sets
    // only the colour, both take the new colour and each keeps its own font.
    std::unique_ptr<CPropertyBase> copy = current ? current->Clone() : nullptr;
    if (!copy) {
      child->ReplaceProperty(record);
      continue;
    }
    AssignSetFields(*copy, record);
    child->ReplaceProperty(*copy);
  }
}

void CMenuObjectContainer::MergeStates(CObjectStateList& list) {
  CMenuObjectRect::MergeStates(list);
  for (CMenuObject* child : Children()) child->MergeStates(list);
}

CPropertyBase* CMenuObjectContainer::GetStateProperty(int typeId, const GUID& stateId) {
  if (CPropertyBase* own = CMenuObjectRect::GetStateProperty(typeId, stateId)) return own;
  CObjectStateBase& live = GetLiveSet();
  CPropertyBase* merged = live.GetProperty(typeId);
  // Unlike FindProperty, a missing record is created here so that there is something to merge
  // into.
  if (!merged) merged = live.AddProperty(typeId, -1);
  if (!merged || !merged->CanMerge()) return nullptr;
  bool any = false;
  for (CMenuObject* child : Children()) {
    CPropertyBase* record = child->GetStateProperty(typeId, stateId);
    if (!record || record == merged) continue;
    merged->MergeMixed(record, any ? 0 : 1);
    any = true;
  }
  return any ? merged : nullptr;
}

CPropertyBase* CMenuObjectContainer::AssignStateProperty(CPropertyBase& record,
                                                         const GUID& stateId, int flag) {
  if (CPropertyBase* own = CMenuObjectRect::GetStateProperty(record.GetTypeId(), stateId)) {
    // With an own record the call ends here: the children are not touched and no new layout is
    // made. The comparison avoids assigning a record to itself.
    if (own != &record) own->AssignFrom(record);
    return own;
  }
  for (CMenuObject* child : Children()) child->AssignStateProperty(record, stateId, flag);
  // The layout is redone once, after the last child has taken the record, and the merge is then
  // run again so that the caller sees what the children now hold.
  if (record.AffectsLayout()) Relayout();
  return GetStateProperty(record.GetTypeId(), stateId);
}

void CMenuObjectContainer::CreateInnerVariables() {
  // The old variables go first, so calling this again does not register them a second time.
  DeleteInnerVariables();
  CInnerVariableRegistry registry(*this);
  for (CPropertyBase* record : GetPropertyList()) {
    if (record) record->RegisterVariables(registry, GetTypeId());
  }
}

void CMenuObjectContainer::SetScale(double x, double y) {
  // The container's rectangle comes from its children, so they are scaled before the base class
  // does its own part.
  for (CMenuObject* child : Children()) child->SetScale(x, y);
  CMenuObjectRect::SetScale(x, y);
}

int CMenuObjectContainer::Serialize(int flags, unfs::Settings& record, int save) {
  unfs::Settings storage;
  if (save) {
    const int result = SerializeMultiStorage(flags, storage, 1);
    // The nested record is written whatever the result was; only a result of exactly 1 is reported
    // as success.
    record.SelectKey(kKeyMultiStorage).WriteNested(storage);
    return result == 1 ? 1 : 0;
  }
  record.SelectKey(kKeyMultiStorage).ReadNested(storage);
  return SerializeMultiStorage(flags, storage, 0) == 1 ? 1 : 0;
}

int CMenuObjectContainer::HasAuthoredStates() const {
  for (CMenuObject* child : ChildrenLastFirst()) {
    if (child->HasAuthoredStates()) return 1;
  }
  return 0;
}

int CMenuObjectContainer::HasLineEnds() const {
  for (CMenuObject* child : ChildrenLastFirst()) {
    if (child->HasLineEnds()) return 1;
  }
  return 0;
}

// --- Geometry --------------------------------------------------------------------------------

void CMenuObjectContainer::GetRect(RECT* rect) {
  if (!rect) return;
  RECT bounds{};
  for (CMenuObject* child : Children()) {
    RECT own;
    child->GetRect(&own);
    // Children at 10,10 to 30,20 and 25,5 to 50,15 give 10,5 to 50,20.
    bounds = UnionRects(bounds, own);
  }
  *rect = bounds;
}

void CMenuObjectContainer::GetPaintRect(RECT* rect) {
  if (!rect) return;
  RECT paint;
  GetRect(&paint);
  for (CMenuObject* child : ChildrenLastFirst()) {
    RECT own;
    child->GetPaintRect(&own);
    paint = UnionRects(paint, own);
  }
  *rect = paint;
}

void CMenuObjectContainer::SetRect(int left, int top, int right, int bottom) {
  RECT current;
  GetRect(&current);
  // The places must be stored against the old rectangle before the base class starts placing,
  // since PlaceRect relies on them.
  for (CMenuObjectRect* child : RectChildren()) child->StoreRelativePlacement(current);
  CMenuObjectRect::SetRect(left, top, right, bottom);
}

void CMenuObjectContainer::PlaceRect(int left, int top, int right, int bottom) {
  if (IsDragging()) SetTrackRect(left, top, right, bottom);
  RECT current;
  // Read once before the loop, because GetRect is computed from the children and would shift as
  // soon as the first of them moved. A child spanning 10 to 30 in a container from 0 to 100 spans
  // 20 to 60 when the container is placed from 0 to 200.
  GetRect(&current);
  const RECT placed{left, top, right, bottom};
  for (CMenuObjectRect* child : RectChildren()) child->ApplyRelativePlacement(current, placed);
}

void CMenuObjectContainer::StoreRelativePlacement(const RECT& reference) {
  CMenuObjectRect::StoreRelativePlacement(reference);
  RECT current;
  GetRect(&current);
  // The children are stored relative to this container and not to the outer reference, so a nested
  // container can be placed by its parent and then place its own children in turn.
  for (CMenuObjectRect* child : RectChildren()) child->StoreRelativePlacement(current);
}

int CMenuObjectContainer::CollectObjectsAt(POINT* point, int argument, int mask,
                                           CMenuObjectList& list) {
  // The list may already hold objects from earlier calls, so the answer is its running count and
  // not 0.
  if (IsInactive()) return list.GetCount();
  const int before = list.GetCount();
  for (CMenuObject* child : ChildrenLastFirst()) {
    if (auto* rect = dynamic_cast<CMenuObjectRect*>(child)) {
      rect->CollectObjectsAt(point, argument, mask, list);
    }
  }
  // Comparing with the count on entry tells whether this container's own children were hit. The
  // container goes in after them, so they come ahead of it in the list.
  if (IsGroupLike() && list.GetCount() > before) list.PushBack(this);
  return list.GetCount();
}

// --- Drawing and regions ---------------------------------------------------------------------

void CMenuObjectContainer::Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {
  const std::vector<CMenuObjectRect*> children = RectChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->Draw(dc, target, clip, drawFlag);
  }
}

OwnedRegion CMenuObjectContainer::GetRegion() {
  if (IsHidden()) return nullptr;
  OwnedRegion united;
  for (CMenuObjectRect* child : RectChildren()) {
    OwnedRegion own = child->GetRegion();
    if (!own) continue;
    if (!united) {
      // The first region found becomes the accumulator, and later ones are united into it. Without
      // a usable child region the result stays null.
      united = std::move(own);
    } else {
      platform::CombineRgn(united.get(), united.get(), own.get(), platform::RGN_OR);
    }
  }
  return united;
}

int CMenuObjectContainer::CombineRegion(HRGN target) {
  const std::vector<CMenuObjectRect*> children = RectChildren();
  if (children.empty()) return platform::NULLREGION;
  for (CMenuObjectRect* child : children) child->CombineRegion(target);
  // What the children made of the target, whichever child came last (a hidden one adds
  // nothing and answers an error).
  RECT box;
  return platform::GetRgnBox(target, &box);
}

void CMenuObjectContainer::RepaintControl() {
  for (CMenuObject* child : ChildrenLastFirst()) {
    if (auto* rect = dynamic_cast<CMenuObjectRect*>(child)) rect->RepaintControl();
  }
}

void CMenuObjectContainer::SyncRectFromWindow() {
  for (CMenuObject* child : ChildrenLastFirst()) {
    if (auto* rect = dynamic_cast<CMenuObjectRect*>(child)) rect->SyncRectFromWindow();
  }
}
