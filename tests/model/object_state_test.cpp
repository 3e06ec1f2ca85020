// Visual states: what each kind fixes, the condition variable, storage relative to the normal
// state, copies, run modes, and the property factory behind AddProperty.

#include "model/object_state.h"

#include "model/property_factory.h"
#include "model/prt_background.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shape.h"
#include "record_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using record_test::Bytes;

// A condition variable whose value the test sets; it counts what the state asks of it.
class FakeCondition : public IStateCondition {
public:
  // Counted up here and down in the destructor, so alive is the number of conditions that states
  // still own.
  explicit FakeCondition(std::u16string initial) : text(std::move(initial)) { ++alive; }
  ~FakeCondition() override { --alive; }
  CConstValue GetConditionValue() override { return value; }
  void AttachToState(CMenuLink* state) override { parent = state; }
  void SetConditionRunMode(int mode) override { runMode = mode; }
  void RefreshCondition() override { ++refreshed; }

  // Shared by all the fakes. TearDown expects 0, which catches a state that loses its condition
  // without deleting it.
  static inline int alive = 0;
  std::u16string text;
  CConstValue value;
  CMenuLink* parent = nullptr;
  // Starts at -1, a value the tests never pass as a run mode, so a condition that was not told its
  // mode can be recognised.
  int runMode = -1;
  int refreshed = 0;
};

// Leaves the state argument unused: the link to the state has to come through AttachToState, which
// the tests check by way of parent.
std::unique_ptr<IStateCondition> MakeFake(CObjectStateBase&, int valueType,
                                          const std::u16string& text) {
  EXPECT_EQ(valueType, 0);
  return std::make_unique<FakeCondition>(text);
}

// The cast holds only while MakeFake is the maker in use. A state without a condition gives null,
// so callers check before they follow the pointer.
FakeCondition* Fake(const CObjectStateBase& state) {
  return static_cast<FakeCondition*>(state.GetCondition());
}

class ObjectStateTest : public ::testing::Test {
protected:
  // The maker is global and is asked while a state is being constructed, so it has to be in place
  // before the test body makes its first state.
  void SetUp() override { SetStateConditionMaker(&MakeFake); }
  void TearDown() override {
    SetStateConditionMaker(nullptr);
    // The states are locals of the test body and are already gone here, and their conditions have
    // to be gone with them.
    EXPECT_EQ(FakeCondition::alive, 0);
  }
};

// The records a rectangle object declares, for one state.
void DeclareRectangle(CObjectStateBase& state) {
  // A failing ASSERT leaves only this helper, not the test that called it.
  for (int type : {1, 2, 3, 4, 6, 13, 16, 27}) ASSERT_NE(state.AddProperty(type, 3), nullptr);
}

TEST_F(ObjectStateTest, EachKindFixesItsIdIndexAndCondition) {
  struct Case {
    int kind;
    GUID id;
    int index;
    const char16_t* condition;
  };
  // Kinds 2 and 5 share an id and an index, as do 3 and 6, but only 2 and 3 get a condition. Id
  // and index therefore do not tell the kind. Kinds 4 and 17 have the zero id and index -1.
  const Case cases[] = {
      {0, StateIdLive, -1, nullptr},
      {1, StateIdNormal, 0, nullptr},
      {2, StateIdMouseOver, 1, u"MouseOver"},
      {3, StateIdPressed, 2, u"MouseLBtnDown"},
      {4, GUID{}, -1, nullptr},
      {5, StateIdMouseOver, 1, nullptr},
      {6, StateIdPressed, 2, nullptr},
      {17, GUID{}, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CObjectStateBase state(c.kind);
    EXPECT_TRUE(IsEqualGuid(state.GetStateId(), c.id));
    EXPECT_EQ(state.GetIndex(), c.index);
    EXPECT_EQ(state.IsNormalState(), c.kind == 1);
    EXPECT_EQ(state.IsLiveSet(), c.kind == 0);
    EXPECT_TRUE(state.GetName().empty());
    if (c.condition) {
      ASSERT_NE(Fake(state), nullptr);
      EXPECT_EQ(Fake(state)->text, c.condition);
      EXPECT_EQ(Fake(state)->parent, &state);
    } else {
      EXPECT_EQ(state.GetCondition(), nullptr);
    }
  }
}

TEST_F(ObjectStateTest, ActiveWhenTheConditionHoldsANonZeroNumberOrText) {
  CObjectStateBase over(2);
  struct Case {
    int kind;
    const char16_t* text;
    bool active;
  };
  // The kind of value matters as well as its text: "1" counts as string but not as raw text. A
  // number counts by its whole part, so 0.9 is taken as 0 and leaves the state inactive.
  const Case cases[] = {{ValueKindString, u"0", false}, {ValueKindString, u"1", true},
                        {ValueKindNumber, u"2", true},  {ValueKindNumber, u"0.9", false},
                        {ValueKindEmpty, u"", false},   {ValueKindRawText, u"1", false}};
  for (const Case& c : cases) {
    Fake(over)->value = CConstValue(c.kind, c.text, u"");
    EXPECT_EQ(over.IsActive(), c.active) << static_cast<int>(c.kind);
  }
  EXPECT_TRUE(CObjectStateBase(5).IsActive()); // no condition
}

TEST_F(ObjectStateTest, AttachParentsRecordsAndConditionToTheState) {
  CMenuLink object;
  CObjectStateBase over(2);
  CPropertyBase* line = over.AddProperty(2, 3);
  // The record was added before the object was attached, and it must still end up with the state
  // as its parent. The condition too belongs to the state and not to the object.
  over.Attach(&object);
  EXPECT_EQ(over.GetParent(), &object);
  EXPECT_EQ(line->GetParent(), &over);
  EXPECT_EQ(Fake(over)->parent, &over);
  over.NotifyStateVariable();
  EXPECT_EQ(Fake(over)->refreshed, 1);
}

TEST_F(ObjectStateTest, RecordsStartInheritingOutsideTheNormalAndLiveStates) {
  for (int kind : {0, 1, 2, 3, 5, 6}) {
    CObjectStateBase state(kind);
    CPropertyBase* line = state.AddProperty(2, 3);
    ASSERT_NE(line, nullptr);
    // 1 marks a record with values of its own, 2 one that inherits from the normal state. Kinds 0
    // and 1 start with 1, the others with 2.
    EXPECT_EQ(line->GetState(), kind <= 1 ? 1 : 2) << kind;
  }
}

TEST_F(ObjectStateTest, TheFactoryMakesOnlyItsTypes) {
  CObjectStateBase normal(1);
  // A refused type gives null from both calls, and AddProperty must not leave an empty entry
  // behind, which the check after the loop shows.
  for (int type : {12, 32, 45, 0, -1, 10000, 10001, 10002, 1101, 1000}) {
    EXPECT_EQ(normal.CreateProperty(type, 3), nullptr) << type;
    EXPECT_EQ(normal.AddProperty(type, 3), nullptr) << type;
  }
  EXPECT_TRUE(normal.GetProperties().IsEmpty());
  for (int type : {1, 2, 3, 4, 6, 7, 13, 14, 16, 17, 27, 28, 30, 10003}) {
    std::unique_ptr<CPropertyBase> record = normal.CreateProperty(type, 3);
    ASSERT_NE(record, nullptr) << type;
    EXPECT_EQ(record->GetTypeId(), type);
    EXPECT_EQ(record->GetSecondTypeId(), type);
  }
  // The maker passed here is a valid one, so it is the id that is refused. Id 24 further down
  // shows that a free id is accepted.
  EXPECT_FALSE(RegisterPropertyType(10000, &MakePlainPropertyRecord<CPrtViewIV>));
  EXPECT_FALSE(RegisterPropertyType(45, &MakePlainPropertyRecord<CPrtViewIV>));
}

// A record that counts its destructions, registered for a free type id of the table.
int g_deaths = 0;
class CountedRecord : public CPropertyBase {
public:
  // Both arguments are ignored and the base gets the fixed id 24, which has to match the id the
  // maker is registered for.
  CountedRecord(int, int) : CPropertyBase(24) {}
  ~CountedRecord() override { ++g_deaths; }
};

TEST_F(ObjectStateTest, AddPropertyDeletesTheRecordItReplaces) {
  ASSERT_TRUE(RegisterPropertyType(24, &MakePropertyRecord<CountedRecord>));
  // Set back here so that the counts hold when the test is repeated in one process.
  g_deaths = 0;
  {
    CObjectStateBase normal(1);
    CPropertyBase* first = normal.AddProperty(24, 3);
    CPropertyBase* second = normal.AddProperty(24, 3);
    // The addresses are sure to differ only if the new record is made before the old one is
    // deleted; otherwise the allocator could hand out the same memory again. From here on first
    // points to a deleted record and must not be followed.
    EXPECT_NE(first, second);
    EXPECT_EQ(normal.GetProperty(24), second);
    EXPECT_EQ(g_deaths, 1);
  }
  // The replaced record was the first death, and the end of the block, which destroys the state
  // with the record it still holds, brings the second.
  EXPECT_EQ(g_deaths, 2);
  // The table outlives the test, so the maker is taken out again to leave 24 free for the others.
  RegisterPropertyType(24, nullptr);
}

TEST_F(ObjectStateTest, EffectiveRecordOutsideTheNormalStateSkipsInheritingRecords) {
  CObjectStateBase normal(1), over(2);
  CPropertyBase* normalLine = normal.AddProperty(2, 3);
  CPropertyBase* overLine = over.AddProperty(2, 3);
  // The record exists but is in state 2, so the state alone has no answer. The free function then
  // falls back to the normal state's record.
  EXPECT_EQ(over.GetEffectiveProperty(2), nullptr); // state 2
  EXPECT_EQ(GetEffectiveStateProperty(&over, &normal, 2), normalLine);
  overLine->SetState(0);
  EXPECT_EQ(over.GetEffectiveProperty(2), overLine);
  EXPECT_EQ(GetEffectiveStateProperty(&over, &normal, 2), overLine);
  normalLine->SetState(2);
  // The normal state has nothing to inherit from, so its record counts even in state 2.
  EXPECT_EQ(normal.GetEffectiveProperty(2), normalLine);
  // A null state is allowed and goes straight to the normal state; a type found in neither gives
  // null.
  EXPECT_EQ(GetEffectiveStateProperty(nullptr, &normal, 3), nullptr);
}

// A mouse-over state whose records all equal the normal state's stores only what has no equal
// counterpart: the position and shape records (never equal) and a type the normal state lacks.
TEST_F(ObjectStateTest, ANonNormalStateStoresOnlyTheRecordsThatDiffer) {
  CObjectStateBase normal(1), over(2);
  DeclareRectangle(normal);
  DeclareRectangle(over);
  over.AddProperty(30, 12); // not in the normal state
  // The over state's records take the normal ones' values (state included).
  for (const auto& [type, record] : over.GetProperties()) {
    // Copying the state matters: the over state's records start in state 2 and the normal ones in
    // 1, so equal values alone would still leave them different. Type 30 has no counterpart and is
    // passed over.
    if (CPropertyBase* base = normal.GetProperty(type)) record->AssignFrom(*base);
  }
  unfs::Settings saved;
  // The 1 asks for saving, and the last argument is the state that each record is compared with.
  ASSERT_EQ(over.Serialize(kSerializeAll, saved, 1, &normal), 1);
  const Bytes bytes = record_test::BytesOf(saved);
  std::vector<int> storedTypes;
  int count = -1, kind = -1;
  // Key 2 holds the kind, 999 the number of records, and keys from 1000 on hold one nested record
  // each. Inside a nested record the numbering starts afresh, and its own key 1000 holds the type.
  for (const auto& e : record_test::Entries(bytes)) {
    if (e.key == 2) std::memcpy(&kind, e.data.data(), 4);
    if (e.key == 999) std::memcpy(&count, e.data.data(), 4);
    if (e.key >= 1000) {
      unfs::Settings child = record_test::Reader(e.data);
      int type = 0;
      child.SelectKey(1000).ReadInt32(type);
      storedTypes.push_back(type);
    }
  }
  EXPECT_EQ(kind, 2);
  // Of nine records six are equal to their counterparts and left out. The count under key 999 is
  // that of the records stored, not of those the state holds.
  EXPECT_EQ(storedTypes, (std::vector<int>{1, 16, 30}));
  EXPECT_EQ(count, 3);

  // One differing record is stored too.
  static_cast<CPrtLine*>(over.GetProperty(2))->SetWidth(7.5);
  unfs::Settings again;
  over.Serialize(kSerializeAll, again, 1, &normal);
  // The record was just written, so it has to be switched to reading before a key can be read
  // back.
  again.SetMode(0);
  int stored = 0;
  again.SelectKey(999).ReadInt32(stored);
  EXPECT_EQ(stored, 4);

  // The normal state saved against itself is saved whole.
  unfs::Settings whole;
  normal.Serialize(kSerializeAll, whole, 1, &normal);
  whole.SetMode(0);
  whole.SelectKey(999).ReadInt32(stored);
  // A state that is its own reference is not compared, so all eight records are stored. A
  // comparison would have left only types 1 and 16.
  EXPECT_EQ(stored, normal.GetProperties().GetCount());
}

TEST_F(ObjectStateTest, LoadingAgainstTheNormalStateGivesInheritingCopies) {
  CObjectStateBase normal(1);
  DeclareRectangle(normal);
  auto* normalLine = static_cast<CPrtLine*>(normal.GetProperty(2));
  normalLine->SetWidth(3.0);
  normalLine->SetColor(0x123456);
  auto* normalFill = static_cast<CPrtFlooding*>(normal.GetProperty(3));
  normalFill->color1 = 0x00FF00;

  // Stored: only a fill record of the over state, in state 1 with its own colour.
  CObjectStateBase authored(2);
  DeclareRectangle(authored);
  auto* authoredFill = static_cast<CPrtFlooding*>(authored.GetProperty(3));
  authoredFill->SetState(1);
  authoredFill->color1 = 0x0000FF;
  for (const auto& [type, record] : authored.GetProperties()) {
    // Makes every record but the fill equal to the normal one, state included, so that saving
    // leaves them out and loading has to get them from the normal state.
    if (type != 3) record->AssignFrom(*normal.GetProperty(type));
  }
  unfs::Settings saved;
  authored.Serialize(kSerializeAll, saved, 1, &normal);
  saved.SetMode(0);

  CObjectStateBase loaded(2);
  DeclareRectangle(loaded);
  ASSERT_EQ(loaded.Serialize(kSerializeAll, saved, 0, &normal), 1);
  // The line was not stored, so width and colour come from the normal state. Its state is 2 all
  // the same, although the normal record it was copied from is in state 1.
  auto* line = static_cast<CPrtLine*>(loaded.GetProperty(2));
  EXPECT_EQ(line->GetStoredWidth(), 3.0);
  EXPECT_EQ(line->GetColor(), 0x123456u);
  EXPECT_EQ(line->GetState(), 2);
  auto* fill = static_cast<CPrtFlooding*>(loaded.GetProperty(3));
  EXPECT_EQ(fill->color1, 0x0000FFu);
  EXPECT_EQ(fill->GetState(), 1);
  for (const auto& [type, record] : loaded.GetProperties()) {
    // Types 1 and 16 were stored although nothing in them was changed, because these two never
    // compare as equal. They come back with the stored state.
    if (type == 1 || type == 3 || type == 16) continue; // stored whole
    EXPECT_EQ(record->GetState(), 2) << type;
  }
}

TEST_F(ObjectStateTest, AStoredRecordOfATypeTheStateLacksIsSkipped) {
  CObjectStateBase source(1);
  // The type missing in the target lies between two that it has, so loading has to step over a
  // stored record and not stop at it.
  source.AddProperty(2, 3);
  source.AddProperty(3, 3);
  source.AddProperty(27, 3);
  static_cast<CPrtLine*>(source.GetProperty(2))->SetColor(0x111111);
  static_cast<CPrtFlooding*>(source.GetProperty(3))->color1 = 0x222222;
  unfs::Settings saved;
  source.Serialize(kSerializeAll, saved, 1, nullptr);
  saved.SetMode(0);

  CObjectStateBase target(1);
  target.AddProperty(2, 3);
  target.AddProperty(27, 3);
  ASSERT_EQ(target.Serialize(kSerializeAll, saved, 0, nullptr), 1);
  EXPECT_EQ(static_cast<CPrtLine*>(target.GetProperty(2))->GetColor(), 0x111111u);
  EXPECT_EQ(target.GetProperty(3), nullptr); // never created
  EXPECT_EQ(target.GetProperties().GetCount(), 2);
}

TEST_F(ObjectStateTest, ACountBeyondTheRecordKeysReadsNoOtherKeys) {
  CObjectStateBase source(1);
  source.AddProperty(2, 3);
  unfs::Settings saved;
  source.Serialize(kSerializeAll, saved, 1, nullptr);
  // The largest 32-bit value: adding it to the first record key 1000 would overflow an int, and a
  // loop that trusted it would run through two thousand million keys. Only one record is really
  // there.
  saved.SelectKey(999).WriteInt32(0x7FFFFFFF); // the last entry of a key is the one read
  saved.SetMode(0);
  CObjectStateBase target(1);
  target.AddProperty(2, 3);
  EXPECT_EQ(target.Serialize(kSerializeAll, saved, 0, nullptr), 1);
  unfs::Settings negative;
  // A negative count means no records and is not an error: loading still answers 1.
  negative.SelectKey(999).WriteInt32(-5);
  negative.SetMode(0);
  EXPECT_EQ(target.Serialize(kSerializeAll, negative, 0, nullptr), 1);
}

TEST_F(ObjectStateTest, ACopyHasAConditionOfItsOwn) {
  CObjectStateBase over(2);
  over.AddProperty(2, 3);
  static_cast<CPrtLine*>(over.GetProperty(2))->SetWidth(4.0);
  // Makes the original active, so that the inactive copy below shows that the value was not
  // carried over with the records.
  Fake(over)->value = CConstValue(ValueKindNumber, u"1", u"");

  std::unique_ptr<CObjectStateBase> copy = over.Clone();
  ASSERT_NE(copy->GetCondition(), nullptr);
  EXPECT_NE(copy->GetCondition(), over.GetCondition());
  EXPECT_EQ(Fake(*copy)->parent, copy.get());
  EXPECT_FALSE(copy->IsActive()); // its own condition holds nothing yet
  EXPECT_EQ(static_cast<CPrtLine*>(copy->GetProperty(2))->GetStoredWidth(), 4.0);

  // Copying into a state that has its condition keeps that one.
  CObjectStateBase pressed(3);
  pressed.AddProperty(2, 3);
  // Remembered so that the check after the copy can tell this very object from a new one made with
  // the same text.
  IStateCondition* own = pressed.GetCondition();
  pressed.CopyFrom(over);
  EXPECT_EQ(pressed.GetCondition(), own);
  EXPECT_EQ(static_cast<CPrtLine*>(pressed.GetProperty(2))->GetStoredWidth(), 4.0);
  // One condition each for over, its clone and pressed. Neither way of copying has left an extra
  // one behind.
  EXPECT_EQ(FakeCondition::alive, 3);
}

TEST_F(ObjectStateTest, OnlyTheLiveSetPassesTheRunModeToItsRecords) {
  record_test::TempFolder folder;
  record_test::WriteBmp24(folder.Path() / "p.bmp", 2, 2, [](int, int) {
    return std::vector<std::uint8_t>{1, 2, 3};
  });
  for (int kind : {0, 1, 2}) {
    CObjectStateBase state(kind);
    auto* background = static_cast<CPrtBackground*>(state.AddProperty(4, 15));
    // Needed for kind 2, whose records start out inheriting. With state 1 in all three rounds the
    // kind is the only thing that differs.
    background->SetState(1);
    background->GetPath().AssignText(folder.File("p.bmp"));
    state.SetRunMode(2);
    // The id is -1 while no picture is loaded. In mode 2 only kind 0 loads one; the condition of
    // kind 2 hears of the mode even though its records do not.
    EXPECT_EQ(background->GetId() != -1, kind == 0) << kind;
    if (kind == 2) {
      EXPECT_EQ(Fake(state)->runMode, 2);
    }
    state.SetRunMode(4);
    // Mode 4 has to release the picture that the live set loaded; for the other kinds the id has
    // been -1 all along.
    EXPECT_EQ(background->GetId(), -1);
  }
}

// Works without the fixture, which would install the maker. The maker is cleared here as well, so
// the result does not depend on which tests ran before.
TEST(ObjectStateWithoutMakerTest, StatesWithoutAMakerHaveNoCondition) {
  SetStateConditionMaker(nullptr);
  CObjectStateBase over(2);
  EXPECT_EQ(over.GetCondition(), nullptr);
  EXPECT_TRUE(over.IsActive());
}

} // namespace
