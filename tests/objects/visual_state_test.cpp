#include "visual_fixture.h"

#include "model/prt_font.h"
#include "model/prt_interaction.h"
#include "model/inner_variable_id.h"

#include <gtest/gtest.h>

using namespace visual_test;

namespace {

constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class VisualStateTest : public VisualTest {
protected:
  void SetUp() override {
    VisualTest::SetUp();
    shape = AddShape({10, 10, 50, 30});
    // Normal red, over green, pressed blue; the over state also has a text of its own.
    Line(StateIdNormal)->SetColor(kRed);
    Line(StateIdMouseOver)->SetColor(kGreen);
    Line(StateIdMouseOver)->SetState(PropertyStateSet);
    Line(StateIdPressed)->SetColor(kBlue);
    Line(StateIdPressed)->SetState(PropertyStateSet);
    auto* overText = shape->StateRecord<CPrtText>(StateIdMouseOver, PropertyTypeText);
    overText->GetCaption().AssignText(u"Over");
    overText->SetState(PropertyStateSet);
    Start();
    shape->applied.clear();
    shape->relayouts = 0;
  }
  CPrtLine* Line(const GUID& state) {
    return shape->StateRecord<CPrtLine>(state, PropertyTypeLine);
  }
  void Fire(int type) { shape->FireEvent(type, nullptr); }

  TestShape* shape = nullptr;
};

TEST_F(VisualStateTest, StateVariablesPickTheLastActiveState) {
  struct Case {
    std::vector<int> events;
    GUID state;
    COLORREF color;
  };
  const Case cases[] = {
      {{}, StateIdNormal, kRed},
      {{4}, StateIdMouseOver, kGreen},
      {{4, 6}, StateIdPressed, kBlue},
      {{6}, StateIdPressed, kBlue},
      {{4, 6, 7}, StateIdMouseOver, kGreen}, // released while over: back to over
      {{4, 6, 5}, StateIdPressed, kBlue},    // pressed wins while the button is down
      {{4, 5}, StateIdNormal, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.events));
    shape->SetRunMode(RunModeRunning, 1);
    for (int type : c.events) Fire(type);
    EXPECT_TRUE(IsEqualGuid(shape->GetCurrentStateId(), c.state));
    EXPECT_EQ(shape->GetLine()->GetColor(), c.color);
    Fire(5);
    Fire(7);
  }
}

TEST_F(VisualStateTest, OnlyRecordsWhoseEffectiveRecordDiffersAreApplied) {
  // The records of the state that differ, then the position placed again by the one re-layout
  // of the switch (the text affects the layout).
  const std::vector<int> expected{PropertyTypeLine, PropertyTypeText, PropertyTypePosition};
  Fire(4);
  // Over: its own line and text; every other record inherits from the normal state.
  EXPECT_EQ(shape->applied, expected);
  EXPECT_EQ(Narrow(shape->GetText()->GetCaption().GetStoredText()), "Over");
  shape->applied.clear();
  Fire(6);
  // Pressed: the line differs, the text goes back to the normal one.
  EXPECT_EQ(shape->applied, expected);
  EXPECT_EQ(Narrow(shape->GetText()->GetCaption().GetStoredText()), "Text");
  EXPECT_EQ(shape->relayouts, 2); // one per switch, not one per record
}

TEST_F(VisualStateTest, InheritingRecordLeavesTheLiveRecordUntouched) {
  Line(StateIdMouseOver)->SetState(PropertyStateInherit);
  shape->GetLine()->SetWidth(7.0); // the live record changed by other means
  Fire(4);
  EXPECT_TRUE(IsEqualGuid(shape->GetCurrentStateId(), StateIdMouseOver));
  EXPECT_EQ(shape->GetLine()->GetStoredWidth(), 7.0);
  EXPECT_EQ(shape->applied, (std::vector<int>{PropertyTypeText, PropertyTypePosition}));
}

TEST_F(VisualStateTest, OffRecordOfAStateIsAppliedAsOff) {
  Line(StateIdMouseOver)->SetState(PropertyStateOff);
  Fire(4);
  EXPECT_EQ(shape->GetLine()->GetState(), PropertyStateOff);
  EXPECT_EQ(shape->GetLine()->GetWidth(), 0.0);
  Fire(5);
  EXPECT_TRUE(shape->GetLine()->IsSet());
}

TEST_F(VisualStateTest, ChangingTheStateVariableSwitchesWithoutWritingRecords) {
  CConstValue one;
  one.SetInt(1);
  shape->GetInnerVariable(InnerVariableMouseOver)->SetValue(one);
  EXPECT_TRUE(IsEqualGuid(shape->GetCurrentStateId(), StateIdMouseOver));
  EXPECT_EQ(shape->GetLine()->GetColor(), kGreen);
  EXPECT_EQ(Line(StateIdNormal)->GetColor(), kRed);
  EXPECT_EQ(Line(StateIdMouseOver)->GetColor(), kGreen);
  // The host redrew the old area before the switch and the new one after it.
  EXPECT_FALSE(host.dirty.empty());
}

TEST_F(VisualStateTest, RunModeShowsTheNormalStateAgain) {
  Fire(4);
  shape->SetRunMode(RunModeRunning, 1);
  EXPECT_TRUE(IsEqualGuid(shape->GetCurrentStateId(), StateIdNormal));
  EXPECT_EQ(shape->GetLine()->GetColor(), kRed);
}

TEST_F(VisualStateTest, StateSoundPlaysOnlyForAnAcceptedEvent) {
  struct Case {
    int event;
    GUID state;
    bool inactive;
    bool plays;
  };
  const Case cases[] = {
      {4, StateIdMouseOver, false, true},
      {6, StateIdPressed, false, true},
      {4, StateIdMouseOver, true, false},
      {6, StateIdPressed, true, false},
      {7, StateIdPressed, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    TestShape* object = AddShape({0, 0, 5, 5});
    auto* sound = object->StateRecord<CPrtOverSound>(c.state, PropertyTypeOverSound);
    sound->GetSoundFile().AssignText(u"missing.wav");
    sound->SetState(PropertyStateSet);
    if (c.inactive) project.inactive.insert(object->GetGuid());
    object->FireEvent(c.event, nullptr);
    EXPECT_EQ(sound->GetPlayer() != nullptr, c.plays);
  }
}

TEST_F(VisualStateTest, VisualRecordKeepsStatesButNotTheCurrentState) {
  Fire(4);
  unfs::Settings record;
  ASSERT_EQ(shape->Serialize(kSerializeAll, record, 1), 1);
  record.SetMode(0);
  TestShape loaded;
  ASSERT_EQ(loaded.Serialize(kSerializeAll, record, 0), 1);
  EXPECT_TRUE(IsEqualGuid(loaded.GetGuid(), shape->GetGuid()));
  EXPECT_TRUE(IsEqualGuid(loaded.GetCurrentStateId(), StateIdNormal));
  ASSERT_EQ(loaded.GetStateCount(), 3);
  EXPECT_EQ(loaded.StateRecord<CPrtLine>(StateIdMouseOver, PropertyTypeLine)->GetColor(), kGreen);
  EXPECT_EQ(loaded.StateRecord<CPrtLine>(StateIdPressed, PropertyTypeLine)->GetColor(), kBlue);
  // A record the over state did not store inherits from the normal state.
  EXPECT_EQ(loaded.StateRecord<CPrtFont>(StateIdMouseOver, PropertyTypeFont)->GetState(),
            PropertyStateInherit);
  // Without bit 1 the states stay as they are.
  unfs::Settings plain;
  shape->Serialize(SerializeEvents, plain, 1);
  plain.SetMode(0);
  unfs::Settings visual;
  plain.SelectKey(100).ReadNested(visual);
  EXPECT_TRUE(visual.SelectKey(101).HasKey());
  EXPECT_FALSE(visual.SelectKey(100).HasKey());
}

TEST_F(VisualStateTest, RecordsOfStatesSitInTheirStates) {
  CPrtLine* over = Line(StateIdMouseOver);
  EXPECT_FALSE(over->IsInNormalState());
  EXPECT_TRUE(IsEqualGuid(over->GetOwnerStateId(), StateIdMouseOver));
  EXPECT_TRUE(Line(StateIdNormal)->IsInNormalState());
  EXPECT_FALSE(shape->GetLine()->IsInNormalState()); // the live set is no normal state
  EXPECT_TRUE(IsEqualGuid(shape->GetLine()->GetOwnerStateId(), StateIdLive));
  EXPECT_TRUE(shape->GetHead().IsInNormalState());
  EXPECT_TRUE(IsEqualGuid(shape->GetHead().GetOwnerStateId(), GUID{}));
}

TEST_F(VisualStateTest, MergeStatesListsEachStateOnce) {
  CObjectStateList list;
  shape->MergeStates(list);
  AddShape({0, 0, 1, 1})->MergeStates(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(IsEqualGuid(list[1].id, StateIdMouseOver));
  EXPECT_EQ(list[2].index, 2);
}

} // namespace
