#include "objects/object_storage.h"

#include "objects/object_kind_registry.h"
#include "platform/base/encoding.h"

int StorageLoadDepth::depth_ = 0;

CObjectStorageBase::~CObjectStorageBase() = default;

std::unique_ptr<CMenuObject> CObjectStorageBase::CreateObject(int typeId) {
  return CreateMenuObject(typeId, RECT{});
}

int CObjectStorageBase::AddObject(CMenuObject* object, int index, unsigned mode) {
  if (mode > AddObjectCloneAlternate || !object) return -1;
  if (index == -1) index = GetCount();
  // Everything is checked before anything changes: a refused insertion leaves the object's
  // parent and host as they were and keeps no copy.
  if (index < 0 || index > GetCount()) return -1;
  std::unique_ptr<CMenuObject> copy;
  CMenuObject* inserted = object;
  if (mode == AddObjectClone || mode == AddObjectCloneAlternate) {
    copy = object->Clone();
    inserted = copy.get();
  } else if (mode == AddObjectCopy) {
    copy = object->CreateInsertCopy();
    inserted = copy.get();
  }
  if (!inserted) return -1;

  CMenuObject* self = GetObject();
  inserted->SetParent(self);
  if (self && self->GetHost()) inserted->SetHost(self->GetHost());
  if (InsertAt(index, inserted) < 0) return -1;
  copy.release(); // the storage owns it now
  if (mode != AddObjectUnattached) inserted->SetAttached(1);
  if (mode != AddObjectPlain) inserted->SetRunMode(self ? self->GetRunMode() : 0, 1);
  return index;
}

int CObjectStorageBase::AddObject(std::unique_ptr<CMenuObject>& object, int index, unsigned mode) {
  const int result = AddObject(object.get(), index, mode);
  const bool taken = result >= 0 && (mode == AddObjectPlain || mode == AddObjectRunMode ||
                                     mode == AddObjectUnattached);
  if (taken) object.release();
  return result;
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
