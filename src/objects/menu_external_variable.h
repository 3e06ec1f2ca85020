#pragma once
// The project variable (object type 40), defined by the project in a variable sub-storage or a
// namespace, and the state variable, the condition of an object's mouse-over and pressed visual
// states. Both keep their definition in a CPrtVarGeneral record. Conditions, change-variable
// actions and texts with references evaluate an expression once through a temporary project
// variable made by CreateNamed; it never runs, so it never becomes anybody's dependant.

#include "model/object_state.h"
#include "objects/variable_base.h"
#include "objects/variable_records.h"

#include <memory>
#include <string_view>

class CMenuExternalVariable : public CVariableBase {
public:
  // A new id; the header and the record in the property list, bound to the variable. The flag
  // is the factory's "build the object part" argument; the object part is always built here.
  explicit CMenuExternalVariable(int buildObjectPart = 1);

  // The evaluator: owner (null allowed) as the parent, the value type in the record and the
  // text as the initial value, its names looked up at once.
  static std::unique_ptr<CMenuExternalVariable>
  CreateNamed(CMenuLink* owner, int valueType, std::u16string_view text, int buildObjectPart = 1);

  int GetValueType() override { return record_.GetValueType(); }
  CExpressionStorage* GetInitialValue() override { return &record_.GetInitialValue(); }
  void SetInitialValue(const char16_t* text) override;
  int IsExternal() const override { return 1; }
  int IsPersistent() const override { return record_.GetPersistent() ? 1 : 0; }
  std::unique_ptr<CMenuObject> Clone() override;

  CPrtVarGeneral& GetRecord() { return record_; }

private:
  CPrtVarGeneral record_;
};

class CStateVariable : public CVariableBase, public IStateCondition {
public:
  // The visual state as the parent, the value type and the initial value in the record; the
  // object part is named "StateVariable". The states of kind 2 and 3 make one of value type 0
  // with the text "MouseOver" or "MouseLBtnDown".
  CStateVariable(CMenuLink* state, int valueType, std::u16string_view text,
                 int buildObjectPart = 1);

  // Before a change, the owner object's OnStateVariableChanging.
  void OnBeforeChange() override;
  // The propagation, then the owner object's UpdateActiveState.
  void NotifyChanged() override;
  int GetValueType() override { return record_.GetValueType(); }
  CExpressionStorage* GetInitialValue() override { return &record_.GetInitialValue(); }
  void SetInitialValue(const char16_t* text) override;
  int IsExternal() const override { return 0; }
  int IsPersistent() const override { return 0; }
  std::unique_ptr<CMenuObject> Clone() override;

  // --- The condition as its visual state sees it ------------------------------------------
  CConstValue GetConditionValue() override;
  void AttachToState(CMenuLink* state) override { SetParent(state); }
  void SetConditionRunMode(int runMode) override { SetRunMode(runMode, 0); }
  void RefreshCondition() override { Refresh(); }

  CPrtVarGeneral& GetRecord() { return record_; }

private:
  CPrtVarGeneral record_;
};

// The maker of the condition variables of visual states (a CStateVariable owned by the state).
std::unique_ptr<IStateCondition> MakeStateCondition(CObjectStateBase& state, int valueType,
                                                    const std::u16string& text);
