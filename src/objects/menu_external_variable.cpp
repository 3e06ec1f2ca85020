/*
 * Implements two kinds of variable over a head and a value record: one owned by a link, the other
 * by an object state, for which it serves as a condition. Both constructors list the two records
 * before calling Bind. A state variable also reports to its parent object, before a change through
 * OnBeforeChange and afterwards through NotifyChanged, which makes that object update its active
 * state.
 */
#include "objects/menu_external_variable.h"

#include "model/object_type_id.h"

// --- Project variable ------------------------------------------------------------------------

CMenuExternalVariable::CMenuExternalVariable(int) {
  SetTypeId(ObjectTypeExternalVariable);
  NewGuid();
  AddPropertyToList(&GetHead());
  AddPropertyToList(&record_);
  Bind();
}

std::unique_ptr<CMenuExternalVariable> CMenuExternalVariable::CreateNamed(CMenuLink* owner,
                                                                          int valueType,
                                                                          std::u16string_view text,
                                                                          int buildObjectPart) {
  auto variable = std::make_unique<CMenuExternalVariable>(buildObjectPart);
  variable->SetParent(owner);
  variable->record_.SetValueType(valueType);
  variable->record_.GetInitialValue().SetText(text);
  return variable;
}

void CMenuExternalVariable::SetInitialValue(const char16_t* text) {
  record_.GetInitialValue().SetTextSz(text);
  // The new text is stored first, then the sources are cleared.
  ClearSources();
}

std::unique_ptr<CMenuObject> CMenuExternalVariable::Clone() {
  // The constructor has already bound the copy once; Bind runs again after CopyFrom has filled it.
  // No parent is set here, unlike in the state variable's Clone.
  auto copy = std::make_unique<CMenuExternalVariable>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

// --- State variable --------------------------------------------------------------------------

CStateVariable::CStateVariable(CMenuLink* state, int valueType, std::u16string_view text, int) {
  SetTypeId(ObjectTypeVariable);
  NewGuid();
  GetHead().SetName(u"StateVariable");
  AddPropertyToList(&GetHead());
  AddPropertyToList(&record_);
  Bind();
  SetParent(state);
  record_.SetValueType(valueType);
  record_.GetInitialValue().SetText(text);
}

void CStateVariable::OnBeforeChange() {
  // Without a parent object there is nobody to tell, and the change goes on silently.
  if (CMenuObject* owner = GetParentObject(true, false)) owner->OnStateVariableChanging();
}

void CStateVariable::NotifyChanged() {
  // The base notification may end up deleting this variable. The weak pointer is taken beforehand,
  // because looking up the parent afterwards would otherwise touch a destroyed object.
  const std::weak_ptr<const void> alive = WatchLifetime();
  CVariableBase::NotifyChanged();
  if (alive.expired()) return;
  if (CMenuObject* owner = GetParentObject(true, false)) owner->UpdateActiveState();
}

void CStateVariable::SetInitialValue(const char16_t* text) {
  record_.GetInitialValue().SetTextSz(text);
  ClearSources();
}

std::unique_ptr<CMenuObject> CStateVariable::Clone() {
  // The empty text is a placeholder until CopyFrom runs. The parent is set again after the copy,
  // so the clone ends up under the same state as its source.
  auto copy = std::make_unique<CStateVariable>(GetParent(), GetValueType(), std::u16string_view());
  copy->CopyFrom(*this);
  copy->Bind();
  copy->SetParent(GetParent());
  return copy;
}

CConstValue CStateVariable::GetConditionValue() {
  CConstValue value;
  GetValue(value);
  return value;
}

std::unique_ptr<IStateCondition> MakeStateCondition(CObjectStateBase& state, int valueType,
                                                    const std::u16string& text) {
  // The caller owns the condition, while the state is its parent through a plain pointer.
  return std::make_unique<CStateVariable>(&state, valueType, text);
}
