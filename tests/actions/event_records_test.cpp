/*
 * Checks the records that tie an event on an object to its trigger, its condition and its action.
 * The first tests cover which record the factory makes for each event type, the stored keys, and
 * copies. The later ones fire events in a running project and read a variable that the action
 * changes, which shows whether the action ran. An action needs both gates open: the trigger must
 * match what was fired and the condition must hold.
 */
#include "action_fixture.h"

#include "actions/prt_act_browse_folder.h"
#include "actions/prt_act_change_var.h"
#include "actions/prt_act_open_url.h"
#include "actions/prt_act_send_mail.h"

namespace act_test {
namespace {

// --- Record kinds -----------------------------------------------------------------------------

TEST(EventRecords, EachEventTypeGetsItsRecordKind) {
  enum Kind { None, KeyState, HotKey, Plain, Timer };
  // Indexed by event type, from 0 to 26. Type 10 is the hot key and 13 the timer, the numbers the
  // later tests use to build those records directly.
  const Kind kinds[] = {None,     KeyState, None,  KeyState, KeyState, KeyState, KeyState,
                        KeyState, None,     None,  HotKey,   Plain,    Plain,    Timer,
                        None,     Plain,    Plain, Plain,    Plain,    None,     Plain,
                        Plain,    Plain,    None,  Plain,    KeyState, None};
  // Indexed by Kind, so the order must follow the enum. The first slot is not read, as None leaves
  // the loop early. A plain event still has a trigger property, with type -1.
  const int triggerTypes[] = {0, TriggerPropertyKeyState, TriggerPropertyHotKey, -1,
                              TriggerPropertyTimer};
  for (int type = 0; type <= 26; ++type) {
    SCOPED_TRACE(type);
    std::unique_ptr<CObjectEventBase> event = CreateObjectEvent(type);
    const Kind kind = kinds[type];
    if (kind == None) {
      EXPECT_EQ(event, nullptr);
      continue;
    }
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), type);
    EXPECT_EQ(event->GetTriggerProperty()->GetTypeId(), triggerTypes[kind]);
    EXPECT_EQ(event->GetTriggerProperty()->GetParent(), event.get());
    EXPECT_EQ(event->GetConditionFlag(), 0);
    EXPECT_EQ(event->GetConditionText(), u"");
    EXPECT_EQ(event->GetAction(), nullptr);
  }
  // The loop covers types from 0, so the negative side is tested here.
  EXPECT_EQ(CreateObjectEvent(-1), nullptr);
}

// --- Stored form ------------------------------------------------------------------------------

TEST(EventRecords, StoredKeysAndTheActionMadeFromKeyFive) {
  CKeyStateEvent event(1);
  event.SetConditionFlag(1);
  event.SetConditionText(u"1 + 1");
  // The trigger is stored as a nested record of its own; this value is looked for there under its
  // key 3.
  event.GetTrigger().shift = 1;
  auto action = std::make_unique<CPrtActBrowseFolder>();
  action->GetFolder().AssignText(u"%HOME%\\docs");
  event.SetAction(std::move(action));

  unfs::Settings record;
  EXPECT_EQ(event.Serialize(kSerializeAll, record, 1), 1);
  // The record was just written and must be switched to reading before its keys are read back.
  record.SetMode(0);
  std::int32_t number = 0;
  // Key 1 holds the event type, 2 the condition flag, 3 the condition text, 4 the nested trigger
  // and 5 the type of the action.
  record.SelectKey(1).ReadInt32(number);
  EXPECT_EQ(number, 1);
  record.SelectKey(2).ReadInt32(number);
  EXPECT_EQ(number, 1);
  std::u16string text;
  record.SelectKey(3).ReadWString(text);
  EXPECT_EQ(text, u"1 + 1");
  record.SelectKey(5).ReadInt32(number);
  EXPECT_EQ(number, ActionTypeBrowseFolder);
  unfs::Settings trigger;
  record.SelectKey(4).ReadNested(trigger);
  trigger.SelectKey(3).ReadInt32(number);
  EXPECT_EQ(number, 1);

  // Loading makes the action from key 5 and fills it from key 6.
  CKeyStateEvent loaded(0);
  const std::vector<std::uint8_t> bytes = Bytes(record);
  unfs::Settings in;
  in.LoadFromMemory(bytes.data(), bytes.size());
  EXPECT_EQ(loaded.Serialize(kSerializeAll, in, 0), 1);
  // The event was built with type 0, so the 1 can only come from the stored record.
  EXPECT_EQ(loaded.GetEventType(), 1);
  EXPECT_EQ(loaded.GetConditionText(), u"1 + 1");
  EXPECT_EQ(loaded.GetTrigger().shift, 1);
  auto* folder = dynamic_cast<CPrtActBrowseFolder*>(loaded.GetAction());
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->GetFolder().GetStoredText(), u"%HOME%\\docs");
  EXPECT_EQ(folder->GetParent(), &loaded);

  // Without an action only keys 1 to 4 are written; loading that drops the action.
  CKeyStateEvent bare(1);
  unfs::Settings eventRecord;
  bare.Serialize(kSerializeAll, eventRecord, 1);
  eventRecord.SetMode(0);
  for (std::uint32_t key : {1u, 2u, 3u, 4u}) EXPECT_TRUE(eventRecord.SelectKey(key).HasKey());
  EXPECT_FALSE(eventRecord.SelectKey(5).HasKey());
  EXPECT_FALSE(eventRecord.SelectKey(6).HasKey());
  // The event still holds the folder action from the load above, so a missing key 5 has to clear
  // it and not leave it in place.
  loaded.Serialize(kSerializeAll, eventRecord, 0);
  EXPECT_EQ(loaded.GetAction(), nullptr);
}

TEST(EventRecords, ActionTypesOutsideTheRangeGiveNoAction) {
  for (int type : {999, 1018, -1}) {
    unfs::Settings record;
    record.SelectKey(1).WriteInt32(1);
    record.SelectKey(5).WriteInt32(type);
    record.SetMode(0);
    CKeyStateEvent event(1);
    // The event starts with a valid action. Null afterwards shows that an unknown type removes the
    // old action and does not merely fail to make a new one.
    event.SetAction(CreateAction(ActionTypeOpenUrl));
    event.Serialize(kSerializeAll, record, 0);
    EXPECT_EQ(event.GetAction(), nullptr) << type;
  }
}

TEST(EventRecords, TriggerKeys) {
  CHotKeyEvent hotKey(10);
  // Both values fill two bytes, the size checked below. 0xABCD also needs an unsigned member: as a
  // signed 16-bit number it would read back as -21555.
  hotKey.GetTrigger().keyCode = 0x1234;
  hotKey.GetTrigger().modifiers = 0xABCD;
  unfs::Settings record = Saved(hotKey.GetTrigger());
  std::uint32_t size = 0;
  ASSERT_TRUE(record.SelectKey(1).HasKey(&size));
  EXPECT_EQ(size, 2u);
  ASSERT_TRUE(record.SelectKey(2).HasKey(&size));
  EXPECT_EQ(size, 2u);
  CHotKeyEvent copy(10);
  copy.CopyFrom(hotKey);
  EXPECT_EQ(copy.GetTrigger().keyCode, 0x1234);
  EXPECT_EQ(copy.GetTrigger().modifiers, 0xABCD);

  CTimerEvent timer(13);
  timer.GetTrigger().GetTimer().SetNameAndId(u"Clock", GUID{7, 1, 2, {}});
  record = Saved(timer.GetTrigger());
  // The timer link is one more nested record, with the name under key 1 and the id under key 2.
  unfs::Settings link;
  record.SelectKey(1).ReadNested(link);
  std::u16string name;
  GUID id{};
  link.SelectKey(1).ReadWString(name);
  link.SelectKey(2).ReadGuid(id);
  EXPECT_EQ(name, u"Clock");
  EXPECT_EQ(id.Data1, 7u);
}

TEST(EventRecords, ACloneOwnsItsOwnAction) {
  auto event = std::make_unique<CTimerEvent>(13);
  event->SetConditionFlag(1);
  event->SetConditionText(u"2 > 1");
  event->GetTrigger().GetTimer().SetNameAndId(u"", GUID{9, 0, 0, {}});
  auto action = std::make_unique<CPrtActChangeVar>();
  action->GetValue().SetText(u"41 + 1");
  event->SetAction(std::move(action));

  std::unique_ptr<CObjectEventBase> clone = event->Clone();
  // The original goes before the clone is looked at, so a clone that merely pointed to the
  // original's action would not pass for a real copy.
  event.reset();
  auto* copied = dynamic_cast<CPrtActChangeVar*>(clone->GetAction());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetValue().GetStoredText(), u"41 + 1");
  EXPECT_EQ(copied->GetParent(), clone.get());
  EXPECT_EQ(clone->GetEventType(), 13);
  EXPECT_EQ(clone->GetConditionText(), u"2 > 1");
  GUID nine{9, 0, 0, {}};
  // A match on id 9 shows that the timer link inside the trigger was copied too.
  EXPECT_EQ(clone->Matches(&nine), 1);
}

// --- Triggers ---------------------------------------------------------------------------------

int g_heldKeys = 0; // bit 0 Ctrl, bit 1 Alt, bit 2 Shift

// Stands in for the system's key state: the high bit means held and the low bit toggled. A key
// that is up answers 1, so code that tests for non-zero would take it as held.
short TestKeyState(int key) {
  const int bit = key == kVirtualKeyControl ? 1
                  : key == kVirtualKeyAlt   ? 2
                  : key == kVirtualKeyShift ? 4
                                            : 0;
  return (g_heldKeys & bit) ? static_cast<short>(-128) : 1; // 1: up but toggled
}

TEST(EventRecords, KeyStateTriggerTestsTheRequiredKeys) {
  // The reader is installed for all triggers, not for one, so it must be removed again before the
  // test ends.
  InstallKeyStateReader(&TestKeyState);
  struct Case {
    int control, alt, shift, held;
    int matches;
  };
  // With Ctrl and Shift required, held 1 is Ctrl alone and fails, while 5 is both and matches.
  // Extra keys do no harm: nothing required matches even with all three held.
  const Case cases[] = {
      {0, 0, 0, 0, 1}, {0, 0, 0, 7, 1}, {1, 0, 1, 1, 0}, {1, 0, 1, 5, 1},
      {1, 0, 0, 4, 0}, {0, 1, 0, 2, 1}, {0, 1, 0, 5, 0}, {1, 1, 1, 7, 1},
  };
  for (const Case& c : cases) {
    CEventPrtKeyState trigger;
    trigger.control = c.control;
    trigger.alt = c.alt;
    trigger.shift = c.shift;
    g_heldKeys = c.held;
    EXPECT_EQ(trigger.Matches(nullptr), c.matches)
        << c.control << c.alt << c.shift << " held " << c.held;
  }
  InstallKeyStateReader(nullptr);
  CEventPrtKeyState ctrl;
  ctrl.control = 1;
  EXPECT_EQ(ctrl.Matches(nullptr), 0); // without a reader every key is up
}

TEST(EventRecords, TimerTriggerRunsOnlyForItsTimer) {
  RunningProject tree;
  CMenuObject* clock = AddVariable(*tree.page, u"Clock", VariableInteger); // any object with an id
  CMenuObject* other = AddVariable(*tree.page, u"Other", VariableInteger);
  CMenuVariable* ticks = AddVariable(*tree.page, u"Ticks", VariableInteger, u"0");
  auto event = std::make_unique<CTimerEvent>(13);
  // The trigger compares ids only, so a variable can play the part of the timer.
  event->GetTrigger().GetTimer().SetObjectId(clock->GetGuid());
  auto action = std::make_unique<CPrtActChangeVar>();
  action->GetVariable().SetObjectId(ticks->GetGuid());
  action->GetValue().SetText(u"Ticks + 1");
  event->SetAction(std::move(action));
  ASSERT_GE(tree.item->AddEvent(std::move(event), -1), 0);

  GUID clockId = clock->GetGuid();
  GUID otherId = other->GetGuid();
  // Another timer's id and no id at all must both leave the counter alone.
  tree.item->FireEvent(13, &otherId);
  tree.item->FireEvent(13, nullptr);
  EXPECT_EQ(ValueOf(ticks), u"0");
  tree.item->FireEvent(13, &clockId);
  tree.item->FireEvent(13, &clockId);
  // The action adds one per run, so 2 stands for exactly the two matching calls.
  EXPECT_EQ(ValueOf(ticks), u"2");

  // Copied objects take new ids: the trigger follows the table.
  CEventPrtTimer& trigger =
      static_cast<CTimerEvent*>(tree.item->GetEventList().GetAt(0))->GetTrigger();
  // After the remap the trigger accepts the new id and refuses the old one, so the link is
  // replaced and not widened.
  ObjectIdTable table;
  table.Add({clockId, otherId});
  trigger.RemapObjectLinks(table);
  EXPECT_EQ(trigger.Matches(&otherId), 1);
  EXPECT_EQ(trigger.Matches(&clockId), 0);
}

// --- Conditions -------------------------------------------------------------------------------

TEST(EventRecords, ConditionsDecideWhetherTheActionRuns) {
  RunningProject tree;
  AddVariable(*tree.page, u"Word", VariableText, u"\"abc\"");
  CMenuVariable* runs = AddVariable(*tree.page, u"Runs", VariableInteger, u"0");
  struct Case {
    int flag;
    std::u16string text;
    bool runs;
  };
  // With the flag at 0 the text is ignored, even "0". With it at 1, an empty text lets the action
  // run, while a text value, a broken expression or an unknown name holds it back. 0.5 counts as
  // false and 2.5 as true, so being non-zero is not enough.
  const Case cases[] = {
      {1, u"", true},    {0, u"0", true},     {1, u"0", false},
      {1, u"1", true},   {1, u"Word", false}, {1, u"0.5", false},
      {1, u"2.5", true}, {1, u"1 +", false},  {1, u"Nowhere = 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    // All cases share this variable, so a 1 left by the case before would hide an action that did
    // not run.
    Assign(runs, ValueKindNumber, u"0");
    // Each case gets an item of its own, which keeps earlier events from firing again and makes
    // its event the one at index 0.
    TestItem* item = AddTo(*tree.page, std::make_unique<TestItem>(u"Case"));
    auto& action = AddAction<CPrtActChangeVar>(*item, ActionTypeChangeVar, 6);
    action.GetVariable().SetObjectId(runs->GetGuid());
    action.GetValue().SetText(u"1");
    CObjectEventBase* event = item->GetEventList().GetAt(0);
    event->SetConditionFlag(c.flag);
    event->SetConditionText(c.text);
    item->FireEvent(6, nullptr);
    EXPECT_EQ(ValueOf(runs), c.runs ? u"1" : u"0");
  }
}

TEST(EventRecords, AConditionFollowsARenamedVariable) {
  RunningProject tree;
  CMenuExternalVariable* flag = AddVariable(*tree.page, u"Flag", VariableInteger, u"1");
  CKeyStateEvent event(1);
  // The event is not added to the item, so its parent is set by hand; the names in the condition
  // are looked up from there. Being declared after the project, the event is also destroyed before
  // it.
  event.SetParent(tree.item);
  event.SetConditionFlag(1);
  event.SetConditionText(u"Flag = 1");
  // The condition was set under the old name. The text is expected to show the new one without
  // being set again.
  flag->GetHead().SetName(u"Switch");
  EXPECT_EQ(event.GetConditionText(), u"Switch = 1");
  EXPECT_EQ(event.IsConditionTrue(), 1);
  // The condition is worked out anew at each call, so the changed value turns the same text from
  // true to false.
  Assign(flag, ValueKindNumber, u"2");
  EXPECT_EQ(event.IsConditionTrue(), 0);
}

} // namespace
} // namespace act_test
