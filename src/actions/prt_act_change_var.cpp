/*
 * Resolves the linked variable, evaluates the expression through a separate variable of the same
 * value type, and assigns the result to the target.
 */
#include "actions/prt_act_change_var.h"

#include "objects/menu_external_variable.h"
#include "objects/menu_variable.h"

CPrtActChangeVar::CPrtActChangeVar()
    : CListedFieldsRecord(ActionTypeChangeVar), variable_(LinkObjectVariable, this),
      value_(this, TextCategoryExpression) {}

int CPrtActChangeVar::Execute() {
  // The cast gives null both for an unresolved link and for an object that is not a CMenuVariable.
  auto* target = dynamic_cast<CMenuVariable*>(variable_.GetObject());
  // A link found by id is held to the same access test as one found by name.
  if (!target || !target->QueryCapability(variable_.GetKind())) return 0;
  auto evaluator = CMenuExternalVariable::CreateNamed(
      GetParentObject(true, false), target->GetValueType(), value_.GetCurrentText(false));
  CConstValue value;
  evaluator->GetValue(value);
  // A result of another kind leaves the target untouched, yet the answer is still 1.
  if (value.GetValueKind() == ValueKindNumber || value.GetValueKind() == ValueKindString)
    target->SetValue(value);
  return 1;
}

void CPrtActChangeVar::RemapObjectLinks(const ObjectIdTable& table) {
  variable_.RemapObjectId(table);
  value_.RemapObjectIds(table);
}
