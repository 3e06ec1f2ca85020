#pragma once
// A small project tree for the variable tests: a project root with variable, namespace and
// object sub-storages, a page-like owner with variables of its own, and helpers that add named
// variables and read their values.

#include "model/object_type_id.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_ivariable.h"
#include "objects/menu_object.h"
#include "objects/menu_registry_variable.h"
#include "objects/multi_storage.h"
#include "objects/object_factory.h"
#include "objects/object_kind_registry.h"
#include "objects/object_storage.h"
#include "objects/sub_storages.h"
#include "objects/variable_namespace.h"
#include "platform/base/encoding.h"

#include <memory>
#include <string>
#include <vector>

namespace vars_test {

inline std::string Narrow(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// What the owners of inner variables were asked, in order.
inline std::vector<std::string>& OwnerLog() {
  static std::vector<std::string> log;
  return log;
}

// A page-like owner: objects and variables in sub-storages, inner variables of its own whose
// state it keeps in a field (SyncInnerVariable fills the variable from it with the busy flag
// set, ApplyInnerVariable writes the variable back unless it is busy).
class Owner : public CMultiStorage<CMenuObject> {
public:
  explicit Owner(int type = ObjectTypePage) {
    SetTypeId(type);
    NewGuid();
    AddPropertyToList(&GetHead());
    AddSubStorage(CreateSubStorage(SubStorageObjects));
    AddSubStorage(CreateSubStorage(SubStorageVariables));
    Bind();
  }
  int IsVisual() const override { return 1; }
  int IsContainer() const override { return 1; }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }

  void SyncInnerVariable(int id) override {
    OwnerLog().push_back("sync " + std::to_string(id));
    CMenuVariable* variable = GetInnerVariable(id);
    if (!variable) return;
    VariableBusyScope busy(variable);
    CConstValue value;
    value.SetInt(state);
    variable->SetValue(value);
  }
  void ApplyInnerVariable(int id) override {
    CMenuVariable* variable = GetInnerVariable(id);
    if (!variable || IsVariableBusy(variable)) {
      OwnerLog().push_back("apply " + std::to_string(id) + " ignored");
      return;
    }
    CConstValue value;
    variable->GetValue(value);
    state = value.GetInt();
    OwnerLog().push_back("apply " + std::to_string(id) + "=" + Narrow(value.GetText()));
  }
  void OnStateVariableChanging() override { OwnerLog().push_back("state changing"); }
  void UpdateActiveState() override { OwnerLog().push_back("state changed"); }

  int state = 0;
};

// The root: answers as the project.
class Project : public Owner {
public:
  Project() : Owner(ObjectTypeProject) {
    AddSubStorage(CreateSubStorage(SubStorageNamespaces));
    Bind();
  }
  CMenuObject* AsProjectObject() override { return this; }
  // The project keeps no state of its own for its built-ins.
  void SyncInnerVariable(int) override {}
  void ApplyInnerVariable(int) override {}
};

// Makes the real variable kinds the ones the factory creates (other test files of this binary
// register stand-ins of their own).
inline void RegisterVariableKinds() {
  RegisterBuiltMenuObjectKinds();
}

// Adds a child to the owner's sub-storage that takes it; answers the child.
template <class Kind> Kind* Add(CMenuObject& owner, std::unique_ptr<Kind> child) {
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(child.release());
  if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
  return raw;
}

// A project variable with a name, a value type and an initial value, added to the owner.
inline CMenuExternalVariable* AddVariable(CMenuObject& owner, std::u16string name, int valueType,
                                          std::u16string initialValue) {
  auto variable = std::make_unique<CMenuExternalVariable>();
  variable->GetHead().SetName(std::move(name));
  variable->GetRecord().SetValueType(valueType);
  variable->SetInitialValue(initialValue.c_str());
  return Add(owner, std::move(variable));
}

struct Value {
  int kind;
  std::string text;
  friend bool operator==(const Value&, const Value&) = default;
};

inline void PrintTo(const Value& value, std::ostream* out) {
  *out << "{" << value.kind << ", \"" << value.text << "\"}";
}

inline Value Read(CMenuVariable* variable) {
  CConstValue value;
  variable->GetValue(value);
  return {value.GetValueKind(), Narrow(value.GetText())};
}

inline Value Held(CVariableBase* variable) {
  const CConstValue& value = variable->GetCurrentValue();
  return {value.GetValueKind(), Narrow(value.GetText())};
}

inline int Set(CMenuVariable* variable, int kind, std::u16string text) {
  CConstValue value(kind, std::move(text), std::u16string());
  return variable->SetValue(value);
}

// Starts the tree running as the project starter does: run mode 2, then every variable's
// Refresh.
inline void StartRunning(CMenuObject& project) {
  project.SetRunMode(RunModeRunning, 1);
  project.Refresh();
}

} // namespace vars_test
