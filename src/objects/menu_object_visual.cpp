/*
 * Keeps a visual object's look in step with its state, its records and its inner variables. A
 * state change goes from UpdateActiveState to SetCurrentState, which calls ApplyProperty for each
 * record that differs; that copies the effective record into the live set and refreshes the
 * variables mirroring it. In the other direction, ApplyInnerVariable writes a changed variable
 * back into its record. The applying_ flag marks a batch of records, so that ApplyProperty reports
 * a needed layout to the caller. Records must be declared before states are loaded or variables
 * created.
 */
#include "objects/menu_object_visual.h"

#include "model/expression_string.h"
#include "model/property_type_id.h"
#include "model/prt_interaction.h"
#include "model/state_ids.h"
#include "model/inner_variable_id.h"
#include "objects/menu_ivariable.h"
#include "objects/menu_player_base.h"
#include "objects/mirrored_field.h"
#include "objects/object_event_type.h"
#include "objects/object_lookup_service.h"
#include "objects/object_state_list.h"
#include "objects/variable_base.h"

#include <algorithm>
#include <vector>

namespace {

// Keys of the visual record.
constexpr int kKeyGuid = 10;
constexpr int kKeyRecordInt1 = 11;
constexpr int kKeyRecordInt2 = 12;
constexpr int kKeyCurrentState = 13;
constexpr int kKeyStates = 100;
constexpr int kKeyObject = 101;

// State records lie under keys 1 .. n.
constexpr int kMaxStoredStates = 0xFFFF;

// The type ids of a state's records, taken before records are applied (applying may add
// records to the live set of a group).
std::vector<int> TypeIdsOf(const CObjectStateBase& state) {
  std::vector<int> ids;
  for (const auto& entry : state.GetProperties()) ids.push_back(entry.first);
  return ids;
}

} // namespace

CMenuObjectVisual::CMenuObjectVisual() : currentStateId_(StateIdNormal) {
  live_.Attach(this);
}

CMenuObjectVisual::~CMenuObjectVisual() {
  DeleteStates();
}

void CMenuObjectVisual::DeleteStates() {
  states_.clear();
}

// --- States ----------------------------------------------------------------------------------

CObjectStateBase* CMenuObjectVisual::AddState(int kind) {
  auto state = std::make_unique<CObjectStateBase>(kind);
  // The declaration depends on the state's kind and is virtual, so each class fills the new state
  // with its own records before it joins the list.
  DeclareStateProperties(*state);
  state->Attach(this);
  states_.push_back(std::move(state));
  return states_.back().get();
}

CObjectStateBase* CMenuObjectVisual::FindState(const GUID& stateId) {
  // The live set is not in states_, so its id is tested first. With duplicate ids the earliest
  // state wins.
  if (IsEqualGuid(stateId, StateIdLive)) return &live_;
  for (const auto& state : states_) {
    if (IsEqualGuid(state->GetStateId(), stateId)) return state.get();
  }
  return nullptr;
}

CObjectStateBase* CMenuObjectVisual::GetStateAt(int index) const {
  if (index < 0 || index >= GetStateCount()) return nullptr;
  return states_[static_cast<std::size_t>(index)].get();
}

// Meant to run once, from the constructor of the concrete kind: a virtual call made during
// construction reaches the class being constructed, not a later derived one. The variables come
// last because they are registered from the live set's records. A second call would append the
// states again.
void CMenuObjectVisual::BuildStates(std::initializer_list<int> kinds) {
  for (int kind : kinds) AddState(kind);
  DeclareStateProperties(live_);
  CreateInnerVariables();
}

void CMenuObjectVisual::DeclareCommonStateRecords(CObjectStateBase& state, int overMouseOwner) {
  switch (state.GetKind()) {
  case StateKindLive:
  case StateKindNormal:
    // The position is held by the live and normal states alone, so a lookup from the mouse-over or
    // pressed state falls back to the normal one.
    state.AddProperty(PropertyTypePosition, GetTypeId());
    break;
  case StateKindMouseOver:
    state.AddProperty(PropertyTypeTooltip, -1);
    state.AddProperty(PropertyTypeOverMouse, overMouseOwner);
    state.AddProperty(PropertyTypeOverSound, -1);
    break;
  case StateKindPressed:
    state.AddProperty(PropertyTypeOverSound, -1);
    break;
  default:
    break;
  }
}

void CMenuObjectVisual::AddStateRecords(CObjectStateBase& state,
                                        std::initializer_list<int> typeIds) {
  for (int typeId : typeIds) state.AddProperty(typeId, GetTypeId());
}

CPropertyBase* CMenuObjectVisual::GetStateProperty(int typeId, const GUID& stateId) {
  CObjectStateBase* state = FindState(stateId);
  return state ? state->GetProperty(typeId) : nullptr;
}

CPropertyBase* CMenuObjectVisual::GetEffectiveProperty(int typeId, const GUID& stateId) {
  const GUID& id = IsEqualGuid(stateId, platform::GUID_NULL) ? currentStateId_ : stateId;
  if (CPropertyBase* record = GetStateProperty(typeId, id)) {
    // A record that is explicitly off counts as the state's own choice and hides the normal one.
    // Any other value falls through: a pressed state whose text record is neither set nor off
    // shows the normal text.
    const int state = record->GetState();
    if (state == PropertyStateSet || state == PropertyStateOff) return record;
  }
  return GetStateProperty(typeId, StateIdNormal);
}

CPropertyBase* CMenuObjectVisual::AssignStateProperty(CPropertyBase& record, const GUID& stateId,
                                                      int flag) {
  CObjectStateBase* state = FindState(stateId);
  CPropertyBase* own = state ? state->GetProperty(record.GetTypeId()) : nullptr;
  if (!own) return nullptr;
  // A record handed back to its own state is left as it is, since copying it onto itself would
  // gain nothing.
  if (own != &record) {
    own->SetMaskFlag(1);
    own->AssignFrom(record);
    own->SetMaskFlag(0);
  }
  return own;
}

void CMenuObjectVisual::MergeStates(CObjectStateList& list) {
  for (const auto& state : states_) {
    // The first object to bring in a state id decides its name and index; later ones with the same
    // id are skipped.
    if (list.Contains(state->GetStateId())) continue;
    list.push_back({state->GetStateId(), state->GetName(), state->GetIndex()});
  }
}

// --- Applying records ------------------------------------------------------------------------

int CMenuObjectVisual::ApplyProperty(int typeId) {
  CPropertyBase* live = live_.GetProperty(typeId);
  CPropertyBase* effective = GetEffectiveProperty(typeId, currentStateId_);
  if (!live || !effective) return 0;
  // Invalidated while the live record still holds the old values; the redraw below comes after the
  // new ones are in.
  Invalidate();
  if (live != effective) live->AssignFrom(*effective);
  OnPropertyApplied(typeId);
  live->ApplyRunMode(GetRunMode());
  if (!live->AffectsLayout()) {
    Redraw();
    return 0;
  }
  // Outside a batch this is 0 and the caller has nothing left to do. Within one it is 1, and the
  // caller lays out once more after its last record.
  const int needsRelayout = applying_;
  Relayout();
  Redraw();
  return needsRelayout;
}

void CMenuObjectVisual::OnPropertyApplied(int typeId) {
  // The ids are gathered first, so the variable map is not being walked while values are set. With
  // -1 every id is taken, even of variables that are not CMenuIVariable; SyncInnerVariable drops
  // those.
  std::vector<int> ids;
  for (const auto& [id, variable] : GetInnerVariables()) {
    auto* inner = dynamic_cast<CMenuIVariable*>(variable);
    if (typeId == -1 || (inner && inner->GetPropertyId() == typeId)) ids.push_back(id);
  }
  for (int id : ids) SyncInnerVariable(id);
}

int CMenuObjectVisual::ApplyEveryLiveRecord() {
  applying_ = 1;
  int relayout = 0;
  for (int typeId : TypeIdsOf(live_)) relayout |= ApplyProperty(typeId);
  applying_ = 0;
  return relayout;
}

void CMenuObjectVisual::ReapplyAllProperties() {
  if (ApplyEveryLiveRecord()) Relayout();
}

int CMenuObjectVisual::SetCurrentState(const GUID& stateId) {
  const GUID old = currentStateId_;
  // Stored before the loop because ApplyProperty looks up records through currentStateId_. The old
  // id is a copy for the same reason.
  currentStateId_ = stateId;
  if (IsEqualGuid(old, stateId)) return 0;
  int changed = 0;
  int relayout = 0;
  applying_ = 1;
  for (int typeId : TypeIdsOf(live_)) {
    // Compares record addresses, not contents. If neither state has its own set or off record,
    // both lookups end at the same normal record and nothing is applied.
    if (GetEffectiveProperty(typeId, old) == GetEffectiveProperty(typeId, stateId)) continue;
    changed = 1;
    relayout |= ApplyProperty(typeId);
  }
  applying_ = 0;
  if (relayout) Relayout();
  if (RedrawsOnStateChange()) Redraw();
  return changed;
}

void CMenuObjectVisual::UpdateActiveState() {
  GUID chosen = StateIdNormal;
  // Walks from the last state down to index 1. With three states it tests 2, then 1, and stops;
  // index 0 is never asked, since the normal state is the fallback anyway.
  for (std::size_t i = states_.size(); i-- > 1;) {
    if (states_[i]->IsActive()) {
      chosen = states_[i]->GetStateId();
      break;
    }
  }
  if (!IsEqualGuid(chosen, currentStateId_)) SetCurrentState(chosen);
}

void CMenuObjectVisual::SetRunMode(int mode, int flag) {
  CMenuObject::SetRunMode(mode, flag);
  // Written directly instead of through SetCurrentState, because the next line applies every
  // record whether or not it differs.
  currentStateId_ = StateIdNormal;
  ReapplyAllProperties();
  for (const auto& state : states_) state->SetRunMode(mode);
  live_.SetRunMode(mode);
}

// --- Inner variables -------------------------------------------------------------------------

void CMenuObjectVisual::CreateInnerVariables() {
  // Clears the earlier variables, so the method can be called again without registering them
  // twice.
  DeleteInnerVariables();
  CInnerVariableRegistry registry(*this);
  for (CPropertyBase* record : GetPropertyList()) {
    if (record) record->RegisterVariables(registry, GetTypeId());
  }
  for (const auto& entry : live_.GetProperties()) {
    entry.second->RegisterVariables(registry, GetTypeId());
  }
}

namespace {

// The record whose field an inner variable mirrors: the property list's record of its type,
// else the live set's.
CPropertyBase* MirroredRecord(CMenuObject& object, CObjectStateBase& live,
                              const CMenuIVariable& variable) {
  const int propertyId = variable.GetPropertyId();
  if (propertyId == -1) return nullptr;
  if (CPropertyBase* record = object.FindProperty(propertyId)) return record;
  return live.GetProperty(propertyId);
}

} // namespace

void CMenuObjectVisual::SyncInnerVariable(int id) {
  auto* variable = dynamic_cast<CMenuIVariable*>(GetInnerVariable(id));
  if (!variable) return;
  CPropertyBase* record = MirroredRecord(*this, live_, *variable);
  if (!record) return;
  const PropertyFieldLocator field = record->GetVariableFieldOffset(id);
  if (field.IsNone()) return;
  const int valueType = variable->GetValueType();

  CConstValue value;
  // Plain values are read from the field and set directly; expression texts take the longer path
  // below.
  if (valueType != VariableMirroredText) {
    if (!ReadMirroredField(field, valueType, value)) return;
    // While the scope lasts the variable counts as busy, and ApplyVariableToProperty ignores it.
    // Otherwise the value could be written straight back into the field it was read from.
    VariableBusyScope busy(variable);
    variable->SetValue(value);
    return;
  }

  // An expression text: the variable follows the variables the text names.
  if (field.kind != PropertyFieldLocator::Kind::Localizable) return;
  auto* text = dynamic_cast<CExpressionString*>(static_cast<CILocalize*>(field.field));
  if (!text) return;
  std::u16string expression;
  const bool references = text->BuildExpression(expression);
  // A text that names variables is evaluated while running or when its own option asks for it. In
  // other modes the stored text is used.
  if (references && (GetRunMode() == RunModeRunning || text->GetEvaluateOption())) {
    value.SetString(text->GetValue(true));
  } else {
    value.SetString(text->GetStoredText());
  }
  // An external variable with a non-empty initial value of its own keeps it and receives just the
  // current value. Any other variable takes the expression as its initial value.
  const bool ownInitialValue =
      variable->IsExternal() && !variable->GetStoredInitialValue().GetStoredText().empty();
  if (!ownInitialValue) {
    variable->ReplaceInitialValue(expression);
  } else {
    VariableBusyScope busy(variable);
    variable->SetValue(value);
  }
  if (references) text->AssignText(value.GetText());
}

void CMenuObjectVisual::ApplyVariableToProperty(CMenuVariable* variable) {
  auto* inner = dynamic_cast<CMenuIVariable*>(variable);
  if (!inner || inner->IsBusy()) return;
  CPropertyBase* record = MirroredRecord(*this, live_, *inner);
  if (!record) return;
  const PropertyFieldLocator field = record->GetVariableFieldOffset(inner->GetVariableId());
  if (field.IsNone()) return;
  // The run mode and the layout are touched only after a successful write, so a value the field
  // does not accept leaves both alone.
  if (!WriteMirroredField(field, inner->GetValueType(), inner->GetCurrentValue())) return;
  record->ApplyRunMode(GetRunMode());
  if (record->AffectsLayout()) Relayout();
}

void CMenuObjectVisual::ApplyInnerVariable(int id) {
  // The state variables switch the look through the states' conditions.
  if (id == InnerVariableMouseOver || id == InnerVariableMouseLBtnDown) return;
  // An id of -1 stands for no particular variable: nothing is written to a record and only the
  // redraw follows.
  if (id != -1) {
    Invalidate();
    if (CMenuVariable* variable = GetInnerVariable(id)) {
      CConstValue value;
      variable->GetValue(value);
      const int kind = value.GetValueKind();
      // Values of any other kind, such as one not yet set, are not passed to the record.
      if (kind == ValueKindNumber || kind == ValueKindString) ApplyVariableToProperty(variable);
    }
  }
  Redraw();
  if (id == InnerVariableVisible && GetRunMode() == RunModeRunning && GetHost()) {
    GetHost()->RequestRelayout();
  }
}

// --- Events ----------------------------------------------------------------------------------

void CMenuObjectVisual::FireEvent(int type, void* parameter) {
  // The state sound belongs to an event the object takes: none for an object that is not active
  // in its project.
  if ((type == ObjectEventMouseEnter || type == ObjectEventButtonDown) && IsActiveInProject()) {
    // The two events map to two state ids. A kind without that state, or without a sound record in
    // it, simply stays silent.
    const GUID& stateId = type == ObjectEventMouseEnter ? StateIdMouseOver : StateIdPressed;
    CObjectStateBase* state = FindState(stateId);
    auto* sound = state ? dynamic_cast<CPrtOverSound*>(state->GetProperty(PropertyTypeOverSound))
                        : nullptr;
    if (sound && sound->GetState() == PropertyStateSet) sound->Play();
  }
  CMenuObject::FireEvent(type, parameter);
}

// --- Tree ------------------------------------------------------------------------------------

void CMenuObjectVisual::Bind() {
  CMenuObject::Bind();
  live_.Attach(this);
  // The states hold a pointer to their object, so each has to be attached again after a copy or a
  // reload.
  for (const auto& state : states_) state->Attach(this);
}

void CMenuObjectVisual::CollectLocalizable(CLocalizeList& list) {
  // The live set is not visited, because its records are filled from the states listed here.
  for (const auto& state : states_) {
    for (const auto& entry : state->GetProperties()) entry.second->CollectLocalizable(list);
  }
  CMenuObject::CollectLocalizable(list);
}

void CMenuObjectVisual::Refresh() {
  CMenuObject::Refresh();
  for (const auto& state : states_) state->NotifyStateVariable();
}

int CMenuObjectVisual::IsDragging() const {
  const int kind = GetDragKind();
  // Kinds 2 to 11 count as dragging: 1 and 12 both give 0.
  return kind >= 2 && kind <= 11 ? 1 : 0;
}

// --- Visual record ---------------------------------------------------------------------------

int CMenuObjectVisual::Serialize(int flags, unfs::Settings& record, int save) {
  int result = 1;
  if (save) {
    record.SelectKey(kKeyGuid).WriteGuid(GetGuid());
    record.SelectKey(kKeyRecordInt1).WriteInt32(GetRecordInt1());
    record.SelectKey(kKeyRecordInt2).WriteInt32(GetRecordInt2());
    record.SelectKey(kKeyCurrentState).WriteGuid(currentStateId_);
    if (flags & SerializeProperties) {
      unfs::Settings list;
      const int count = std::min(GetStateCount(), kMaxStoredStates);
      list.SelectKey(0).WriteInt32(count);
      for (int i = 0; i < count; ++i) {
        unfs::Settings nested;
        // The first state is stored whole and serves as the base of the others, which store only
        // their differences. Reordering the states would therefore change what the later ones
        // mean.
        CObjectStateBase* base = i == 0 ? nullptr : states_.front().get();
        if (states_[static_cast<std::size_t>(i)]->Serialize(flags, nested, 1, base) == 0) {
          // A failure is remembered but does not stop the loop, so the remaining states and the
          // object part are still written.
          result = 0;
        }
        list.SelectKey(static_cast<std::uint32_t>(i + 1)).WriteNested(nested);
      }
      record.SelectKey(kKeyStates).WriteNested(list);
    }
    unfs::Settings object;
    if (CMenuObject::Serialize(flags, object, 1) == 0) result = 0;
    record.SelectKey(kKeyObject).WriteNested(object);
    return result;
  }

  GUID id = GetGuid();
  record.SelectKey(kKeyGuid).ReadGuid(id);
  SetGuid(id);
  // Without stored states the ones built by the constructor stay in place.
  if ((flags & SerializeProperties) && record.SelectKey(kKeyStates).HasKey()) {
    unfs::Settings list;
    record.ReadNested(list);
    // The constructor's states have to go first, or the loaded ones would be appended behind them
    // and the base would be the wrong state.
    DeleteStates();
    std::int32_t count = 0;
    list.SelectKey(0).ReadInt32(count);
    // The stored count is limited to 0 to 65535, so a negative number loads no states.
    count = std::clamp(count, 0, kMaxStoredStates);
    for (int i = 0; i < count; ++i) {
      unfs::Settings nested;
      list.SelectKey(static_cast<std::uint32_t>(i + 1)).ReadNested(nested);
      std::int32_t kind = 0;
      // The kind is read ahead of the rest because AddState needs it to declare the records that
      // Serialize then fills.
      nested.SelectKey(kStateKeyKind).ReadInt32(kind);
      CObjectStateBase* state = AddState(kind);
      // The base is already complete here, since states load in order. For the first state there
      // is none, although it is in the list by now.
      CObjectStateBase* base = i == 0 ? nullptr : states_.front().get();
      if (state->Serialize(flags, nested, 0, base) == 0) result = 0;
    }
  }
  unfs::Settings object;
  record.SelectKey(kKeyObject).ReadNested(object);
  if (CMenuObject::Serialize(flags, object, 0) == 0) result = 0;
  return result;
}
