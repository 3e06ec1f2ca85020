/*
 * Exercises a menu object's events, style flags, run mode, records and parent links on a small
 * tree of test kinds. Firing an event first sets the state variable tied to its type, then runs
 * the matching records that are switched on, have an action and pass their trigger and condition.
 * Variables and actions write to one shared log, so many tests prove an order by comparing that
 * log; it has to be empty at the start and is cleared again between steps.
 */
#include "test_tree.h"

#include "model/state_ids.h"
#include "objects/menu_object_path.h"
#include "objects/menu_player_base.h"

#include <gtest/gtest.h>

using namespace tree_test;

namespace {

// The project takes ownership of the object, and the tests keep only a raw pointer to it. Adding
// can fail and return null, hence the assertion before any test uses the pointer.
class MenuObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallTestKinds();
    Log().clear();
    object = project.Add(std::make_unique<TestObject>());
    ASSERT_NE(object, nullptr);
  }
  TestProject project;
  TestObject* object = nullptr;
};

// Three records are attached, two for type 4 and one for type 5. Firing type 4 sets MouseOver and
// then runs 1 and 3 in list order, passing over 2. The second part shows that a type may set a
// variable without having any record, as 7 and 20 do.
TEST_F(MenuObjectTest, FireEventSetsStateVariablesBeforeRecordsRun) {
  AddTestEvent(*object, 4, 1);
  AddTestEvent(*object, 5, 2);
  AddTestEvent(*object, 4, 3);
  object->FireEvent(4, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"set MouseOver=1", "run 1", "run 3"}));

  Log().clear();
  object->FireEvent(7, nullptr);
  object->FireEvent(20, nullptr);
  object->FireEvent(5, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"set MouseLBtnDown=0", "set CheckState=1",
                                             "set MouseOver=0", "run 2"}));
  // A type that drives no state variable sets nothing.
  Log().clear();
  object->FireEvent(1, nullptr);
  EXPECT_TRUE(Log().empty());
}

TEST_F(MenuObjectTest, FireEventOnInactiveOrDetachedObjectDoesNothing) {
  AddTestEvent(*object, 4, 1);
  project.inactive.insert(object->GetGuid());
  object->FireEvent(4, nullptr);
  EXPECT_TRUE(Log().empty());
  // The variable still has no text, so an inactive object is stopped before its state variables
  // are set, not just before its records run.
  EXPECT_EQ(tree_test::Narrow(static_cast<TestVariable*>(object->GetInnerVariable(6))->ValueText()),
            "");

  TestObject loose; // in no project
  AddTestEvent(loose, 4, 9);
  loose.FireEvent(4, nullptr);
  EXPECT_TRUE(Log().empty());
}

// Builds five records of type 1, four of which fail for a different reason: switched off, trigger
// not matched, no action, condition false. The first firing therefore runs only record 2. The
// second passes a matching 7 and follows a MouseOver of 1, which lets records 3 and 4 run as well.
TEST_F(MenuObjectTest, SwitchedOffActionTriggerAndConditionAreSkipped) {
  AddTestEvent(*object, 1, 1, /*state=*/0);
  AddTestEvent(*object, 1, 2);
  auto withTrigger = std::make_unique<TestEvent>(1);
  withTrigger->trigger.wanted = 7;
  auto action = std::make_unique<TestAction>();
  action->tag = 3;
  withTrigger->SetAction(std::move(action));
  object->AddEvent(std::move(withTrigger), -1);
  auto noAction = std::make_unique<TestEvent>(1);
  object->AddEvent(std::move(noAction), -1);
  auto conditional = std::make_unique<TestEvent>(1);
  conditional->SetConditionFlag(1);
  conditional->SetConditionText(u"MouseOver");
  auto conditionalAction = std::make_unique<TestAction>();
  conditionalAction->tag = 4;
  conditional->SetAction(std::move(conditionalAction));
  object->AddEvent(std::move(conditional), -1);

  object->FireEvent(1, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"run 2"}));

  Log().clear();
  int seven = 7;
  object->FireEvent(4, nullptr); // MouseOver := 1, which the condition reads
  // Drops the "set MouseOver=1" entry that the previous call has just logged.
  Log().clear();
  object->FireEvent(1, &seven);
  EXPECT_EQ(Log(), (std::vector<std::string>{"run 2", "run 3", "run 4"}));
}

// A condition counts only while its flag is set: flag 0 with the text "0" is true. With the flag
// set, empty text is true, and a syntax error or an unknown name is false. A fraction alone is not
// enough, since 0.5 is false while 2.5 is true.
TEST_F(MenuObjectTest, ConditionsEvaluateAsBooleans) {
  struct Case {
    int flag;
    std::u16string text;
    bool runs;
  };
  const std::vector<Case> cases = {
      {1, u"", true},     {0, u"0", true},        {1, u"0", false},
      {1, u"1", true},    {1, u"0.5", false},     {1, u"2.5", true},
      {1, u"1 +", false}, {1, u"Nowhere", false}, {1, u"CheckState = 0", true},
  };
  object->FireEvent(21, nullptr); // CheckState := 0
  for (const Case& c : cases) {
    TestEvent event(1);
    event.SetConditionFlag(c.flag);
    event.SetConditionText(c.text);
    // The event is never added to the object's list. The parent link is what lets names such as
    // CheckState resolve to the object's variables.
    event.SetParent(object);
    EXPECT_EQ(event.IsConditionTrue(), c.runs ? 1 : 0) << tree_test::Narrow(c.text);
  }
}

// The first action removes the object that is still inside FireEvent. The loop then has to stop
// without touching the object or its remaining records, so "run 2" must not appear.
TEST_F(MenuObjectTest, ActionThatDeletesItsObjectEndsTheLoopSafely) {
  TestObject* doomed = project.Add(std::make_unique<TestObject>());
  const CMenuObject* doomedObject = doomed; // compared only after it is gone
  TestAction* first = AddTestEvent(*doomed, 1, 1);
  AddTestEvent(*doomed, 1, 2);
  first->hook = [&] {
    CObjectStorageBase* list = project.GetObjectList();
    // The list owns the object, so removing the entry destroys it while its own call is still on
    // the stack.
    list->RemoveAt(list->Find(doomed));
  };
  doomed->FireEvent(1, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"run 1"}));
  EXPECT_EQ(project.GetObjectList()->Find(doomedObject), -1);
}

TEST_F(MenuObjectTest, ActionThatReplacesTheEventsSkipsTheRemovedRecords) {
  TestAction* first = AddTestEvent(*object, 1, 1);
  AddTestEvent(*object, 1, 2);
  first->hook = [&] {
    // Loading a record replaces the event list: the records of the running snapshot go.
    unfs::Settings empty;
    empty.SetMode(0);
    // The qualified call runs the base class's loading directly. Reading from empty settings
    // leaves the object without events, so record 2, which was due to run next, is gone and has to
    // be skipped.
    object->CMenuObject::Serialize(kSerializeAll, empty, 0);
  };
  object->FireEvent(1, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"run 1"}));
  EXPECT_FALSE(object->HasEvents());
}

// Events are handled depth first. The hook fires type 6 from inside record 1, so its variable
// change and record 3 are finished before the outer loop goes on to record 2.
TEST_F(MenuObjectTest, NestedFireEventRunsBeforeTheNextRecord) {
  TestAction* first = AddTestEvent(*object, 1, 1);
  AddTestEvent(*object, 1, 2);
  AddTestEvent(*object, 6, 3);
  first->hook = [&] { object->FireEvent(6, nullptr); };
  object->FireEvent(1, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"run 1", "set MouseLBtnDown=1", "run 3", "run 2"}));
}

// The result is a hit test code taken from the click records, not a count. The first record has an
// action but leaves its code at the default, so the answer stays 0; the 5 belongs to type 4 and is
// ignored, which leaves the 2.
TEST_F(MenuObjectTest, ClickHitTestCode) {
  EXPECT_EQ(object->HasClickActions(), 0);
  AddTestEvent(*object, 1, 1);
  object->AddEvent(std::make_unique<TestEvent>(1), -1); // no action: skipped
  EXPECT_EQ(object->HasClickActions(), 0);
  AddTestEvent(*object, 4, 2)->hitTestCode = 5; // not a click event
  AddTestEvent(*object, 1, 3)->hitTestCode = 2;
  EXPECT_EQ(object->HasClickActions(), 2);
}

// A position beyond the end is refused with -1, a negative one appends, and one equal to the count
// is still valid. Step by step the types in the list become 1, then 4 1, then 4 1 5, then 4 1 5
// 13.
TEST_F(MenuObjectTest, AddEventPositionsAndBounds) {
  EXPECT_EQ(object->AddEvent(std::make_unique<TestEvent>(1), 1), -1);
  EXPECT_EQ(object->AddEvent(std::make_unique<TestEvent>(1), -5), 0);
  EXPECT_EQ(object->AddEvent(std::make_unique<TestEvent>(4), 0), 0);
  EXPECT_EQ(object->AddEvent(std::make_unique<TestEvent>(5), 2), 2);
  EXPECT_EQ(object->AddEventOfType(2), -1) << "type 2 has no record kind";
  EXPECT_EQ(object->AddEventOfType(13), 3);
  ASSERT_EQ(object->GetEventList().GetCount(), 4);
  EXPECT_EQ(object->GetEventList().GetAt(0)->GetEventType(), 4);
  EXPECT_EQ(object->GetEventList().GetAt(0)->GetParent(), object);
  EXPECT_TRUE(object->GetEventsOfType(-1).empty());
  EXPECT_EQ(object->GetEventsOfType(1).size(), 1u);
  EXPECT_EQ(object->IsActionAllowed(1, 1005), 1);
  EXPECT_EQ(object->IsActionAllowed(4, 1005), 0);
  EXPECT_EQ(object->IsActionAllowed(4, 0), 1);
}

TEST_F(MenuObjectTest, StyleFlagsAnnounceTheObjectAndAGroupOwner) {
  RecordingListener listener;
  project.updates.Register(&listener);
  TestGroup* group = project.Add(std::make_unique<TestGroup>());
  TestObject* child = AddChild(*group, std::make_unique<TestObject>());
  ASSERT_NE(child, nullptr);
  // Building the tree may announce changes of its own, so the recording starts afresh here and the
  // count below covers only the two flag changes.
  listener.calls.clear();
  child->SetStyleFlags(1, StyleHidden | StyleDisabled);
  // StyleHidden is 1 and StyleDisabled is 2, so setting both gives 3, and clearing StyleHidden
  // later leaves 2.
  EXPECT_EQ(child->GetStyleFlags(), 3);
  EXPECT_EQ(child->TestStyleFlags(StyleDisabled), 1);
  EXPECT_EQ(child->HasHiddenFlag(), 1);
  child->SetStyleFlags(0, StyleHidden);
  EXPECT_EQ(child->GetStyleFlags(), 2);
  // Each of the two changes makes two announcements, first the group with argument 2 and then the
  // child with 255. An object that sits directly in the project makes only its own, as the next
  // step shows.
  ASSERT_EQ(listener.calls.size(), 4u);
  EXPECT_EQ(listener.calls[0].object, group);
  EXPECT_EQ(listener.calls[0].argument, 2);
  EXPECT_EQ(listener.calls[1].object, child);
  EXPECT_EQ(listener.calls[1].argument, 255);

  listener.calls.clear();
  object->SetStyleFlags(1, StyleMousePassesThrough);
  ASSERT_EQ(listener.calls.size(), 1u) << "the project is no group";
  EXPECT_EQ(listener.calls[0].type, 4);
  // The listener is a local of this test and the project belongs to the fixture, which lives
  // longer, so the pointer has to be taken out before the test ends.
  project.updates.Unregister(&listener);
}

TEST_F(MenuObjectTest, RunModeReachesRecordsActionsAndInnerVariables) {
  struct ModeRecord : CPropertyBase {
    void ApplyRunMode(int mode) override { seen = mode; }
    int seen = -1;
  };
  ModeRecord record;
  struct ModeAction : TestAction {
    void ApplyRunMode(int mode) override { seen = mode; }
    int seen = -1;
  };
  TestObject kind;
  kind.GetPropertyList().PushBack(&record);
  auto event = std::make_unique<TestEvent>(1);
  auto action = std::make_unique<ModeAction>();
  // Ownership of the action passes to the event and then to the object, so this pointer stays
  // valid for as long as the object keeps the event.
  ModeAction* raw = action.get();
  event->SetAction(std::move(action));
  kind.AddEvent(std::move(event), -1);
  kind.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(kind.GetRunMode(), 2);
  EXPECT_EQ(record.seen, 2);
  EXPECT_EQ(raw->seen, 2);
  EXPECT_EQ(kind.GetInnerVariable(6)->GetRunMode(), 2);
  kind.GetPropertyList().Clear(true); // a view: the embedded records stay
}

TEST_F(MenuObjectTest, PropertyLookupAndReplacement) {
  EXPECT_EQ(object->FindProperty(10000), &object->GetHead());
  EXPECT_EQ(object->FindProperty(1), nullptr);
  CPrtHead other;
  other.SetName(u"renamed");
  other.SetFlags(8);
  // The target is found by record type. Both are header records, so the name and the flag value 8
  // show up on the object, whereas the record of type 77 further down finds no partner and changes
  // nothing.
  object->ReplaceProperty(other);
  EXPECT_EQ(object->GetName(), u"renamed");
  EXPECT_EQ(object->GetStyleFlags(), 8);
  // Asking for the pressed state still answers the one header record.
  EXPECT_EQ(object->GetStateProperty(10000, StateIdPressed), &object->GetHead());
  EXPECT_TRUE(IsEqualGuid(object->GetCurrentStateId(), StateIdNormal));
  CPropertyBase stranger(77);
  object->ReplaceProperty(stranger); // no record of that type: nothing happens
  EXPECT_EQ(object->AssignStateProperty(stranger, StateIdNormal, 0), nullptr);
}

TEST_F(MenuObjectTest, InnerVariableQueriesAndCapabilities) {
  TestObject bare;
  // A mask of 0 asks only whether there is an inner variable at all, so the answer turns to 0 once
  // they are deleted.
  EXPECT_EQ(bare.HasChildWithFlags(0), 1);
  EXPECT_EQ(bare.HasChildWithFlags(1), 1) << "access 255 holds bits 2 and 4";
  bare.DeleteInnerVariables();
  EXPECT_EQ(bare.HasChildWithFlags(0), 0);
  EXPECT_EQ(bare.HasContent(), 0);
  EXPECT_EQ(bare.GetInnerVariable(6), nullptr);

  struct Kind : TestVisual {
    explicit Kind(int type) : TestVisual(type) {}
    int IsTimer() const override { return GetTypeId() == 35; }
  };
  const std::vector<std::pair<int, int>> expected = {{13, 3}, {36, 4}, {8, 5}, {7, 6}, {35, 2}};
  for (const auto& [type, code] : expected) {
    Kind kind(type);
    // Codes 2 to 9 are all tried for each type, so the test also fails if a type answers a second
    // code besides its own.
    for (int c = 2; c <= 9; ++c) EXPECT_EQ(kind.QueryCapability(c), c == code ? 1 : 0) << type;
  }
  TestVariable variable(0, VariableNumber, true);
  EXPECT_EQ(variable.QueryCapability(0), 1);
  EXPECT_EQ(variable.HasContent(), 1);
  EXPECT_EQ(TestGroup().QueryCapability(8), 1);
}

// The first flag of GetParentObject passes over sub-storages, and the second lets the walk begin
// with the object itself. With both off, the child's parent is the typed storage that holds it;
// with only the first on, it is the page.
TEST_F(MenuObjectTest, LinkWalksFindObjectsPagesAndProject) {
  TestPage* page = project.Add(std::make_unique<TestPage>());
  ASSERT_EQ(page, nullptr) << "the project has no page sub-storage";
  auto pageOwner = std::make_unique<TestPage>();
  TestObject* child = AddChild(*pageOwner, std::make_unique<TestObject>());
  ASSERT_NE(child, nullptr);
  // Only-owners walks pass over the typed sub-storage to the page.
  EXPECT_EQ(child->GetParentObject(true, false), pageOwner.get());
  EXPECT_NE(child->GetParentObject(false, false), pageOwner.get());
  EXPECT_EQ(child->GetParentObject(false, false)->GetTypeId(), SubStorageObjects);
  EXPECT_EQ(child->GetParentObject(false, true), child);
  EXPECT_EQ(child->GetProject(), nullptr);
  EXPECT_EQ(child->GetProjectObject(), nullptr) << "the chain ends at a page outside a project";

  // A record of an object and a text member of an action of an event answer the object.
  EXPECT_EQ(child->GetHead().GetParentObject(false, false), child);
  TestAction* action = AddTestEvent(*child, 1, 1);
  action->text.SetText(u"x");
  CMenuLink member;
  member.SetParent(action);
  // The walk climbs from the link to the action, then to its event, and stops at the child, since
  // neither the action nor the event counts as an object here.
  EXPECT_EQ(member.GetParentObject(true, false), child);
  EXPECT_EQ(member.GetRoot(), pageOwner.get());

  EXPECT_EQ(object->GetProjectObject(), &project);
  EXPECT_EQ(object->GetUpdateUI(), &project.updates);
  project.hasManager = false;
  EXPECT_EQ(object->GetUpdateUI(), nullptr);
}

TEST_F(MenuObjectTest, BindAndCollectLocalizable) {
  TestAction* action = AddTestEvent(*object, 1, 1);
  action->text.SetText(u"Caption");
  // The parent link is cut on purpose, so that finding it again afterwards proves that Bind has
  // restored it.
  object->GetHead().SetParent(nullptr);
  object->Bind();
  EXPECT_EQ(object->GetHead().GetParent(), object);
  EXPECT_EQ(object->GetInnerVariable(4)->GetParent(), object);
  CLocalizeList texts;
  project.CollectLocalizable(texts);
  ASSERT_EQ(texts.GetCount(), 1);
  // The list refers to the live texts and holds no copies, so a translation set through it appears
  // in the action at once.
  texts.GetAt(0)->SetText(u"Beschriftung");
  EXPECT_EQ(action->text.GetText(), u"Beschriftung");
}

TEST_F(MenuObjectTest, HostAndDeviceMapping) {
  struct Player : CMenuPlayerBase {
    void MapRect(RECT* rect) const override {
      rect->left += 10;
      rect->right += 10;
    }
  } player;
  RECT rect{1, 2, 3, 4};
  object->MapRectToDevice(&rect);
  // Without a host the rectangle comes back unchanged. With one, the host's mapping applies, and
  // left and right move from 1 and 3 to 11 and 13.
  EXPECT_EQ(rect.left, 1);
  object->SetHost(&player);
  object->MapRectToDevice(&rect);
  EXPECT_EQ(rect.left, 11);
  EXPECT_EQ(rect.right, 13);
  // A storage hands its host to what it takes in.
  project.GetObjectList()->GetObject()->SetHost(&player);
  TestObject* later = project.Add(std::make_unique<TestObject>());
  EXPECT_EQ(later->GetHost(), &player);
}

} // namespace
