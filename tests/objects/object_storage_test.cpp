/*
 * Tests the plain child list of an owner, here the object list of a project. Objects enter through
 * AddObject, which takes ownership, or AddCopyOfObject, which leaves the original with the caller;
 * the mode decides whether the new child is attached and receives the run mode. A save writes the
 * children as a count and pairs of type and record, and a load replaces the present children with
 * those it can create. A listener on the project counts the notifications, and a counting child
 * shows when objects are deleted. Raw pointers to children are stale after a load that replaces
 * them.
 */
#include "test_tree.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

std::vector<std::uint8_t> Bytes(const unfs::Settings& record) {
  MemoryReadStream out;
  record.GetRecordBytes(out);
  return out.Bytes();
}

// A child whose record comes out empty.
class SilentObject : public TestVisual {
public:
  // Reports success on saving without writing anything, which is different from a failure: the
  // storage has to leave the child out and carry on.
  int Serialize(int flags, unfs::Settings& record, int save) override {
    return save ? 1 : TestVisual::Serialize(flags, record, save);
  }
};

// Counts how often it goes, so that a test sees what a storage deleted.
class CountedObject : public TestVisual {
public:
  // The counter belongs to the test and must outlive every object that points to it, clones
  // included.
  explicit CountedObject(int* deaths) : deaths_(deaths) {}
  ~CountedObject() override { ++*deaths_; }
  std::unique_ptr<CMenuObject> Clone() override {
    // The clone shares the counter, so a copy that is made and thrown away shows up as a death as
    // well.
    auto copy = std::make_unique<CountedObject>(deaths_);
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }

private:
  int* deaths_;
};

// An object list that belongs to a running project, so that notifications reach a listener.
// Inserts through the operation of the mode: the object itself, or a copy of it.
int InsertBy(CObjectStorageBase& storage, std::unique_ptr<CMenuObject>& object, int index,
             unsigned mode) {
  // The two groups of modes treat ownership differently. A copying mode reads the object and
  // leaves it with the caller, while the others take it and empty the pointer on success.
  const bool copies =
      mode == AddObjectClone || mode == AddObjectCopy || mode == AddObjectCloneAlternate;
  // A missing object cannot be passed by reference, so this case answers -1 itself, the result the
  // storage gives for a refusal.
  if (copies) return object ? storage.AddCopyOfObject(*object, index, mode) : -1;
  return storage.AddObject(object, index, mode);
}

class ObjectStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallTestKinds();
    project.updates.Register(&listener);
    // Two views of the same list: the storage interface adds and looks up children, and the menu
    // object behind it is what gets saved and is the parent of the children.
    storage = project.GetObjectList();
    storageObject = storage->GetObject();
    listener.calls.clear();
  }
  // The listener is declared after the project and is destroyed before it, so it has to be taken
  // off the list while both still exist.
  void TearDown() override { project.updates.Unregister(&listener); }

  template <class Kind> Kind* Add(std::unique_ptr<Kind> child) {
    Kind* raw = child.get();
    // AddObject takes a reference to a pointer of the base type, to which a pointer to Kind cannot
    // bind. Ownership is therefore moved over first. If the insertion is refused, the child is
    // deleted here and the caller gets null.
    std::unique_ptr<CMenuObject> owned(child.release());
    // Index -1 appends to the end.
    return storage->AddObject(owned, -1, AddObjectRunMode) >= 0 ? raw : nullptr;
  }
  std::vector<std::uint8_t> Save() {
    unfs::Settings record;
    EXPECT_EQ(storageObject->Serialize(kSerializeAll, record, 1), 1);
    return Bytes(record);
  }
  int Load(const std::vector<std::uint8_t>& bytes, int flags = kSerializeAll) {
    unfs::Settings record;
    record.LoadFromMemory(bytes.data(), bytes.size());
    return storageObject->Serialize(flags, record, 0);
  }

  TestProject project;
  RecordingListener listener;
  CObjectStorageBase* storage = nullptr;
  CMenuObject* storageObject = nullptr;
};

TEST_F(ObjectStorageTest, EmptyStorageSavesAnEmptyRecord) {
  // Empty means no bytes at all, not a record with a count of zero.
  EXPECT_TRUE(Save().empty()) << "no own record (a sub-storage has none) and no children";
  Add(std::make_unique<TestObject>());
  unfs::Settings record;
  storageObject->Serialize(kSerializeAll, record, 1);
  record.SetMode(0);
  EXPECT_FALSE(record.SelectKey(100).HasKey());
  EXPECT_TRUE(record.SelectKey(101).HasKey());
  unfs::Settings withoutChildren;
  // With the children bit cleared the record stays empty even though the list now has a child.
  storageObject->Serialize(kSerializeAll & ~SerializeChildren, withoutChildren, 1);
  EXPECT_EQ(withoutChildren.GetRecordSize(), 0u);
}

TEST_F(ObjectStorageTest, ChildrenWithEmptyRecordsAreSkippedAndNumberingClosesUp) {
  CMenuObject* first = Add(std::make_unique<TestObject>());
  // The silent child stands between two normal ones, so skipping it would leave a gap if the
  // entries were numbered by list position.
  Add(std::make_unique<SilentObject>());
  CMenuObject* third = Add(std::make_unique<TestGroup>());
  const auto bytes = Save();
  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  unfs::Settings children;
  record.SelectKey(101).ReadNested(children);
  std::int32_t value = 0;
  children.SelectKey(0).ReadInt32(value);
  EXPECT_EQ(value, 2);
  children.SelectKey(1).ReadInt32(value);
  EXPECT_EQ(value, first->GetTypeId());
  // The third child is written as the second entry, with its type under key 3 and not key 5. The
  // count of 2 matches the entries written, not the three children in the list.
  children.SelectKey(3).ReadInt32(value);
  EXPECT_EQ(value, third->GetTypeId());
  EXPECT_FALSE(children.SelectKey(5).HasKey());
}

TEST_F(ObjectStorageTest, RoundTripIsByteStableAndKeepsIds) {
  CMenuObject* a = Add(std::make_unique<TestObject>());
  a->GetHead().SetName(u"first");
  AddTestEvent(*a, 1, 3);
  TestGroup* group = Add(std::make_unique<TestGroup>());
  AddChild(*group, std::make_unique<TestObject>())->GetHead().SetName(u"nested");
  const auto bytes = Save();
  // Copied before the load, because the load replaces the children and the pointer to the first
  // one is no longer valid afterwards.
  const GUID firstId = a->GetGuid();

  EXPECT_EQ(Load(bytes), 1);
  ASSERT_EQ(storage->GetCount(), 2);
  EXPECT_TRUE(IsEqualGuid(storage->GetAt(0)->GetGuid(), firstId));
  EXPECT_EQ(storage->GetAt(0)->GetName(), u"first");
  // Loaded children are full members of the tree: they have the list as parent and are attached.
  EXPECT_EQ(storage->GetAt(0)->GetParent(), storageObject);
  EXPECT_EQ(storage->GetAt(0)->IsAttached(), 1);
  CObjectStorageBase* nested = storage->GetAt(1)->GetObjectList();
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->GetCount(), 1);
  EXPECT_EQ(nested->GetAt(0)->GetName(), u"nested");
  // Saving the replaced children gives the same bytes, nested group included.
  EXPECT_EQ(Save(), bytes);
}

TEST_F(ObjectStorageTest, UnknownChildTypesAreSkipped) {
  unfs::Settings child;
  TestObject model;
  model.GetHead().SetName(u"kept");
  model.Serialize(kSerializeAll, child, 1);
  unfs::Settings children;
  // Announces four entries: two of a known type, one of type 99 between them and one with nothing
  // stored. The load gives two children and still returns 1.
  children.SelectKey(0).WriteInt32(4);
  children.SelectKey(1).WriteInt32(ObjectTypeRectangle);
  children.SelectKey(2).WriteNested(child);
  children.SelectKey(3).WriteInt32(99); // no kind has it
  children.SelectKey(4).WriteNested(child);
  children.SelectKey(5).WriteInt32(ObjectTypeRectangle);
  children.SelectKey(6).WriteNested(child);
  // entry 4 lacks its type key
  unfs::Settings record;
  record.SelectKey(101).WriteNested(children);
  record.SetMode(0);
  EXPECT_EQ(storageObject->Serialize(kSerializeAll, record, 0), 1);
  ASSERT_EQ(storage->GetCount(), 2);
  // The third entry has become the child at index 1, so a skipped entry leaves no hole in the
  // list.
  EXPECT_EQ(storage->GetAt(1)->GetName(), u"kept");
}

TEST_F(ObjectStorageTest, LoadingWithoutChildrenBitKeepsChildrenAndAnnouncesIt) {
  Add(std::make_unique<TestObject>());
  const auto bytes = Save();
  // Added after the save, so the bytes hold one child and the list two. A count of 2 after the
  // load shows that the children were left alone.
  Add(std::make_unique<TestObject>());
  listener.calls.clear();
  EXPECT_EQ(Load(bytes, kSerializeAll & ~SerializeChildren), 1);
  EXPECT_EQ(storage->GetCount(), 2);
  EXPECT_EQ(listener.Count(UpdateUISerialized), 2) << "children bit clear and no key 100";

  // A children record without its count deletes the children and adds none.
  unfs::Settings children;
  // The type is there but the count under key 0 is not. The key 101 itself exists, which is why
  // the old children are deleted.
  children.SelectKey(1).WriteInt32(ObjectTypeRectangle);
  unfs::Settings record;
  record.SelectKey(101).WriteNested(children);
  record.SetMode(0);
  listener.calls.clear();
  EXPECT_EQ(storageObject->Serialize(kSerializeAll, record, 0), 1);
  EXPECT_EQ(storage->GetCount(), 0);
  EXPECT_EQ(listener.Count(UpdateUISerialized), 1) << "only key 100 is missing";
}

TEST_F(ObjectStorageTest, AddObjectModes) {
  // The project has to run before the insertions, or a child that receives the run mode would look
  // the same as one that does not.
  project.SetRunMode(RunModeRunning, 1);
  struct Case {
    unsigned mode;
    // What a mode should do: insert the object itself or a copy, attach it, and pass on the run
    // mode of the project.
    bool sameObject, attached, runModePassed;
  };
  // Mode 0 is the one row without the run mode and mode 4 the one row that stays unattached. Modes
  // 2 and 5 insert a copy.
  const std::vector<Case> cases = {{0, true, true, false},
                                   {1, true, true, true},
                                   {2, false, true, true},
                                   {4, true, false, true},
                                   {5, false, true, true}};
  for (const Case& c : cases) {
    auto object = std::make_unique<TestObject>();
    TestObject* raw = object.get();
    std::unique_ptr<CMenuObject> owned(object.release());
    // Inserting at index 0 puts each new child in front of the earlier ones, so it is found at the
    // same place in every round.
    const int index = InsertBy(*storage, owned, 0, c.mode);
    ASSERT_EQ(index, 0) << c.mode;
    CMenuObject* inserted = storage->GetAt(0);
    EXPECT_EQ(inserted == raw, c.sameObject) << c.mode;
    EXPECT_EQ(owned == nullptr, c.sameObject) << "the storage took the object itself";
    EXPECT_EQ(inserted->IsAttached(), c.attached ? 1 : 0) << c.mode;
    EXPECT_EQ(inserted->GetRunMode(), c.runModePassed ? RunModeRunning : RunModeStopped);
    EXPECT_EQ(inserted->GetParent(), storageObject);
    // The original is still alive in both cases, held by the list or by the local pointer, so its
    // id can be compared.
    EXPECT_TRUE(IsEqualGuid(inserted->GetGuid(), raw->GetGuid())) << "a clone keeps the id";
  }
}

TEST_F(ObjectStorageTest, RefusedInsertionsChangeNothingAndKeepNothing) {
  int deaths = 0;
  TestGroup other;
  auto object = std::make_unique<CountedObject>(&deaths);
  CountedObject* raw = object.get();
  std::unique_ptr<CMenuObject> owned(object.release());
  // Sets a parent without adding the object there, as a mark that a refused insertion must not
  // change.
  raw->SetParent(&other);

  // The list is empty, so 3 lies beyond its end. The value -2 lies below -1, which stands for
  // appending.
  for (unsigned mode : {0u, 1u, 2u, 4u, 5u}) {
    EXPECT_EQ(InsertBy(*storage, owned, 3, mode), -1) << "index beyond the list";
    EXPECT_EQ(InsertBy(*storage, owned, -2, mode), -1);
  }
  EXPECT_EQ(storage->AddObject(owned, 0, 6), -1) << "mode above 5";
  EXPECT_EQ(storage->AddCopyOfObject(*owned, 0, 6), -1);
  EXPECT_EQ(storage->AddObject(owned, 0, AddObjectClone), -1) << "a copying mode copies";
  EXPECT_EQ(storage->AddCopyOfObject(*owned, 0, AddObjectRunMode), -1) << "and only it";
  EXPECT_EQ(InsertBy(*storage, owned, 0, AddObjectCopy), -1) << "no insert copy: no null";
  std::unique_ptr<CMenuObject> none;
  EXPECT_EQ(storage->AddObject(none, 0, AddObjectPlain), -1);
  EXPECT_EQ(storage->GetCount(), 0);
  EXPECT_EQ(raw->GetParent(), &other) << "a refused object keeps its parent";
  // A clone would have raised the shared counter when it was dropped, so 0 means that the refusal
  // comes before any copying.
  EXPECT_EQ(deaths, 0) << "no clone was made and dropped";
  ASSERT_NE(owned, nullptr);
  // The caller still owns the object after all the refusals, and this is its one and only death.
  owned.reset();
  EXPECT_EQ(deaths, 1);
}

TEST_F(ObjectStorageTest, StorageDeletesItsChildren) {
  int deaths = 0;
  {
    // The inner block ends the life of the group, and its two children must go with it.
    TestGroup group;
    AddChild(group, std::make_unique<CountedObject>(&deaths));
    AddChild(group, std::make_unique<CountedObject>(&deaths));
  }
  EXPECT_EQ(deaths, 2);
}

TEST_F(ObjectStorageTest, LookupsByIdAndName) {
  CMenuObject* a = Add(std::make_unique<TestObject>());
  CMenuObject* b = Add(std::make_unique<TestObject>());
  CMenuObject* c = Add(std::make_unique<TestObject>());
  // Gives the first two children the same id, at indexes 0 and 1, and the third the null id, which
  // must not be found even though a child has it.
  b->SetGuid(a->GetGuid());
  c->SetGuid(platform::GUID_NULL);
  EXPECT_EQ(storage->FindIndexByGuid(a->GetGuid()), 1) << "the higher of two equal ids";
  EXPECT_EQ(storage->FindIndexByGuid(platform::GUID_NULL), -1);
  EXPECT_EQ(storage->FindIndexByGuid(CreateNewGuid()), -1);
  a->GetHead().SetName(u"Name");
  b->GetHead().SetName(u"NAME");
  // Equal names are settled the other way round from equal ids: the lower index wins, with case
  // ignored.
  EXPECT_EQ(storage->FindByName(u"name"), a);
  EXPECT_EQ(storage->FindByName(u"other"), nullptr);
}

TEST_F(ObjectStorageTest, RunModeReachesDescendantsOnlyWhenPropagated) {
  TestGroup* group = Add(std::make_unique<TestGroup>());
  CMenuObject* child = AddChild(*group, std::make_unique<TestObject>());
  // With 0 as second argument the mode stays on the group. With 1, as in the call on the project
  // below, it goes down to children and their inner variables.
  group->SetRunMode(RunModeRunning, 0);
  EXPECT_EQ(group->GetRunMode(), RunModeRunning);
  EXPECT_EQ(child->GetRunMode(), RunModeStopped);
  project.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(child->GetRunMode(), RunModeRunning);
  EXPECT_EQ(child->GetInnerVariable(6)->GetRunMode(), RunModeRunning);
}

TEST_F(ObjectStorageTest, ForwardersReachEveryChild) {
  TestGroup* group = Add(std::make_unique<TestGroup>());
  CMenuObject* child = AddChild(*group, std::make_unique<TestObject>());
  // The child is two levels down, so the question has to pass through the lists of the project and
  // of the group.
  EXPECT_EQ(project.ContainsObject(child), 1);
  EXPECT_EQ(group->ContainsObject(&project), 0);
  EXPECT_EQ(project.IsObjectActive(child->GetGuid()), 1);
  // The child count covers direct children only: the project reports the group, and the object
  // inside it is counted by the group.
  EXPECT_EQ(project.GetChildCount(), 1);
  EXPECT_EQ(group->GetChildCount(), 1);
  EXPECT_EQ(project.HasContent(), 1) << "the object's inner variables";
  EXPECT_EQ(project.HasPersistentValue(), 0);
  CMenuObjectList all;
  project.CollectByType(all, ObjectTypeRectangle);
  ASSERT_EQ(all.GetCount(), 1);
  EXPECT_EQ(all.GetAt(0), child);
  // A list object is neither an owner nor part of a name; it is the project around it that counts
  // as the owner.
  EXPECT_EQ(storage->GetObject()->IsOwnerObject(), 0);
  EXPECT_EQ(storage->GetObject()->IsNameOwner(), 0);
  EXPECT_EQ(project.IsOwnerObject(), 1);
}

} // namespace
