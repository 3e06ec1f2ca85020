/*
 * Decides which menu objects each typed sub-storage accepts, and builds a sub-storage from its
 * code. Every CanStore answers 0 for a null object and otherwise tests only the object's type id
 * or its kind predicates; what the storage already holds plays no part, so duplicates are not
 * judged here. CVariableNamespace, for one, gets its parts from CreateSubStorage.
 */
#include "objects/sub_storages.h"

int CObjectAndObjectRectStorage::CanStore(CMenuObject* object) const {
  if (!object || !object->IsVisual() || object->IsPage()) return 0;
  if (object->IsWindow() && !object->IsContainer()) return 0; // a menu window, not a sub-window
  if (object->IsVariable(0) || object->IsTimer() || object->IsSound()) return 0;
  return 1;
}

int CObjectAndVariableStorage::CanStore(CMenuObject* object) const {
  return object && object->IsVariable(0) ? 1 : 0;
}

int CObjectAndWindowStorage::CanStore(CMenuObject* object) const {
  return object && object->GetTypeId() == ObjectTypeWindow ? 1 : 0;
}

int CObjectAndPageStorage::CanStore(CMenuObject* object) const {
  // Both page type ids share one storage; with the first test alone, ObjectTypePageAlternate
  // objects would be refused.
  return object && (object->GetTypeId() == ObjectTypePage ||
                    object->GetTypeId() == ObjectTypePageAlternate)
             ? 1
             : 0;
}

int CObjectAndNamespaceStorage::CanStore(CMenuObject* object) const {
  return object && object->GetTypeId() == ObjectTypeNamespace ? 1 : 0;
}

int CObjectAndTimersStorage::CanStore(CMenuObject* object) const {
  return object && object->IsTimer() ? 1 : 0;
}

int CObjectAndSoundStorage::CanStore(CMenuObject* object) const {
  return object && object->IsSound() ? 1 : 0;
}

// The caller owns the result. A new code needs a case here as well as a class, or it falls to the
// default and yields null.
std::unique_ptr<CMenuObject> CreateSubStorage(int code) {
  switch (code) {
  case SubStorageObjects:
    return std::make_unique<CObjectAndObjectRectStorage>();
  case SubStorageVariables:
    return std::make_unique<CObjectAndVariableStorage>();
  case SubStorageWindows:
    return std::make_unique<CObjectAndWindowStorage>();
  case SubStoragePages:
    return std::make_unique<CObjectAndPageStorage>();
  case SubStorageNamespaces:
    return std::make_unique<CObjectAndNamespaceStorage>();
  case SubStorageTimers:
    return std::make_unique<CObjectAndTimersStorage>();
  case SubStorageSounds:
    return std::make_unique<CObjectAndSoundStorage>();
  default:
    return nullptr;
  }
}
