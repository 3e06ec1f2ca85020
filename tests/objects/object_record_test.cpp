/*
 * Pins down the record of a single object: its property records under key 2000, its events under
 * 2001 and its customised inner variables under 2002. Most tests fill an object, save it, load the
 * bytes into another and compare, while others build records by hand to cover unknown types and
 * missing entries. Loading updates the property records an object already has, replaces its events
 * and resets inner variables the record does not name. A failing part turns the result to 0
 * without stopping the others. Copies and clones keep the id but get events of their own.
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

// The save is expected to succeed here, so callers can use the bytes without checking the result.
std::vector<std::uint8_t> Save(CMenuObject& object, int flags = kSerializeAll) {
  unfs::Settings record;
  EXPECT_EQ(object.Serialize(flags, record, 1), 1);
  return Bytes(record);
}

// Parses the bytes into a new record, as when loading stored data, and hands the result back so
// that each test can judge it.
int Load(CMenuObject& object, const std::vector<std::uint8_t>& bytes, int flags = kSerializeAll) {
  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  return object.Serialize(flags, record, 0);
}

// The object record nested under key 101 of a test object's record.
unfs::Settings ObjectRecordOf(const std::vector<std::uint8_t>& bytes) {
  unfs::Settings outer;
  outer.LoadFromMemory(bytes.data(), bytes.size());
  unfs::Settings object;
  outer.SelectKey(101).ReadNested(object);
  return object;
}

class ObjectRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallTestKinds();
    // The log is shared between tests, so entries of an earlier test are dropped.
    Log().clear();
  }

  // An object with a name, flags, two events (one conditional) and one customised inner
  // variable.
  void Fill(TestObject& object) {
    object.GetHead().SetName(u"Button 1");
    object.GetHead().SetFlags(StyleDisabled);
    AddTestEvent(object, 1, 11);
    // The second event has type 4 and an action with tag 12 and state 0. The tests read these
    // numbers back after loading to tell it from the first event.
    TestAction* second = AddTestEvent(object, 4, 12, 0);
    second->hitTestCode = 2;
    auto* event = object.GetEventList().GetAt(1);
    // The condition goes on the second event alone, which leaves one event with and one without a
    // condition in the record.
    event->SetConditionFlag(1);
    event->SetConditionText(u"MouseOver = 1");
    auto* check = static_cast<TestVariable*>(object.GetInnerVariable(InnerVariableCheckState));
    CConstValue one;
    one.SetInt(1);
    check->SetValue(one);
    // The external flag is what gets an inner variable into the record. A value alone, without the
    // flag, would not be enough to test key 2002.
    check->SetExternal(1);
  }
};

TEST_F(ObjectRecordTest, RoundTripIsByteStable) {
  TestObject source;
  Fill(source);
  const auto first = Save(source);
  TestObject loaded;
  EXPECT_EQ(Load(loaded, first), 1);
  // Equal bytes prove that both saves agree, but not that anything was stored: a field lost on
  // both sides would go unnoticed. The checks below therefore read the loaded object itself.
  EXPECT_EQ(Save(loaded), first);

  EXPECT_TRUE(IsEqualGuid(loaded.GetGuid(), source.GetGuid()));
  EXPECT_EQ(loaded.GetName(), u"Button 1");
  EXPECT_EQ(loaded.GetStyleFlags(), StyleDisabled);
  ASSERT_EQ(loaded.GetEventList().GetCount(), 2);
  CObjectEventBase* event = loaded.GetEventList().GetAt(1);
  EXPECT_EQ(event->GetEventType(), 4);
  EXPECT_EQ(event->GetConditionFlag(), 1);
  EXPECT_EQ(event->GetConditionText(), u"MouseOver = 1");
  ASSERT_NE(event->GetAction(), nullptr);
  EXPECT_EQ(event->GetAction()->GetState(), 0);
  EXPECT_EQ(static_cast<TestAction*>(event->GetAction())->tag, 12);
  // Loaded events must point to the object that loaded them, and their actions to the event, not
  // to anything in the source.
  EXPECT_EQ(event->GetParent(), &loaded);
  EXPECT_EQ(event->GetAction()->GetParent(), event);
  auto* check = static_cast<TestVariable*>(loaded.GetInnerVariable(InnerVariableCheckState));
  EXPECT_EQ(check->ValueText(), u"1");
  EXPECT_EQ(check->IsExternal(), 1);
}

TEST_F(ObjectRecordTest, StoredLayoutOfTheThreeKeys) {
  TestObject source;
  Fill(source);
  unfs::Settings record = ObjectRecordOf(Save(source));

  unfs::Settings properties;
  // Each of the three keys holds a list with its count under key 0. Property records follow
  // directly under keys 1, 2 and so on, while events and inner variables use pairs, with the type
  // or id under 2k+1 and the record under 2k+2.
  record.SelectKey(2000).ReadNested(properties);
  std::int32_t value = 0;
  properties.SelectKey(0).ReadInt32(value);
  EXPECT_EQ(value, 1) << "the header is the only list record";
  unfs::Settings head;
  properties.SelectKey(1).ReadNested(head);
  // Key 1000 inside a property record holds its type. 10000 is the type of the header, which
  // carries the name and flags.
  head.SelectKey(1000).ReadInt32(value);
  EXPECT_EQ(value, 10000);

  unfs::Settings events;
  record.SelectKey(2001).ReadNested(events);
  events.SelectKey(0).ReadInt32(value);
  EXPECT_EQ(value, 2);
  // The first event has its type 1 under key 1 and the second its type 4 under key 3. The keys
  // between them hold the event records.
  events.SelectKey(1).ReadInt32(value);
  EXPECT_EQ(value, 1);
  events.SelectKey(3).ReadInt32(value);
  EXPECT_EQ(value, 4);

  unfs::Settings variables;
  record.SelectKey(2002).ReadNested(variables);
  variables.SelectKey(0).ReadInt32(value);
  EXPECT_EQ(value, 1) << "only the external inner variable";
  variables.SelectKey(1).ReadInt32(value);
  EXPECT_EQ(value, InnerVariableCheckState);
}

TEST_F(ObjectRecordTest, NoEventsWritesNoKeyAndLoadingEmptiesTheEventList) {
  TestObject plain;
  unfs::Settings record = ObjectRecordOf(Save(plain));
  EXPECT_FALSE(record.SelectKey(2001).HasKey());
  EXPECT_FALSE(record.SelectKey(2002).HasKey()) << "no inner variable is external";

  TestObject target;
  Fill(target);
  // The record has neither events nor inner variables, and the missing keys count as "none": both
  // events go and the flag set by Fill is cleared.
  EXPECT_EQ(Load(target, Save(plain)), 1);
  EXPECT_EQ(target.GetEventList().GetCount(), 0);
  EXPECT_EQ(target.GetInnerVariable(InnerVariableCheckState)->IsExternal(), 0)
      << "an inner variable the record does not name loses its external flag";

  // Flags 1 only: the records load and the events still go.
  TestObject withEvents;
  Fill(withEvents);
  const auto bytes = Save(withEvents);
  TestObject other;
  AddTestEvent(other, 7, 99);
  // The record does hold two events, but the flags do not ask for them. The event of type 99 must
  // still go, so the list ends up empty.
  EXPECT_EQ(Load(other, bytes, SerializeProperties), 1);
  EXPECT_EQ(other.GetEventList().GetCount(), 0);
  EXPECT_EQ(other.GetName(), u"Button 1");
}

TEST_F(ObjectRecordTest, UnknownRecordsEventsAndVariablesAreSkipped) {
  // Written by hand: a list record of an unknown type, events of types with and without a
  // record kind, and inner variables of known and unknown ids.
  unfs::Settings properties;
  unfs::Settings stranger;
  // The unknown record is listed before the header, so a load that stopped at it would miss the
  // name and fail the test.
  stranger.SelectKey(1000).WriteInt32(77);
  unfs::Settings head;
  head.SelectKey(1000).WriteInt32(10000);
  head.SelectKey(2).WriteWString(u"named");
  properties.SelectKey(1).WriteNested(stranger);
  properties.SelectKey(2).WriteNested(head);
  properties.SelectKey(0).WriteInt32(2);

  unfs::Settings events;
  // The count says three, but only two events follow, so the last entry is read without a type.
  events.SelectKey(0).WriteInt32(3);
  unfs::Settings eventRecord;
  eventRecord.SelectKey(1).WriteInt32(1);
  events.SelectKey(1).WriteInt32(1);
  events.SelectKey(2).WriteNested(eventRecord);
  events.SelectKey(3).WriteInt32(2); // no record kind
  events.SelectKey(4).WriteNested(eventRecord);
  // entry 3: its type key is missing (-1)
  unfs::Settings variables;
  variables.SelectKey(0).WriteInt32(2);
  // The unknown id comes first again, to show that the known variable after it still gets its
  // value.
  variables.SelectKey(1).WriteInt32(555);
  unfs::Settings value;
  // The value is stored as its kind under key 1 and its text under key 2.
  value.SelectKey(1).WriteInt32(ValueKindNumber);
  value.SelectKey(2).WriteWString(u"1");
  variables.SelectKey(2).WriteNested(value);
  variables.SelectKey(3).WriteInt32(InnerVariableMouseOver);
  variables.SelectKey(4).WriteNested(value);

  unfs::Settings record;
  record.SelectKey(2000).WriteNested(properties);
  record.SelectKey(2001).WriteNested(events);
  record.SelectKey(2002).WriteNested(variables);
  record.SetMode(0);
  TestObject object;
  // The qualified call bypasses the override in the test object, whose record nests this one under
  // key 101. The record built here has no such wrapper.
  EXPECT_EQ(object.CMenuObject::Serialize(kSerializeAll, record, 0), 1);
  EXPECT_EQ(object.GetName(), u"named");
  EXPECT_EQ(object.GetPropertyList().GetCount(), 1) << "loading never adds records";
  // Of three events only the one of type 1 remains: type 2 has no record kind and the third has no
  // type.
  ASSERT_EQ(object.GetEventList().GetCount(), 1);
  EXPECT_EQ(object.GetEventList().GetAt(0)->GetEventType(), 1);
  EXPECT_EQ(
      static_cast<TestVariable*>(object.GetInnerVariable(InnerVariableMouseOver))->ValueText(),
      u"1");
}

TEST_F(ObjectRecordTest, AFailingNestedRecordGivesZeroAndTheRestStillLoads) {
  // Does the normal work of the base and then reports failure, so the record stays well formed and
  // only the result differs.
  struct Failing : CPropertyBase {
    Failing() : CPropertyBase(55) {}
    int Save(int flags, unfs::Settings& record) const override {
      CPropertyBase::Save(flags, record);
      return 0;
    }
    int Load(int flags, unfs::Settings& record) override {
      CPropertyBase::Load(flags, record);
      return 0;
    }
  } failing;
  TestObject source;
  // The list is given the address of a local. It is declared before the object and so outlives it.
  source.GetPropertyList().PushBack(&failing);
  AddTestEvent(source, 1, 5);
  unfs::Settings record;
  EXPECT_EQ(source.Serialize(kSerializeAll, record, 1), 0);
  record.SetMode(0);

  Failing other;
  TestObject target;
  // Loading fills records that are already in the list, so the target needs one of type 55 for the
  // failure to occur.
  target.GetPropertyList().PushBack(&other);
  EXPECT_EQ(target.Serialize(kSerializeAll, record, 0), 0);
  // The properties failed first, yet the event of the same record was loaded.
  EXPECT_EQ(target.GetEventList().GetCount(), 1);
}

TEST_F(ObjectRecordTest, CopyAndCloneKeepTheIdAndMakeOwnEventRecords) {
  TestObject source;
  Fill(source);
  TestObject copy;
  copy.CopyFrom(source);
  EXPECT_TRUE(IsEqualGuid(copy.GetGuid(), source.GetGuid()));
  ASSERT_EQ(copy.GetEventList().GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(copy.GetEventList().GetAt(i)->GetEventType(),
              source.GetEventList().GetAt(i)->GetEventType());
    // Same type but another address: the copy has built its own events and actions, so changing or
    // deleting one side leaves the other alone.
    EXPECT_NE(copy.GetEventList().GetAt(i), source.GetEventList().GetAt(i));
    EXPECT_NE(copy.GetEventList().GetAt(i)->GetAction(),
              source.GetEventList().GetAt(i)->GetAction());
  }

  std::unique_ptr<CMenuObject> clone = source.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(IsEqualGuid(clone->GetGuid(), source.GetGuid()));
  // A clone belongs to nobody until it is inserted somewhere.
  EXPECT_EQ(clone->GetParent(), nullptr);
  EXPECT_EQ(clone->IsAttached(), 0);
  EXPECT_EQ(Save(*clone), Save(source));
  // Deletes the originals before looking at the clone, which would expose inner variables shared
  // between the two.
  source.DeleteInnerVariables();
  EXPECT_EQ(clone->GetInnerVariable(InnerVariableCheckState)->GetParent(), clone.get());
}

TEST_F(ObjectRecordTest, SerialisingInARunningProjectAnnouncesIt) {
  TestProject project;
  RecordingListener listener;
  project.updates.Register(&listener);
  TestObject* object = project.Add(std::make_unique<TestObject>());
  // Adding the object may have been recorded too, so the list is emptied before the counting
  // starts.
  listener.calls.clear();
  const auto bytes = Save(*object);
  EXPECT_EQ(listener.Count(UpdateUISerialized), 1);
  Load(*object, bytes);
  // Saving and loading send the same notification, so the count goes from 1 to 2.
  EXPECT_EQ(listener.Count(UpdateUISerialized), 2);
  project.updates.Unregister(&listener);
}

} // namespace
