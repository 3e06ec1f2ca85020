/*
 * Adds children to a storage's owning list and searches that list. Both add calls check mode and
 * index first, then release the object into one shared insertion, which links the child to its
 * parent before attaching it or passing a run mode. The searches look at direct children only, not
 * deeper in the tree.
 */
#include "objects/object_storage.h"

#include "objects/object_kind_registry.h"
#include "platform/base/encoding.h"

// One counter for all storage types, so nesting through different kinds adds up: level 200 still
// loads, level 201 is refused.
int StorageLoadDepth::depth_ = 0;

CObjectStorageBase::~CObjectStorageBase() = default;

std::unique_ptr<CMenuObject> CObjectStorageBase::CreateObject(int typeId) {
  return CreateMenuObject(typeId, RECT{});
}

int CObjectStorageBase::AddObject(std::unique_ptr<CMenuObject>& object, int index, unsigned mode) {
  if (mode != AddObjectPlain && mode != AddObjectRunMode && mode != AddObjectUnattached) return -1;
  if (!object) return -1;
  if (index == -1) index = GetCount();
  // Everything is checked before anything changes: a refused insertion leaves the object's
  // parent and host as they were.
  if (index < 0 || index > GetCount()) return -1;
  CMenuObject& inserted = *object.release(); // the storage owns it now
  Insert(inserted, index, mode);
  return index;
}

int CObjectStorageBase::AddCopyOfObject(CMenuObject& object, int index, unsigned mode) {
  if (mode != AddObjectClone && mode != AddObjectCopy && mode != AddObjectCloneAlternate) {
    return -1;
  }
  if (index == -1) index = GetCount();
  // Checked before a copy is made: a refused insertion makes none.
  if (index < 0 || index > GetCount()) return -1;
  std::unique_ptr<CMenuObject> copy =
      mode == AddObjectCopy ? object.CreateInsertCopy() : object.Clone();
  if (!copy) return -1;
  Insert(*copy.release(), index, mode);
  return index;
}

void CObjectStorageBase::Insert(CMenuObject& inserted, int index, unsigned mode) {
  CMenuObject* self = GetObject();
  inserted.SetParent(self);
  // A storage without a host leaves the child's host as it was.
  if (self && self->GetHost()) inserted.SetHost(self->GetHost());
  InsertAt(index, &inserted);
  if (mode != AddObjectUnattached) inserted.SetAttached(1);
  // The final 1 asks the child to pass the mode on to its own children; a storage without an
  // object gives mode 0.
  if (mode != AddObjectPlain) inserted.SetRunMode(self ? self->GetRunMode() : 0, 1);
}

int CObjectStorageBase::FindIndexByGuid(const GUID& id) const {
  if (IsEqualGuid(id, platform::GUID_NULL)) return -1;
  for (int i = GetCount() - 1; i >= 0; --i) {
    const CMenuObject* child = GetAt(i);
    if (child && IsEqualGuid(child->GetGuid(), id)) return i;
  }
  return -1;
}

CMenuObject* CObjectStorageBase::FindByName(std::u16string_view name) const {
  for (int i = 0; i < GetCount(); ++i) {
    CMenuObject* child = GetAt(i);
    if (child && platform::EqualsNoCase(child->GetName(), name)) return child;
  }
  return nullptr;
}
