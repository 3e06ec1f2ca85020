#pragma once
// A variable namespace (object type 19): a node of the project tree that groups project
// variables, registry variables and further namespaces in two typed sub-storages (namespaces,
// then variables). It stores nothing else.

#include "objects/multi_storage.h"
#include "objects/variable_records.h"

#include <memory>

class CVariableNamespace : public CMultiStorage<CMenuObject> {
public:
  // A new id; the namespace and variable sub-storages; the header record and the namespace
  // record in the property list.
  CVariableNamespace();

  // Only namespaces (19), registry variables (39) and project variables (40).
  int CanStore(CMenuObject* object) override;
  int CanStoreType(int typeId) override;
  // The sub-storage for an object of those types; none for any other.
  CObjectStorageBase* GetStorageFor(CMenuObject* object) override;
  std::unique_ptr<CMenuObject> Clone() override;

  CPrtVarNameSpace& GetRecord() { return record_; }

private:
  CPrtVarNameSpace record_;
};
