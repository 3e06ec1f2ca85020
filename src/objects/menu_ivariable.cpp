/*
 * Ties a variable's value to a piece of its owner object's state, in both directions. The record
 * keeps the stored initial value, while a second expression, the active one, is what gets
 * evaluated. While the active text is empty, the owner supplies the value through
 * SyncInnerVariable. Changed values and evaluated results go back through ApplyInnerVariable, but
 * only while running. Both ways depend on the parent link leading to an object.
 */
#include "objects/menu_ivariable.h"

#include "model/inner_variable_id.h"
#include "model/object_type_id.h"

CMenuIVariable::CMenuIVariable(CMenuLink* owner, int id, int valueType, int propertyId,
                               int accessFlags, const char16_t* initialValue, int group, int)
    : group_(group), active_(this, TextCategoryExpression) {
  SetTypeId(ObjectTypeVariable);
  NewGuid();
  SetParent(owner);
  record_.SetVariableId(id);
  record_.SetValueType(valueType);
  record_.SetPropertyId(propertyId);
  record_.SetAccessFlags(accessFlags);
  // The text goes into the record only; active_ can take it over later, in SetRunMode.
  if (initialValue) record_.GetStoredInitialValue().SetText(initialValue);
  AddPropertyToList(&record_);
  record_.SetParent(this);
}

void CMenuIVariable::NotifyChanged() {
  // Propagation may delete this variable, so the lifetime token is taken first and tested before
  // any member is touched.
  const std::weak_ptr<const void> alive = WatchLifetime();
  CVariableBase::NotifyChanged();
  if (alive.expired() || !IsRunning()) return;
  if (CMenuObject* owner = Owner()) owner->ApplyInnerVariable(GetVariableId());
}

void CMenuIVariable::SetInitialValue(const char16_t* text) {
  record_.GetStoredInitialValue().SetTextSz(text);
  active_.CopyConstruct(record_.GetStoredInitialValue());
  // The parent is set again after the copy, so active_ hangs under this variable whatever the copy
  // did to the link.
  active_.SetParent(this);
  ClearSources();
}

CConstValue& CMenuIVariable::GetValue(CConstValue& out) {
  if (!active_.GetStoredText().empty()) return CVariableBase::GetValue(out);
  if (!IsRunning()) {
    if (CMenuObject* owner = Owner()) owner->SyncInnerVariable(GetVariableId());
  }
  const CConstValue& value = GetCurrentValue();
  out.SetValue(value.GetValueKind(), value.GetText());
  return out;
}

int CMenuIVariable::ReplaceInitialValue(std::u16string_view text) {
  if (IsRunning()) ClearSources();
  active_.SetText(text);
  return ReparseAndEvaluate();
}

void CMenuIVariable::SetRunMode(int mode, int flag) {
  CMenuObject::SetRunMode(mode, flag);
  const int access = record_.GetAccessFlags();
  // Access 6 has both bits, so without customising the stored text stays inactive; with access 2
  // it is copied.
  const bool freelyAssignable = (access & 2) != 0 && (access & 4) != 0;
  if (record_.GetState() != PropertyStateSet && freelyAssignable) return;
  if (record_.GetStoredInitialValue().GetStoredText().empty()) return;
  active_.CopyConstruct(record_.GetStoredInitialValue());
  active_.SetParent(this);
  ClearSources();
}

std::unique_ptr<CMenuObject> CMenuIVariable::Clone() {
  auto copy = std::make_unique<CMenuIVariable>(GetParent(), GetVariableId(), GetValueType(),
                                               GetPropertyId(), GetAccessFlags(), nullptr, group_);
  copy->CopyFrom(*this);
  // active_ is not in the property list, so CopyFrom does not carry it.
  copy->active_.CopyConstruct(active_);
  copy->active_.SetParent(copy.get());
  copy->Bind();
  return copy;
}

std::u16string CMenuIVariable::GetName() const {
  return GetBuiltinVariableName(GetVariableId());
}

void CMenuIVariable::Refresh() {
  if (!IsRunning()) return;
  if (!active_.GetStoredText().empty()) {
    const std::weak_ptr<const void> alive = WatchLifetime();
    CVariableBase::Refresh();
    if (alive.expired()) return;
    const int kind = GetCurrentValue().GetValueKind();
    // A result of another kind is not pushed, and the owner keeps its state.
    if (kind == ValueKindNumber || kind == ValueKindString) {
      if (CMenuObject* owner = Owner()) owner->ApplyInnerVariable(GetVariableId());
    }
    return;
  }
  if (CMenuObject* owner = Owner()) owner->SyncInnerVariable(GetVariableId());
}

std::unique_ptr<CMenuIVariable> CreateInnerVariable(const InnerVariableInfo& info) {
  return std::make_unique<CMenuIVariable>(
      info.parent, info.id, info.valueType, info.propertyId, info.accessFlags,
      info.initialValue ? info.initialValue->c_str() : nullptr, info.group);
}

void CInnerVariableRegistry::RegisterInnerVariable(const InnerVariableInfo& info) {
  // SetInnerVariable then makes object_ the parent in place of info.parent.
  object_.SetInnerVariable(info.id, CreateInnerVariable(info));
}
