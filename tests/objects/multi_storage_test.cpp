/*
 * Exercises how an owner sorts its children into sub-storages by kind and how that split is saved
 * and loaded. Saving puts the owner's own record under key 100 and the non-empty sub-storages
 * under key 101, as pairs of code and nested record. Loading matches those pairs to sub-storages
 * the owner already has, so their order in the record does not matter. Records filled in memory
 * are switched with SetMode(0) before an object loads from them. The kind registry outlives a
 * single test, so each test starts by installing the test kinds again.
 */
#include "test_tree.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

// Flattens a record to its stored bytes, so that two saves can be compared as a whole instead of
// field by field.
std::vector<std::uint8_t> Bytes(const unfs::Settings& record) {
  MemoryReadStream out;
  record.GetRecordBytes(out);
  return out.Bytes();
}

// A window-like owner: pages, variables, timers and sounds.
class TestWindow : public CMultiStorage<TestVisual> {
public:
  TestWindow() : TestVisual(ObjectTypeWindow) {
    // The order of this list is the order in which the sub-storages are added. SubStorageObjects
    // is left out, so asking a window for that list gives null.
    for (int code : {SubStoragePages, SubStorageVariables, SubStorageTimers, SubStorageSounds}) {
      AddSubStorage(CreateSubStorage(code));
    }
  }
  int IsWindow() const override { return 1; }
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }
};

class TestTimer : public TestVisual {
public:
  TestTimer() : TestVisual(ObjectTypeTimer) {}
  int IsVisual() const override { return 0; }
  int IsTimer() const override { return 1; }
};

// The codes of the sub-storage records under key 101, in record order.
std::vector<int> StoredCodes(const std::vector<std::uint8_t>& bytes) {
  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  unfs::Settings subs;
  // Key 101 holds a count under key 0, then pairs: entry k has its code under 2k+1 and its nested
  // record under 2k+2. With three entries the codes sit under keys 1, 3 and 5.
  record.SelectKey(101).ReadNested(subs);
  std::int32_t count = 0;
  subs.SelectKey(0).ReadInt32(count);
  std::vector<int> codes;
  for (int k = 0; k < count; ++k) {
    std::int32_t code = -1;
    subs.SelectKey(2 * k + 1).ReadInt32(code);
    codes.push_back(code);
  }
  return codes;
}

class MultiStorageTest : public ::testing::Test {
protected:
  void SetUp() override { InstallTestKinds(); }
};

TEST_F(MultiStorageTest, SubStoragesRouteChildrenByKind) {
  TestPage page;
  TestObject object;
  TestVariable variable(0, VariableNumber, true);
  TestTimer timer;
  TestSound sound;
  TestWindow window;
  // Routing looks at the kind alone: none of these objects has been added to the page, yet each is
  // given the list that would take it.
  EXPECT_EQ(page.GetStorageFor(&object), page.GetSubStorageList(SubStorageObjects));
  EXPECT_EQ(page.GetStorageFor(&timer), page.GetSubStorageList(SubStorageTimers));
  EXPECT_EQ(page.GetStorageFor(&variable), page.GetVariableList());
  EXPECT_EQ(page.GetStorageFor(&sound), page.GetSubStorageList(SubStorageSounds));
  EXPECT_EQ(page.GetStorageFor(&window), nullptr) << "a menu window lives in no page";
  EXPECT_EQ(page.GetObjectList(), page.GetSubStorageList(SubStorageObjects));
  // GetObjectList means the main list of the owner: the objects of a page, but the pages of a
  // window.
  EXPECT_EQ(window.GetObjectList(), window.GetSubStorageList(SubStoragePages));
  EXPECT_EQ(window.GetStorageFor(&page), window.GetObjectList());
  EXPECT_EQ(window.GetSubStorageList(SubStorageObjects), nullptr);
  EXPECT_EQ(page.CanStoreType(SubStoragePages), 0);
  EXPECT_EQ(window.CanStoreType(SubStoragePages), 1);
  EXPECT_EQ(page.CanStore(&object), 1);
  EXPECT_EQ(page.CanStore(&page), 0);
  TestGroup group;
  EXPECT_EQ(group.FindInChildren(&object), nullptr);
  EXPECT_EQ(group.GetSubStorageList(SubStorageSounds), nullptr);
  // The storage of a group is the multi-storage that holds the sub-storages, while its object list
  // is one of those and a plain list. The next check shows that a sub-storage object reports the
  // group as its parent.
  EXPECT_EQ(group.GetStorage()->IsMultiStorage(), 1);
  EXPECT_EQ(group.GetObjectList()->IsMultiStorage(), 0);
  EXPECT_EQ(group.GetObjectList()->GetObject()->GetParentObject(false, false), &group);
}

TEST_F(MultiStorageTest, OnlyNonEmptySubStoragesAreWritten) {
  TestPage page;
  AddChild(page, std::make_unique<TestObject>());
  unfs::Settings record;
  // The last argument picks the direction: 1 saves into the record, 0 loads from it. The result is
  // 1 on success.
  EXPECT_EQ(page.Serialize(kSerializeAll, record, 1), 1);
  EXPECT_EQ(StoredCodes(Bytes(record)), std::vector<int>{SubStorageObjects});

  AddChild(page, std::make_unique<TestSound>());
  AddChild(page, std::make_unique<TestVariable>(0, VariableNumber, true));
  unfs::Settings both;
  page.Serialize(kSerializeAll, both, 1);
  // The sound was added before the variable but is written after it, because entries follow the
  // order of the sub-storages in the page and not the order of insertion.
  EXPECT_EQ(StoredCodes(Bytes(both)),
            (std::vector<int>{SubStorageObjects, SubStorageVariables, SubStorageSounds}));
}

TEST_F(MultiStorageTest, RecordOrderDoesNotReorderSubStoragesAndRoundTripIsStable) {
  TestPage source;
  AddChild(source, std::make_unique<TestObject>())->GetHead().SetName(u"drawn");
  AddChild(source, std::make_unique<TestVariable>(0, VariableNumber, true))
      ->GetHead()
      .SetName(u"counter");
  unfs::Settings saved;
  source.Serialize(kSerializeAll, saved, 1);
  saved.SetMode(0);

  // The same sub-storage records, listed as 101 then 100, plus one for a code a page lacks.
  unfs::Settings subsIn;
  // The source has an object and a variable, so its record has two entries: objects as codes and
  // record under keys 1 and 2, variables under keys 3 and 4. The nested records are lifted out
  // here to be listed in another order.
  saved.SelectKey(101).ReadNested(subsIn);
  unfs::Settings objects, variables;
  subsIn.SelectKey(2).ReadNested(objects);
  subsIn.SelectKey(4).ReadNested(variables);
  unfs::Settings subs;
  subs.SelectKey(1).WriteInt32(SubStorageVariables);
  subs.SelectKey(2).WriteNested(variables);
  // This entry carries a valid object record under a code the page has no sub-storage for. The
  // load must pass over it, still return 1 and go on to the entry after it.
  subs.SelectKey(3).WriteInt32(SubStorageWindows);
  subs.SelectKey(4).WriteNested(objects);
  subs.SelectKey(5).WriteInt32(SubStorageObjects);
  subs.SelectKey(6).WriteNested(objects);
  subs.SelectKey(0).WriteInt32(3);
  unfs::Settings own;
  // The page's own record is carried over unchanged, so that the id check further down has
  // something to compare.
  saved.SelectKey(100).ReadNested(own);
  unfs::Settings record;
  record.SelectKey(100).WriteNested(own);
  record.SelectKey(101).WriteNested(subs);
  record.SetMode(0);

  TestPage loaded;
  EXPECT_EQ(loaded.Serialize(kSerializeAll, record, 0), 1);
  // The direct children of the page's storage are the sub-storages themselves. The first is still
  // the object list, although the record names the variables first.
  EXPECT_EQ(loaded.GetAt(0)->GetTypeId(), SubStorageObjects);
  EXPECT_EQ(loaded.GetObjectList()->GetCount(), 1);
  EXPECT_EQ(loaded.GetVariableList()->GetCount(), 1);
  EXPECT_EQ(loaded.GetVariableList()->GetAt(0)->GetName(), u"counter");
  EXPECT_TRUE(IsEqualGuid(loaded.GetGuid(), source.GetGuid()));

  unfs::Settings again;
  loaded.Serialize(kSerializeAll, again, 1);
  unfs::Settings first;
  source.Serialize(kSerializeAll, first, 1);
  // Both pages are saved afresh, and the reversed input leaves no trace in the bytes.
  EXPECT_EQ(Bytes(again), Bytes(first));
}

TEST_F(MultiStorageTest, MissingKeysAnnounceAnIncompleteRecord) {
  TestProject project;
  RecordingListener listener;
  project.updates.Register(&listener);
  // Drops whatever was recorded up to this point, so that the count covers the load alone.
  listener.calls.clear();
  unfs::Settings empty;
  empty.SetMode(0);
  // Missing keys are no failure: the load returns 1 and leaves it to the listener to report what
  // was absent.
  EXPECT_EQ(project.Serialize(kSerializeAll, empty, 0), 1);
  EXPECT_EQ(listener.Count(UpdateUISerialized), 2) << "no key 100 and no key 101";
  // The listener is declared after the project and so is destroyed first. Without this call the
  // project would be left with a pointer to a dead listener.
  project.updates.Unregister(&listener);
}

TEST_F(MultiStorageTest, CollectByTypeWalksOwnerSubStoragesAndDescendants) {
  TestPage page;
  TestGroup* group = AddChild(page, std::make_unique<TestGroup>());
  AddChild(*group, std::make_unique<TestObject>());
  AddChild(*group, std::make_unique<TestVariable>(0, VariableNumber, true));
  CMenuObjectList all;
  // Type 0 matches every object reached. The sum is 1 + 4 + 1 + 3 + 2 = 11, so the inner variables
  // of the object are not collected.
  page.CollectByType(all, 0);
  // The page, its 4 sub-storages, the group, its 3 sub-storages, the object and the variable.
  EXPECT_EQ(all.GetCount(), 11);
  CMenuObjectList variableLists;
  page.CollectByType(variableLists, SubStorageVariables);
  ASSERT_EQ(variableLists.GetCount(), 2);
  // The group sits in the page's object list, which is walked with its descendants before the
  // page's variable list is reached.
  EXPECT_EQ(variableLists.GetAt(0), group->GetVariableList()->GetObject()) << "depth first";
  EXPECT_EQ(variableLists.GetAt(1), page.GetVariableList()->GetObject());
}

TEST_F(MultiStorageTest, SubStorageFailureStopsTheLoad) {
  TestPage page;
  AddChild(page, std::make_unique<TestObject>());
  AddChild(page, std::make_unique<TestVariable>(0, VariableNumber, true));
  unfs::Settings saved;
  page.Serialize(kSerializeAll, saved, 1);
  saved.SetMode(0);
  // A page whose object sub-storage fails to load its child keeps no variable afterwards.
  struct FailingObject : TestVisual {
    int Serialize(int, unfs::Settings&, int save) override { return save ? 1 : 0; }
  };
  // Replaces the factory for the type under which the test object was saved, so the load builds a
  // child that returns 0. The registration is global, hence the reinstall at the end of the test.
  RegisterMenuObjectKind(ObjectTypeRectangle, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<FailingObject>();
  });
  TestPage loaded;
  // Objects come before variables in the record, so the failure hits first and the variable entry
  // is not loaded.
  EXPECT_EQ(loaded.Serialize(kSerializeAll, saved, 0), 0);
  EXPECT_EQ(loaded.GetObjectList()->GetCount(), 1) << "children loaded so far stay";
  EXPECT_EQ(loaded.GetVariableList()->GetCount(), 0);
  InstallTestKinds();
}

TEST_F(MultiStorageTest, DeeplyNestedRecordsAreRefusedWithoutExhaustingTheStack) {
  // Group records nested far deeper than any project: each level holds one group.
  unfs::Settings level;
  // Builds the record from the inside out: each pass wraps the previous level as the single child
  // of a new object list. One pass adds four nested records, so 400 passes give 1600 levels of
  // nesting for 400 groups.
  for (int depth = 0; depth < 400; ++depth) {
    unfs::Settings objects;
    unfs::Settings children;
    children.SelectKey(1).WriteInt32(ObjectTypeGroup);
    children.SelectKey(2).WriteNested(level);
    children.SelectKey(0).WriteInt32(1);
    objects.SelectKey(101).WriteNested(children);
    unfs::Settings subs;
    subs.SelectKey(1).WriteInt32(SubStorageObjects);
    subs.SelectKey(2).WriteNested(objects);
    subs.SelectKey(0).WriteInt32(1);
    unfs::Settings next;
    next.SelectKey(101).WriteNested(subs);
    level = std::move(next);
  }
  level.SetMode(0);
  TestGroup group;
  // The result must be 0, and returning at all is half of the check, since loading recurses once
  // more for each nested group.
  EXPECT_EQ(group.Serialize(kSerializeAll, level, 0), 0);
}

} // namespace
