#pragma once
// The interface of every variable of the tree: project, registry, inner and state variables.
// A variable is an object (its object part carries the type id, the id, the run mode, the
// property list and the name) that holds one value.

#include "expression/lexeme.h"
#include "model/variable_value_type.h"
#include "objects/menu_object.h"

class CExpressionStorage;

class CMenuVariable : public virtual CMenuObject {
public:
  CMenuVariable() = default;

  // --- The variable interface -------------------------------------------------------------
  // Before a value changes while the project runs.
  virtual void OnBeforeChange() {}
  // After a value changed while the project runs.
  virtual void NotifyChanged() {}
  virtual int GetValueType() = 0;
  // The initial-value expression.
  virtual CExpressionStorage* GetInitialValue() = 0;
  virtual void SetInitialValue(const char16_t* text) = 0;
  // 1 for variables the project defines or customised, whose records the object record
  // stores.
  virtual int IsExternal() const { return 0; }
  // Clears or sets what IsExternal answers; the object record clears it on every inner
  // variable before it restores the stored ones.
  virtual void SetExternal(int flag) {}
  virtual int GetAccessFlags() const { return 255; }
  virtual int IsPersistent() const { return 0; }
  // Coerces the value to the value type and takes it; 1 when the value changed.
  virtual int SetValue(CConstValue& value) = 0;
  // The current value into out; answers out.
  virtual CConstValue& GetValue(CConstValue& out) = 0;

  // 1; with writableOnly only when the access flags have the writable bit.
  int IsVariable(int writableOnly) const override {
    return !writableOnly || (GetAccessFlags() & VariableAccessWritable) ? 1 : 0;
  }
};
