#pragma once
// Multi-storages: owners (pages, windows, groups, unions, namespaces, the project) whose
// children are typed sub-storages, one per kind of child, created by the owner's constructor
// and never added or removed by a load.
//
// Multi-storage record (numeric keys):
//   100  nested: the owner's own record (T's Serialize), when it holds an entry
//   101  nested, with flags bit 8 and at least one sub-storage written:
//          0 count n; 2k+1 the SubStorageCode of sub-storage k; 2k+2 its storage record
// Loading reads the own record first, then hands each stored sub-storage record to the
// owner's sub-storage of that code; a code the owner lacks is skipped.

#include "objects/object_storage.h"

template <class T> class CMultiStorage : public CObjectStorage<T> {
public:
  CMultiStorage() = default;

  int IsMultiStorage() const override { return 1; }
  std::unique_ptr<CMenuObject> Clone() override = 0;

  // The list of the first sub-storage that accepts the object.
  CObjectStorageBase* GetStorageFor(CMenuObject* object) override {
    for (int i = 0; i < this->GetCount(); ++i) {
      CMenuObject* sub = this->GetAt(i);
      if (sub && sub->CanStore(object)) return sub->GetStorage();
    }
    return nullptr;
  }
  // The list of the first sub-storage.
  CObjectStorageBase* GetObjectList() override {
    CMenuObject* first = this->GetAt(0);
    return first ? first->GetStorage() : nullptr;
  }
  CObjectStorageBase* GetVariableList() override { return GetSubStorageList(SubStorageVariables); }
  // The list of the first sub-storage whose code equals code.
  CObjectStorageBase* GetSubStorageList(int code) override {
    for (int i = 0; i < this->GetCount(); ++i) {
      CMenuObject* sub = this->GetAt(i);
      if (sub && sub->GetTypeId() == code) return sub->GetStorage();
    }
    return nullptr;
  }
  CMenuObject* FindInChildren(const void* argument) override {
    for (int i = 0; i < this->GetCount(); ++i) {
      CMenuObject* sub = this->GetAt(i);
      if (CMenuObject* found = sub ? sub->FindInChildren(argument) : nullptr) return found;
    }
    return nullptr;
  }
  // Appends the sub-storage, which the owner owns from now on; 1.
  int AddSubStorage(std::unique_ptr<CMenuObject> storage) override {
    if (!storage) return 1;
    storage->SetParent(this->GetObject());
    this->PushBack(storage.release());
    return 1;
  }
  int CanStore(CMenuObject* object) const override {
    for (int i = 0; i < this->GetCount(); ++i) {
      if (CMenuObject* sub = this->GetAt(i); sub && sub->CanStore(object)) return 1;
    }
    return 0;
  }
  int CanStoreType(int code) const override {
    for (int i = 0; i < this->GetCount(); ++i) {
      if (CMenuObject* sub = this->GetAt(i); sub && sub->CanStoreType(code)) return 1;
    }
    return 0;
  }
  int Serialize(int flags, unfs::Settings& record, int save) override {
    return SerializeMultiStorage(flags, record, save);
  }

protected:
  // The multi-storage record described at the top of this file.
  int SerializeMultiStorage(int flags, unfs::Settings& record, int save);
};

template <class T>
int CMultiStorage<T>::SerializeMultiStorage(int flags, unfs::Settings& record, int save) {
  if (save) return this->SaveStorage(flags, record);

  StorageLoadDepth depth;
  if (depth.Exceeded()) return 0;
  if (record.SelectKey(100).HasKey()) {
    unfs::Settings own;
    record.ReadNested(own);
    const int ownResult = T::Serialize(flags, own, 0);
    if (ownResult < 1) return ownResult;
  } else {
    this->NotifyUpdateUI(UpdateUISerialized, nullptr, 0);
  }
  if ((flags & SerializeChildren) && record.SelectKey(101).HasKey()) {
    unfs::Settings subs;
    record.ReadNested(subs);
    std::int32_t count = 0;
    subs.SelectKey(0).ReadInt32(count);
    if (count > 0x7FFE) count = 0x7FFE; // keys 2k + 1 and 2k + 2 are 16-bit
    for (int k = 0; k < count; ++k) {
      std::int32_t code = -1;
      subs.SelectKey(2 * k + 1).ReadInt32(code);
      CObjectStorageBase* list = GetSubStorageList(code);
      unfs::Settings nested;
      subs.SelectKey(2 * k + 2).ReadNested(nested);
      CMenuObject* sub = list ? list->GetObject() : nullptr;
      if (!sub) continue;
      const int subResult = sub->Serialize(flags, nested, 0);
      if (subResult < 1) return subResult;
    }
    return 1;
  }
  this->NotifyUpdateUI(UpdateUISerialized, nullptr, 0);
  return 1;
}
