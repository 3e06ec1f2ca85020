#pragma once
// Storages: nodes of the tree that own a list of child objects (typed sub-storages, groups,
// unions, pages, windows, variable namespaces, the project). CObjectStorageBase is the list;
// CObjectStorage<T> joins it to an object of kind T, passes the tree-wide operations on to
// every child and stores the children in the storage record.
//
// Storage record (numeric keys):
//   100  nested: the storage object's own record (T's Serialize), when it holds an entry
//   101  nested, with flags bit 8 and at least one child written:
//          0 count n; 2k+1 type id of child k; 2k+2 its record
// Loading replaces the children (re-created by type through CreateObject; records of types
// that no kind makes are skipped), then loads the own record. A record lacking key 100 or 101
// (or a load without bit 8) sends update notification 15.

#include "model/object_type_id.h"
#include "objects/menu_object.h"
#include "storage/vector_ptr.h"

#include <memory>
#include <string_view>

// Modes of CObjectStorageBase::AddObject.
enum AddObjectMode : unsigned {
  AddObjectPlain = 0,      // the object, attached, run mode not passed (loading)
  AddObjectRunMode = 1,    // the object, attached, run mode passed
  AddObjectClone = 2,      // its clone
  AddObjectCopy = 3,       // what its CreateInsertCopy answers
  AddObjectUnattached = 4, // the object, not attached (not drawn), run mode passed
  AddObjectCloneAlternate = 5,
};

class CObjectStorageBase : public CVectorPtr<CMenuObject> {
public:
  // An owning list: the storage deletes its children.
  CObjectStorageBase() : CVectorPtr<CMenuObject>(true) {}
  CObjectStorageBase(const CObjectStorageBase&) = delete;
  CObjectStorageBase& operator=(const CObjectStorageBase&) = delete;
  virtual ~CObjectStorageBase();

  // The object the storage itself is.
  virtual CMenuObject* GetObject() = 0;
  virtual int IsMultiStorage() const { return 0; }

  // A new object of a stored type through the kind table; null for a type no kind makes.
  [[nodiscard]] static std::unique_ptr<CMenuObject> CreateObject(int typeId);
  // Inserts before the element at index (index == count appends); -1 outside 0..count.
  int InsertAt(int index, CMenuObject* object) {
    return CVectorPtr<CMenuObject>::InsertAt(index, object);
  }
  // Inserts the object itself at index (-1 appends) with mode 0, 1 or 4: it gets the storage
  // object as parent and its host, is attached unless the mode is 4, and receives the storage
  // object's run mode unless the mode is 0. Answers the index, and the storage owns the object
  // (object is left null). -1 for another mode, a null object or an index outside 0..count;
  // then nothing changes and the object stays the caller's.
  int AddObject(std::unique_ptr<CMenuObject>& object, int index, unsigned mode);
  // The same for a clone (modes 2, 5) or the insert copy (3) of an object that stays the
  // caller's; -1 also when there is nothing to insert.
  int AddCopyOfObject(CMenuObject& object, int index, unsigned mode);
  // The index of the last child whose id equals id; -1 for none or for the null id.
  int FindIndexByGuid(const GUID& id) const;
  // The first child whose name equals name without regard to case; null when none.
  CMenuObject* FindByName(std::u16string_view name) const;

private:
  // Places the object at index, which the caller has checked.
  void Insert(CMenuObject& inserted, int index, unsigned mode);
};

// Keeps the nesting of storage records that a load walks through within bounds: records nest
// as deep as the bytes allow, and every level costs stack.
class StorageLoadDepth {
public:
  static constexpr int kMaxDepth = 200;
  StorageLoadDepth() { ++depth_; }
  ~StorageLoadDepth() { --depth_; }
  StorageLoadDepth(const StorageLoadDepth&) = delete;
  StorageLoadDepth& operator=(const StorageLoadDepth&) = delete;
  bool Exceeded() const { return depth_ > kMaxDepth; }

private:
  static int depth_;
};

template <class T> class CObjectStorage : public CObjectStorageBase, public virtual T {
public:
  CObjectStorage() = default;
  // Deletes the children (each child's destructor), then T's part goes.
  ~CObjectStorage() override { Clear(true); }

  CMenuObject* GetObject() override { return this; }

  void SetRunMode(int mode, int propagate) override {
    T::SetRunMode(mode, propagate);
    if (!propagate) return;
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->SetRunMode(mode, propagate);
    }
  }
  int SetCurrentState(const GUID& stateId) override {
    int changed = T::SetCurrentState(stateId);
    for (int i = GetCount() - 1; i >= 0; --i) {
      if (CMenuObject* child = GetAt(i)) changed |= child->SetCurrentState(stateId);
    }
    return changed != 0 ? 1 : 0;
  }
  int HasContent() override {
    if (T::HasContent()) return 1;
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i); child && child->HasContent()) return 1;
    }
    return 0;
  }
  void Bind() override {
    T::Bind();
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->SetParent(GetObject());
    }
  }
  void CollectLocalizable(CLocalizeList& list) override {
    T::CollectLocalizable(list);
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->CollectLocalizable(list);
    }
  }
  void SetScale(double x, double y) override {
    T::SetScale(x, y);
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->SetScale(x, y);
    }
  }
  int IsOwnerObject() const override { return ownerFlag_; }
  int IsNameOwner() const override { return this->IsOwnerObject(); }
  CObjectStorageBase* GetStorage() override { return this; }
  int GetChildCount() override {
    CObjectStorageBase* list = this->GetObjectList();
    return list ? list->GetCount() : 0;
  }
  int CanStore(CMenuObject* object) const override = 0;
  int HasGuid(const GUID& id) override {
    if (IsEqualGuid(id, this->GetGuid())) return 1;
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i); child && child->HasGuid(id)) return 1;
    }
    return 0;
  }
  int ContainsObject(const CMenuObject* object) override {
    if (object == GetObject()) return 1;
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i); child && child->ContainsObject(object)) return 1;
    }
    return 0;
  }
  int HasPersistentValue() const override {
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i); child && child->HasPersistentValue()) return 1;
    }
    return 0;
  }
  int IsObjectActive(const GUID& id) override {
    if (IsEqualGuid(id, this->GetGuid())) return 1;
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i); child && child->IsObjectActive(id)) return 1;
    }
    return 0;
  }
  void Refresh() override {
    T::Refresh();
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->Refresh();
    }
  }
  int StoreValue(int save, unfs::Settings& record) override {
    int any = T::StoreValue(save, record);
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i); child && child->StoreValue(save, record)) any = 1;
    }
    return any;
  }
  int Serialize(int flags, unfs::Settings& record, int save) override {
    return SerializeStorage(flags, record, save);
  }
  void CollectByType(CMenuObjectList& list, int type) override {
    if (type == 0 || type == this->GetTypeId()) list.PushBack(GetObject());
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->CollectByType(list, type);
    }
  }
  CMenuObject* FindByGuid(const GUID& id) override {
    if (CMenuObject* found = T::FindByGuid(id)) return found;
    if (IsEqualGuid(id, platform::GUID_NULL)) return nullptr;
    for (int i = 0; i < GetCount(); ++i) {
      CMenuObject* child = GetAt(i);
      if (CMenuObject* found = child ? child->FindByGuid(id) : nullptr) return found;
    }
    return nullptr;
  }
  CMenuObject* FindOwnerOf(const GUID& id) override {
    for (int i = 0; i < GetCount(); ++i) {
      CMenuObject* child = GetAt(i);
      if (CMenuObject* found = child ? child->FindOwnerOf(id) : nullptr) return found;
    }
    return nullptr;
  }
  void Detach() override {
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->Detach();
    }
  }
  void InvalidateHostedWindow(const RECT& rect) override {
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->InvalidateHostedWindow(rect);
    }
  }
  void RepaintHostedFrame(const RECT& rect) override {
    for (int i = 0; i < GetCount(); ++i) {
      if (CMenuObject* child = GetAt(i)) child->RepaintHostedFrame(rect);
    }
  }

  int GetOwnerFlag() const { return ownerFlag_; }

protected:
  // Typed sub-storages set 0, so that only-owners walks pass over them.
  void SetOwnerFlag(int flag) { ownerFlag_ = flag; }

  // The storage record described at the top of this file.
  int SerializeStorage(int flags, unfs::Settings& record, int save);
  // Writes the own record (key 100) and the saved children (key 101); shared by storages and
  // multi-storages, whose records are written alike and differ only in how they load.
  int SaveStorage(int flags, unfs::Settings& record);

private:
  int ownerFlag_ = 1;
};

template <class T> int CObjectStorage<T>::SaveStorage(int flags, unfs::Settings& record) {
  unfs::Settings own;
  const int ownResult = T::Serialize(flags, own, 1);
  if (ownResult < 1) return ownResult;
  if (own.GetRecordSize() != 0) record.SelectKey(100).WriteNested(own);
  if ((flags & SerializeChildren) && !IsEmpty()) {
    unfs::Settings children;
    int written = 0;
    for (int i = 0; i < GetCount(); ++i) {
      CMenuObject* child = GetAt(i);
      if (!child || !child->IsSaved()) continue;
      unfs::Settings nested;
      const int childResult = child->Serialize(flags, nested, 1);
      if (childResult < 1) return childResult;
      if (nested.GetRecordSize() == 0) continue;
      children.SelectKey(2 * written + 1).WriteInt32(child->GetTypeId());
      children.SelectKey(2 * written + 2).WriteNested(nested);
      ++written;
    }
    if (written > 0) {
      children.SelectKey(0).WriteInt32(written);
      record.SelectKey(101).WriteNested(children);
    }
  }
  return 1;
}

template <class T>
int CObjectStorage<T>::SerializeStorage(int flags, unfs::Settings& record, int save) {
  if (save) return SaveStorage(flags, record);

  StorageLoadDepth depth;
  if (depth.Exceeded()) return 0;
  if ((flags & SerializeChildren) && record.SelectKey(101).HasKey()) {
    Clear(true);
    unfs::Settings children;
    record.ReadNested(children);
    std::int32_t count = 0;
    children.SelectKey(0).ReadInt32(count);
    if (count > 0x7FFE) count = 0x7FFE; // keys 2k + 1 and 2k + 2 are 16-bit
    for (int k = 0; k < count; ++k) {
      std::int32_t type = -1;
      children.SelectKey(2 * k + 1).ReadInt32(type);
      std::unique_ptr<CMenuObject> made = CreateObject(type);
      if (!made) continue;
      const int index = AddObject(made, -1, AddObjectPlain);
      CMenuObject* child = GetAt(index);
      if (!child) continue;
      unfs::Settings nested;
      children.SelectKey(2 * k + 2).ReadNested(nested);
      const int childResult = child->Serialize(flags, nested, 0);
      if (childResult < 1) return childResult;
    }
  } else {
    this->NotifyUpdateUI(UpdateUISerialized, nullptr, 0);
  }
  if (record.SelectKey(100).HasKey()) {
    unfs::Settings own;
    record.ReadNested(own);
    const int ownResult = T::Serialize(flags, own, 0);
    if (ownResult < 1) return ownResult;
  } else {
    this->NotifyUpdateUI(UpdateUISerialized, nullptr, 0);
  }
  return 1;
}
