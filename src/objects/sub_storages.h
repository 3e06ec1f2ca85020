#pragma once
// The typed sub-storages of multi-storages. Each is a storage whose own type id is its
// SubStorageCode and whose owner flag is 0, so that names, paths and only-owners walks pass
// over it to the real owner; it has no records, events or states of its own.

#include "objects/object_storage.h"

template <int Code> class CTypedSubStorage : public CObjectStorage<CMenuObject> {
public:
  CTypedSubStorage() {
    SetTypeId(Code);
    SetOwnerFlag(0);
  }
};

// 100: the drawn and hosted objects of a page, group or union.
class CObjectAndObjectRectStorage : public CTypedSubStorage<SubStorageObjects> {
public:
  // Objects with a look that a page, group or union holds: not pages, not top-level windows,
  // and no variables, timers or sounds (which have sub-storages of their own).
  int CanStore(CMenuObject* object) const override;
};

// 101: variables.
class CObjectAndVariableStorage : public CTypedSubStorage<SubStorageVariables> {
public:
  int CanStore(CMenuObject* object) const override;
};

// 102: windows.
class CObjectAndWindowStorage : public CTypedSubStorage<SubStorageWindows> {
public:
  int CanStore(CMenuObject* object) const override;
  int IsNameOwner() const override { return 0; }
};

// 105: pages.
class CObjectAndPageStorage : public CTypedSubStorage<SubStoragePages> {
public:
  int CanStore(CMenuObject* object) const override;
  int CanStoreType(int code) const override { return code == SubStoragePages ? 1 : 0; }
};

// 106: variable namespaces.
class CObjectAndNamespaceStorage : public CTypedSubStorage<SubStorageNamespaces> {
public:
  int CanStore(CMenuObject* object) const override;
};

// 109: timer objects.
class CObjectAndTimersStorage : public CTypedSubStorage<SubStorageTimers> {
public:
  int CanStore(CMenuObject* object) const override;
};

// 110: sound objects.
class CObjectAndSoundStorage : public CTypedSubStorage<SubStorageSounds> {
public:
  int CanStore(CMenuObject* object) const override;
};

// A new empty sub-storage of a code; null for a code that names none.
[[nodiscard]] std::unique_ptr<CMenuObject> CreateSubStorage(int code);
