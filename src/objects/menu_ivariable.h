#pragma once
// Inner variables: the variables through which an object publishes its state (visibility,
// check state, texts, selections, mouse state, a window's page, the project's folders and the
// Windows version). Each has a fixed id of InnerVariableId and answers that id's fixed name;
// its owner object holds it in its id -> variable map and keeps it current
// (SyncInnerVariable), and a change while the project runs goes back to the owner
// (ApplyInnerVariable). A project may customise an inner variable (its record's state 1): it
// is then stored with the object and evaluates its stored initial value.

#include "model/property_base.h"
#include "objects/variable_base.h"
#include "objects/variable_records.h"

#include <memory>
#include <optional>
#include <string>

class CMenuIVariable : public CVariableBase {
public:
  // A new id; owner as the parent link (the creating record or the object); the record filled
  // (state 0) and, when a text is given, its stored initial value set.
  CMenuIVariable(CMenuLink* owner, int id, int valueType, int propertyId, int accessFlags,
                 const char16_t* initialValue, int group, int buildObjectPart = 1);

  // --- Variable interface -----------------------------------------------------------------
  // The propagation; then, while running, the owner's ApplyInnerVariable(id).
  void NotifyChanged() override;
  int GetValueType() override { return record_.GetValueType(); }
  // The active expression: the one the variable evaluates.
  CExpressionStorage* GetInitialValue() override { return &active_; }
  // Sets the record's stored initial value, then copies its text and ids into the active one.
  void SetInitialValue(const char16_t* text) override;
  int IsExternal() const override { return record_.GetState() == PropertyStateSet ? 1 : 0; }
  void SetExternal(int flag) override {
    record_.SetState(flag ? PropertyStateSet : PropertyStateOff);
  }
  int GetAccessFlags() const override { return record_.GetAccessFlags(); }
  int IsPersistent() const override { return IsExternal() && record_.GetPersistent() ? 1 : 0; }
  // With an active expression, as every variable; without one, while the project does not
  // run, the owner first fills the variable from its state (SyncInnerVariable).
  CConstValue& GetValue(CConstValue& out) override;

  CExpressionStorage& GetStoredInitialValue() { return record_.GetStoredInitialValue(); }
  // While running, the old links go; the active expression takes the text; then it is parsed
  // and evaluated.
  int ReplaceInitialValue(std::u16string_view text);

  // --- Object operations ------------------------------------------------------------------
  // The object's run mode; then, unless the variable is freely assignable (access bits 2 and
  // 4) and not customised, a non-empty stored initial value becomes the active one.
  void SetRunMode(int mode, int flag) override;
  std::unique_ptr<CMenuObject> Clone() override;
  std::u16string GetName() const override;
  // While running: with an active expression it is evaluated again and a number or text is
  // pushed into the owner (ApplyInnerVariable); without one the owner fills the variable.
  void Refresh() override;
  int IsInnerVariable() const override { return 1; }

  int GetVariableId() const { return record_.GetVariableId(); }
  int GetPropertyId() const { return record_.GetPropertyId(); }
  int GetGroup() const { return group_; }
  CPrtIVarGeneral& GetRecord() { return record_; }

private:
  CMenuObject* Owner() { return GetParentObject(true, false); }

  CPrtIVarGeneral record_;
  int group_;
  CExpressionStorage active_;
};

// Makes the inner variable that a record registers.
[[nodiscard]] std::unique_ptr<CMenuIVariable> CreateInnerVariable(const InnerVariableInfo& info);

// The registry through which an object's records create its inner variables: each registered
// variable is made and stored in the object's map under its id, replacing one of the same id.
class CInnerVariableRegistry : public IInnerVariableRegistry {
public:
  explicit CInnerVariableRegistry(CMenuObject& object) : object_(object) {}
  void RegisterInnerVariable(const InnerVariableInfo& info) override;

private:
  CMenuObject& object_;
};
