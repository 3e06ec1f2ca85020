/*
 * Builds a namespace from two records and two typed sub-storages, and narrows what the
 * multi-storage base accepts. The three storage queries share IsStorableType, so a type refused by
 * one is refused by the others.
 */
#include "objects/variable_namespace.h"

#include "model/object_type_id.h"
#include "objects/object_kind_registry.h"
#include "objects/sub_storages.h"

namespace {

// Constructed during static initialization, this registers the factory for the type id; the
// factory ignores its argument.
const MenuObjectKindRegistrar kNamespaceKind(ObjectTypeNamespace,
                                             [](int) -> std::unique_ptr<CMenuObject> {
                                               return std::make_unique<CVariableNamespace>();
                                             });

bool IsStorableType(int typeId) {
  return typeId == ObjectTypeNamespace || typeId == ObjectTypeRegistryVariable ||
         typeId == ObjectTypeExternalVariable;
}

} // namespace

CVariableNamespace::CVariableNamespace() {
  SetTypeId(ObjectTypeNamespace);
  NewGuid();
  // The header record first, as in every object: it carries the namespace's name.
  AddPropertyToList(&GetHead());
  AddPropertyToList(&record_);
  AddSubStorage(CreateSubStorage(SubStorageNamespaces));
  AddSubStorage(CreateSubStorage(SubStorageVariables));
  Bind();
}

int CVariableNamespace::CanStore(CMenuObject* object) {
  // The variable sub-storage takes whatever answers IsVariable(0); this test keeps variables of
  // other type ids out.
  if (!object || !IsStorableType(object->GetTypeId())) return 0;
  return CMultiStorage<CMenuObject>::CanStore(object);
}

CObjectStorageBase* CVariableNamespace::GetStorageFor(CMenuObject* object) {
  if (!object || !IsStorableType(object->GetTypeId())) return nullptr;
  return CMultiStorage<CMenuObject>::GetStorageFor(object);
}

int CVariableNamespace::CanStoreType(int typeId) {
  return IsStorableType(typeId) ? 1 : 0;
}

std::unique_ptr<CMenuObject> CVariableNamespace::Clone() {
  // The constructor gives the copy its own record and sub-storages before CopyFrom runs.
  auto copy = std::make_unique<CVariableNamespace>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}
