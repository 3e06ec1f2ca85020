/*
 * Gives every tree node its shared behaviour: run mode, record lookup, inner variables, event
 * firing and saving. Three lists carry the state: records that are only pointed at, and event
 * records and inner variables that the object owns. Most operations walk these lists in that order
 * and pass the call on. Parent links tie the entries back to the object, so a load ends with Bind.
 * Firing an event first updates the matching state variable and then runs the actions, which may
 * delete the object itself. Notifications and the active test go through the project, and do
 * nothing or answer 0 outside one.
 */
#include "objects/menu_object.h"

#include "expression/lexeme.h"
#include "model/inner_variable_id.h"
#include "model/new_guid.h"
#include "model/object_type_id.h"
#include "model/state_ids.h"
#include "objects/menu_player_base.h"
#include "objects/menu_variable.h"
#include "objects/object_event_base.h"
#include "objects/object_event_type.h"
#include "objects/object_storage.h"

#include <algorithm>

namespace {

// Keys of a stored list are 16-bit: a count read from a record never walks past the last
// key it can name.
constexpr int kMaxListedEntries = 0xFFFF;
// The last index is 32765, and its keys 65531 and 65532 still fit in 16 bits.
constexpr int kMaxPairedEntries = 0x7FFE; // entries stored under keys 2k + 1 and 2k + 2

// A negative count becomes 0, so the loading loop does not run.
int ClampCount(int count, int limit) {
  return std::clamp(count, 0, limit);
}

} // namespace

CMenuObject::CMenuObject() {
  // The header is linked here but not listed; a record takes part in lookup and saving only once
  // it is in the property list.
  head_.SetParent(this);
}

CMenuObject::~CMenuObject() {
  // Records embedded in a derived class are already destroyed at this point, so the list must drop
  // its pointers without deleting or reading them. Events and inner variables are owned and are
  // deleted.
  properties_.Clear(false);
  events_.Clear(true);
  DeleteInnerVariables();
}

// --- Run mode, records ---------------------------------------------------------------------

void CMenuObject::SetRunMode(int mode, int flag) {
  // The mode is stored before it is passed down, so a callee that asks this object for its run
  // mode gets the new one.
  runMode_ = mode;
  for (CPropertyBase* record : properties_) {
    if (record) record->ApplyRunMode(mode);
  }
  for (CObjectEventBase* event : events_) {
    if (event && event->GetAction()) event->GetAction()->ApplyRunMode(mode);
  }
  for (const auto& [id, variable] : innerVariables_) {
    if (variable) variable->SetRunMode(mode, flag);
  }
}

CPropertyBase* CMenuObject::FindProperty(int typeId) {
  for (CPropertyBase* record : properties_) {
    if (record && record->GetTypeId() == typeId) return record;
  }
  return nullptr;
}

void CMenuObject::ReplaceProperty(CPropertyBase& record) {
  CPropertyBase* own = FindProperty(record.GetTypeId());
  // The test for the same record keeps a caller that passes the object's own record from assigning
  // it to itself.
  if (own && own != &record) own->AssignFrom(record);
}

GUID CMenuObject::GetCurrentStateId() {
  return StateIdNormal;
}

CPropertyBase* CMenuObject::AssignStateProperty(CPropertyBase& record, const GUID& stateId,
                                                int flag) {
  // The base keeps no records per state, so the state id and the flag are ignored. The answer is
  // null when the object has no record of that type.
  ReplaceProperty(record);
  return FindProperty(record.GetTypeId());
}

// --- Inner variables -----------------------------------------------------------------------

int CMenuObject::HasChildWithFlags(int flag) {
  if (innerVariables_.IsEmpty()) return 0;
  if (flag == 0) return 1;
  for (const auto& [id, variable] : innerVariables_) {
    // A non-zero flag is not compared with the access bits; any such value asks for a variable
    // with both bits 2 and 4. Access 6 qualifies, access 2 or 4 alone does not.
    const int access = variable ? variable->GetAccessFlags() : 0;
    if ((access & 2) && (access & 4)) return 1;
  }
  return 0;
}

void CMenuObject::SetInnerVariable(int id, std::unique_ptr<CMenuVariable> variable) {
  // The map owns the variable from Set on, so the pointer is released first. The parent set here
  // replaces whatever link the variable was made with.
  CMenuVariable* raw = variable.release();
  innerVariables_.Set(id, raw);
  if (raw) raw->SetParent(this);
}

void CMenuObject::DeleteInnerVariables() {
  innerVariables_.Clear();
}

void CMenuObject::Refresh() {
  for (const auto& [id, variable] : innerVariables_) {
    if (variable) variable->Refresh();
  }
}

int CMenuObject::StoreValue(int save, unfs::Settings& record) {
  int any = 0;
  for (const auto& [id, variable] : innerVariables_) {
    // The loop does not stop at the first success, because each variable must get its own chance
    // to save or load.
    if (variable && variable->StoreValue(save, record)) any = 1;
  }
  return any;
}

int CMenuObject::HasContent() {
  if (IsVariable(0)) return 1;
  if (CObjectStorageBase* variables = GetVariableList(); variables && !variables->IsEmpty()) {
    return 1;
  }
  // Flag 0 accepts any entry, so an object with inner variables counts as having content.
  return HasChildWithFlags(0);
}

// --- Tree ----------------------------------------------------------------------------------

void CMenuObject::Bind() {
  // Inner variables find their owner through this link to sync and apply values, so entries that
  // were loaded or copied need it before they are used.
  for (CPropertyBase* record : properties_) {
    if (record) record->SetParent(this);
  }
  for (CObjectEventBase* event : events_) {
    if (event) event->SetParent(this);
  }
  for (const auto& [id, variable] : innerVariables_) {
    if (variable) variable->SetParent(this);
  }
}

void CMenuObject::CollectLocalizable(CLocalizeList& list) {
  for (CPropertyBase* record : properties_) {
    if (record) record->CollectLocalizable(list);
  }
  for (CObjectEventBase* event : events_) {
    if (event && event->GetAction()) event->GetAction()->CollectLocalizable(list);
  }
  for (const auto& [id, variable] : innerVariables_) {
    if (variable) variable->CollectLocalizable(list);
  }
}

void CMenuObject::SetStyleFlags(int set, int mask, int ignored) {
  const int flags = head_.GetFlags();
  // With flags 5 and mask 1, setting leaves 5 and clearing gives 4. This happens before the update
  // list is looked up, so the flags change even when nobody can be told.
  head_.SetFlags(set ? (flags | mask) : (flags & ~mask));
  CUpdateUIEventsList* list = GetUpdateUI();
  if (!list) return;
  CMenuObject* owner = GetParentObject(true, false);
  // A group-like owner is announced before the object itself, each with its own argument.
  if (owner && owner->IsGroupLike()) list->Notify(UpdateUIStyleFlags, owner, 2);
  list->Notify(UpdateUIStyleFlags, this, 255);
}

CObjectStorageBase* CMenuObject::GetStorageFor(CMenuObject* object) {
  // CanStore answers 0 and GetStorage null in the base, so a kind has to override both before
  // anything can be stored in it.
  return CanStore(object) ? GetStorage() : nullptr;
}

// The base has no geometry: this and the next two methods empty the rectangle and accept null.
void CMenuObject::GetPaintRect(RECT* rect) {
  if (rect) *rect = RECT{};
}

void CMenuObject::GetRect(RECT* rect) {
  if (rect) *rect = RECT{};
}

void CMenuObject::GetTrackRect(RECT* rect) {
  if (rect) *rect = RECT{};
}

void CMenuObject::CollectByType(CMenuObjectList& list, int type) {
  if (type == 0 || type == typeId_) list.PushBack(this);
}

int CMenuObject::QueryCapability(int code) const {
  switch (code) {
  case 0:
  case 1:
    // The code doubles as the writableOnly argument: 0 asks for any variable, 1 for a writable
    // one.
    return IsVariable(code);
  case 2:
    return IsTimer();
  case 3:
    // Codes 3 to 6 compare the type id, so a kind cannot change these answers by overriding a
    // method such as IsSound.
    return typeId_ == ObjectTypeMedia ? 1 : 0;
  case 4:
    return typeId_ == ObjectTypeSound ? 1 : 0;
  case 5:
    return typeId_ == ObjectTypeWebBrowser ? 1 : 0;
  case 6:
    return typeId_ == ObjectTypeFlash ? 1 : 0;
  case 7:
    return IsPlugin();
  case 8:
    return IsContainer();
  default:
    return 0;
  }
}

// --- Events --------------------------------------------------------------------------------

void CMenuObject::FireEvent(int type, void* parameter) {
  if (!IsActiveInProject()) return;
  // Actions run at once and may do anything, deleting this object or its records included:
  // every step checks that what it is about to touch is still there.
  const std::weak_ptr<const void> self = WatchLifetime();

  // -1 means the event type drives no state variable. Mouse enter, for example, selects
  // InnerVariableMouseOver with the value 1.
  int stateVariable = -1;
  int stateValue = 0;
  switch (type) {
  case ObjectEventMouseEnter:
    stateVariable = InnerVariableMouseOver, stateValue = 1;
    break;
  case ObjectEventMouseLeave:
    stateVariable = InnerVariableMouseOver, stateValue = 0;
    break;
  case ObjectEventButtonDown:
    stateVariable = InnerVariableMouseLBtnDown, stateValue = 1;
    break;
  case ObjectEventButtonUp:
    stateVariable = InnerVariableMouseLBtnDown, stateValue = 0;
    break;
  case ObjectEventChecked:
    stateVariable = InnerVariableCheckState, stateValue = 1;
    break;
  case ObjectEventUnchecked:
    stateVariable = InnerVariableCheckState, stateValue = 0;
    break;
  default:
    break;
  }
  if (stateVariable >= 0) {
    if (CMenuVariable* variable = GetInnerVariable(stateVariable)) {
      CConstValue value;
      value.SetInt(stateValue);
      // The state is set before any event record is looked at, so conditions and actions already
      // see the new value.
      variable->SetValue(value);
      if (self.expired()) return;
    }
  }

  // The list is copied because an action may add or remove events while the loop runs. Events
  // added meanwhile wait for the next firing, and the lifetime tokens tell which copied pointers
  // are still good.
  const std::vector<CObjectEventBase*> snapshot = GetEventsOfType(type);
  std::vector<std::weak_ptr<const void>> alive;
  alive.reserve(snapshot.size());
  for (CObjectEventBase* event : snapshot) alive.push_back(event->WatchLifetime());

  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (self.expired()) return;
    if (alive[i].expired()) continue;
    CObjectEventBase* event = snapshot[i];
    if (!event->Matches(parameter)) continue;
    CPropertyBase* action = event->GetAction();
    if (!action || action->GetState() != PropertyStateSet) continue;
    if (!event->IsConditionTrue()) continue;
    // Evaluating the condition may itself change things, so both the event and its action are
    // checked again just before the call.
    if (alive[i].expired() || event->GetAction() != action) continue;
    action->Execute();
  }
}

int CMenuObject::HasClickActions() {
  for (CObjectEventBase* event : events_) {
    if (!event || event->GetEventType() != ObjectEventClick || !event->GetAction()) continue;
    // Whether the action is on is not tested here, unlike in FireEvent; its hit-test code alone
    // decides.
    if (const int code = event->GetAction()->GetHitTestCode()) return code;
  }
  return 0;
}

// The pointers stay valid only as long as the events do, so a caller that runs actions meanwhile
// must watch their lifetimes as FireEvent does.
std::vector<CObjectEventBase*> CMenuObject::GetEventsOfType(int type) const {
  std::vector<CObjectEventBase*> list;
  if (type == -1) return list;
  for (CObjectEventBase* event : events_) {
    if (event && event->GetEventType() == type) list.push_back(event);
  }
  return list;
}

int CMenuObject::AddEvent(std::unique_ptr<CObjectEventBase> event, int index) {
  if (!event) return -1;
  // With three events, index 3 still appends, while 4 answers -1 and the event is deleted with its
  // unique_ptr.
  if (index >= 0 && index > events_.GetCount()) return -1;
  event->SetParent(this);
  const int position = index < 0 ? events_.GetCount() : index;
  CObjectEventBase* raw = event.release();
  events_.InsertAt(position, raw);
  return position;
}

int CMenuObject::AddEventOfType(int type) {
  // When the factory returns null, AddEvent answers -1 and the list stays as it was.
  return AddEvent(CreateObjectEvent(type), -1);
}

int CMenuObject::IsActionAllowed(int eventType, int actionType) {
  // Type 0 is accepted without asking the kind. The base lists no action types, so it refuses all
  // others.
  if (actionType == 0) return 1;
  CVectorEx<int> actions;
  ListActionTypes(actions, eventType);
  return actions.Contains(actionType) ? 1 : 0;
}

// --- Identity, project ---------------------------------------------------------------------

void CMenuObject::NewGuid() {
  guid_ = CreateNewGuid();
}

CUpdateUIEventsList* CMenuObject::GetUpdateUI() {
  CMenuObject* project = GetProjectObject();
  return project ? project->GetManagerUpdateUI() : nullptr;
}

int CMenuObject::IsActiveInProject() {
  CMenuObject* project = GetProjectObject();
  // The answer 0 outside a project also keeps FireEvent from doing anything there.
  return project ? project->IsObjectActive(guid_) : 0;
}

void CMenuObject::NotifyUpdateUI(int type, CMenuObject* object, int argument) {
  if (CUpdateUIEventsList* list = GetUpdateUI()) list->Notify(type, object, argument);
}

CObjectStorageBase* CMenuObject::GetParentStorage(int onlyOwners, int includeSelf) {
  CMenuObject* parent = GetParentObject(onlyOwners != 0, includeSelf != 0);
  return parent ? parent->GetStorage() : nullptr;
}

void CMenuObject::MapRectToDevice(RECT* rect) {
  if (rect && host_) host_->MapRect(rect);
}

// --- Object record -------------------------------------------------------------------------

int CMenuObject::Serialize(int flags, unfs::Settings& record, int save) {
  // One failing part turns the result to 0, but the remaining parts are still saved or loaded.
  int result = 1;
  if (save) {
    if ((flags & SerializeProperties) && !properties_.IsEmpty()) {
      unfs::Settings list;
      int n = 0;
      for (CPropertyBase* property : properties_) {
        unfs::Settings nested;
        if (property && property->Serialize(flags, nested, 1) == 0) result = 0;
        // A null record still takes a number with an empty entry, so the keys run from 1 to n
        // without gaps and key 0 holds n.
        list.SelectKey(++n).WriteNested(nested);
      }
      list.SelectKey(0).WriteInt32(n);
      record.SelectKey(kObjectKeyProperties).WriteNested(list);
    }
    if ((flags & SerializeEvents) && !events_.IsEmpty()) {
      unfs::Settings list;
      list.SelectKey(0).WriteInt32(events_.GetCount());
      int k = 0;
      for (CObjectEventBase* event : events_) {
        unfs::Settings nested;
        if (event->Serialize(flags, nested, 1) == 0) result = 0;
        // Event 0 takes keys 1 and 2, event 1 takes keys 3 and 4: the type first, then the record.
        list.SelectKey(2 * k + 1).WriteInt32(event->GetEventType());
        list.SelectKey(2 * k + 2).WriteNested(nested);
        ++k;
      }
      record.SelectKey(kObjectKeyEvents).WriteNested(list);
    }
    if ((flags & SerializeVariables) && !innerVariables_.IsEmpty()) {
      unfs::Settings list;
      int m = 0;
      for (const auto& [id, variable] : innerVariables_) {
        // Only customised variables are saved, and m counts those written. If just the second of
        // three is customised, it goes under keys 1 and 2, and the count is 1.
        if (!variable || !variable->IsExternal()) continue;
        unfs::Settings nested;
        if (variable->Serialize(flags, nested, 1) == 0) result = 0;
        list.SelectKey(2 * m + 1).WriteInt32(id);
        list.SelectKey(2 * m + 2).WriteNested(nested);
        ++m;
      }
      if (m > 0) {
        list.SelectKey(0).WriteInt32(m);
        record.SelectKey(kObjectKeyVariables).WriteNested(list);
      }
    }
    NotifyUpdateUI(UpdateUISerialized, nullptr, 0);
    return result;
  }

  if ((flags & SerializeProperties) && record.SelectKey(kObjectKeyProperties).HasKey()) {
    unfs::Settings list;
    record.ReadNested(list);
    std::int32_t n = 0;
    list.SelectKey(0).ReadInt32(n);
    n = ClampCount(n, kMaxListedEntries);
    for (int i = 1; i <= n; ++i) {
      unfs::Settings nested;
      list.SelectKey(i).ReadNested(nested);
      std::int32_t typeId = -1;
      nested.SelectKey(kPropertyKeyTypeId).ReadInt32(typeId);
      // Records are matched by type id and not by position, so the order of the list may change
      // between saving and loading. An entry of a type the object lacks is skipped.
      if (CPropertyBase* property = FindProperty(typeId)) {
        if (property->Serialize(flags, nested, 0) == 0) result = 0;
      }
    }
  }

  // This stands outside the flag test: loaded events never pile up on old ones, but a load without
  // SerializeEvents leaves the object with no events.
  events_.Clear(true);
  if ((flags & SerializeEvents) && record.SelectKey(kObjectKeyEvents).HasKey()) {
    unfs::Settings list;
    record.ReadNested(list);
    std::int32_t n = 0;
    list.SelectKey(0).ReadInt32(n);
    n = ClampCount(n, kMaxPairedEntries);
    for (int k = 0; k < n; ++k) {
      std::int32_t type = -1;
      list.SelectKey(2 * k + 1).ReadInt32(type);
      const int index = AddEventOfType(type);
      CObjectEventBase* event = events_.GetAt(index);
      // An entry that yields no event is passed over; the next one is read by its own keys.
      if (!event) continue;
      unfs::Settings nested;
      list.SelectKey(2 * k + 2).ReadNested(nested);
      if (event->Serialize(flags, nested, 0) == 0) result = 0;
    }
  }

  if (flags & SerializeVariables) {
    for (const auto& [id, variable] : innerVariables_) {
      // The record lists customised variables only, so all are reset first; otherwise one missing
      // from it would keep its old customisation.
      if (variable) variable->SetExternal(0);
    }
    if (record.SelectKey(kObjectKeyVariables).HasKey()) {
      unfs::Settings list;
      record.ReadNested(list);
      std::int32_t m = 0;
      list.SelectKey(0).ReadInt32(m);
      m = ClampCount(m, kMaxPairedEntries);
      for (int j = 0; j < m; ++j) {
        std::int32_t id = 0;
        list.SelectKey(2 * j + 1).ReadInt32(id);
        // Loading fills variables that already exist and creates none, so they must be registered
        // before the load.
        CMenuVariable* variable = GetInnerVariable(id);
        if (!variable) continue;
        unfs::Settings nested;
        list.SelectKey(2 * j + 2).ReadNested(nested);
        if (variable->Serialize(flags, nested, 0) == 0) result = 0;
      }
    }
  }

  Bind();
  NotifyUpdateUI(UpdateUISerialized, nullptr, 0);
  return result;
}

void CMenuObject::CopyFrom(CMenuObject& other) {
  // Copying an object onto itself would delete and rebuild all its events, leaving pointers to
  // them dangling.
  if (&other == this) return;
  unfs::Settings record;
  // The base record carries no id, type id, host or run mode, so this object keeps its own, and
  // only customised inner variables travel.
  other.Serialize(kSerializeAll, record, 1);
  record.SetMode(0);
  Serialize(kSerializeAll, record, 0);
}

void CMenuObject::DeleteEvents() {
  events_.Clear(true);
}
