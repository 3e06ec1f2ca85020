/*
 * Holds one visual state: property records keyed by type id, and an optional condition that
 * decides whether the state is active. The kind given to the constructor fixes the state's id, its
 * index and which condition it asks for. Serialize works in both directions and fills only records
 * that already exist. CopyFrom writes the source into a temporary record and reads it back, and
 * Clone builds on that after creating the records it needs.
 */
#include "model/object_state.h"

#include "model/property_factory.h"

#include <algorithm>

namespace {

StateConditionMaker& Maker() {
  // A static inside the function is initialised before its first use, even when another file's
  // static initialiser installs the maker.
  static StateConditionMaker maker = nullptr;
  return maker;
}

// The stored records of a state lie under the keys 1000 up to 65535.
constexpr int kMaxStoredRecords = 0xFFFF - kStateKeyFirstRecord + 1;

} // namespace

void SetStateConditionMaker(StateConditionMaker maker) {
  Maker() = maker;
}

StateConditionMaker GetStateConditionMaker() {
  return Maker();
}

// The plain kinds share the id and the index of their counterparts; they differ in MakeCondition,
// which gives them no condition.
GUID CObjectStateBase::StateIdForKind(int kind) {
  switch (kind) {
  case StateKindLive:
    return StateIdLive;
  case StateKindNormal:
    return StateIdNormal;
  case StateKindMouseOver:
  case StateKindMouseOverPlain:
    return StateIdMouseOver;
  case StateKindPressed:
  case StateKindPressedPlain:
    return StateIdPressed;
  default:
    return GUID{};
  }
}

int CObjectStateBase::IndexForKind(int kind) {
  switch (kind) {
  case StateKindNormal:
    return 0;
  case StateKindMouseOver:
  case StateKindMouseOverPlain:
    return 1;
  case StateKindPressed:
  case StateKindPressedPlain:
    return 2;
  default:
    return -1;
  }
}

CObjectStateBase::CObjectStateBase(int kind)
    : stateId_(StateIdForKind(kind)), kind_(kind), index_(IndexForKind(kind)) {
  MakeCondition();
}

CObjectStateBase::~CObjectStateBase() {
  // Records and condition were given pointers to this state, so they are released while its other
  // members still exist.
  records_.Clear();
  condition_.reset();
}

void CObjectStateBase::MakeCondition() {
  if (condition_) return;
  const char16_t* name = nullptr;
  if (kind_ == StateKindMouseOver) name = u"MouseOver";
  if (kind_ == StateKindPressed) name = u"MouseLBtnDown";
  StateConditionMaker maker = Maker();
  // A state left without a condition counts as active in IsActive. CopyFrom calls this method
  // again, so a maker installed later can still supply one.
  if (!name || !maker) return;
  condition_ = maker(*this, 0, name);
  if (condition_) condition_->AttachToState(this);
}

void CObjectStateBase::Attach(CMenuLink* parent) {
  SetParent(parent);
  for (const auto& entry : records_) entry.second->SetParent(this);
  if (condition_) condition_->AttachToState(this);
}

std::unique_ptr<CObjectStateBase> CObjectStateBase::Clone() {
  auto copy = std::make_unique<CObjectStateBase>(kind_);
  // Loading never creates records, so the copy first holds a record of every type of this one.
  for (const auto& [typeId, record] : records_) {
    std::unique_ptr<CPropertyBase> twin = record->Clone();
    // The factory is the fallback for a record that cannot clone itself. A type that neither can
    // make is missing from the copy, and its stored data is skipped on loading.
    if (!twin) twin = CreatePropertyRecord(typeId, 0, kind_);
    if (twin) copy->records_.Set(typeId, std::move(twin));
  }
  copy->CopyFrom(*this);
  // The twins were put into the map without a parent; Attach makes the copy their parent.
  copy->Attach(GetParent());
  return copy;
}

bool CObjectStateBase::IsActive() {
  if (!condition_) return true;
  const CConstValue value = condition_->GetConditionValue();
  const int kind = value.GetValueKind();
  // A value that is neither a number nor a string makes the state inactive.
  return (kind == ValueKindNumber || kind == ValueKindString) && value.GetInt64() != 0;
}

CPropertyBase* CObjectStateBase::GetEffectiveProperty(int typeId) const {
  CPropertyBase* record = GetProperty(typeId);
  // The normal state has nothing to fall back on, so its record is returned whatever its own state
  // is. In other states a record that is neither off nor set gives null.
  if (!record || kind_ == StateKindNormal) return record;
  const int state = record->GetState();
  return state == PropertyStateOff || state == PropertyStateSet ? record : nullptr;
}

CPropertyBase* CObjectStateBase::InsertProperty(std::unique_ptr<CPropertyBase> record) {
  if (!record) return nullptr;
  // The plain pointer is taken first because the order of argument evaluation is unspecified: the
  // move could empty record before the type id is read.
  CPropertyBase* raw = record.get();
  records_.Set(raw->GetTypeId(), std::move(record));
  raw->SetParent(this);
  return raw;
}

CPropertyBase* CObjectStateBase::AddProperty(int typeId, int ownerType) {
  return InsertProperty(CreateProperty(typeId, ownerType));
}

std::unique_ptr<CPropertyBase> CObjectStateBase::CreateProperty(int typeId, int ownerType) const {
  return CreatePropertyRecord(typeId, ownerType, kind_);
}

void CObjectStateBase::SetRunMode(int runMode) {
  if (IsLiveSet()) {
    for (const auto& entry : records_) entry.second->ApplyRunMode(runMode);
  }
  if (condition_) condition_->SetConditionRunMode(runMode);
}

void CObjectStateBase::NotifyStateVariable() {
  if (condition_) condition_->RefreshCondition();
}

int CObjectStateBase::Serialize(int flags, unfs::Settings& record, int save,
                                CObjectStateBase* base) {
  const bool relative = base && base != this;
  int result = 1;
  if (save) {
    // Loading does not read this key; a state keeps the kind it was constructed with.
    record.SelectKey(kStateKeyKind).WriteInt32(kind_);
    int stored = 0;
    for (const auto& [typeId, property] : records_) {
      if (relative) {
        CPropertyBase* baseRecord = base->GetProperty(typeId);
        // A record equal to the base's is left out, and loading against the same base restores it
        // from there.
        if (baseRecord && property->IsEqual(baseRecord)) continue;
      }
      if (stored >= kMaxStoredRecords) break;
      unfs::Settings child;
      // One failure turns the result to 0 for good, but the remaining records are still processed.
      result &= property->Serialize(flags, child, 1) == 1 ? 1 : 0;
      // Keys follow the number stored, not the position in the map, so skipped records leave no
      // gaps: if the second of three is skipped, the third gets the second key.
      record.SelectKey(static_cast<std::uint32_t>(kStateKeyFirstRecord + stored))
          .WriteNested(child);
      ++stored;
    }
    record.SelectKey(kStateKeyCount).WriteInt32(stored);
    return result;
  }

  if (relative) {
    // Every record first takes the base's values and is marked as inherited; the stored records
    // are then read over that. With types A and B in the base and only B stored, A keeps the
    // base's value as inherited.
    for (const auto& [typeId, baseRecord] : base->records_) {
      if (CPropertyBase* mine = GetProperty(typeId)) mine->AssignFrom(*baseRecord);
    }
    for (const auto& entry : records_) entry.second->SetState(PropertyStateInherit);
  }
  int count = 0;
  record.SelectKey(kStateKeyCount).ReadInt32(count);
  // Keys are 16 bits: a count beyond the last record key would read other keys as records.
  count = std::clamp(count, 0, kMaxStoredRecords);
  for (int i = 0; i < count; ++i) {
    unfs::Settings child;
    record.SelectKey(static_cast<std::uint32_t>(kStateKeyFirstRecord + i)).ReadNested(child);
    int typeId = 0;
    // The type id is read ahead to find the record that can load the entry. An entry of a type
    // this state does not hold is passed over and does not count as a failure.
    child.SelectKey(kPropertyKeyTypeId).ReadInt32(typeId);
    if (CPropertyBase* property = GetProperty(typeId)) {
      result &= property->Serialize(flags, child, 0) == 1 ? 1 : 0;
    }
  }
  return result;
}

void CObjectStateBase::CopyFrom(CObjectStateBase& other) {
  if (&other == this) return;
  unfs::Settings record;
  // Without a base no record is left out as equal, so the copy does not depend on a third state.
  other.Serialize(kSerializeAll, record, 1, nullptr);
  record.SetMode(0);
  Serialize(kSerializeAll, record, 0, nullptr);
  // The copy's look depends on a condition of its own, never on the source's.
  MakeCondition();
}

CPropertyBase* GetEffectiveStateProperty(const CObjectStateBase* state,
                                         const CObjectStateBase* normal, int typeId) {
  if (state) {
    if (CPropertyBase* record = state->GetProperty(typeId)) {
      const int value = record->GetState();
      // Off counts as the state's own setting, so it hides a normal record that is set; a record
      // in another state lets the normal one through.
      if (value == PropertyStateOff || value == PropertyStateSet) return record;
    }
  }
  return normal ? normal->GetProperty(typeId) : nullptr;
}
