/*
 * Tests the two-way link between the fields of a property record and the inner variables of the
 * shape that holds it. The record registers its variables and tells where the field behind an id
 * lives. Syncing copies a field into its variable, while setting a variable in the running project
 * writes the field and re-lays out the shape. The last tests follow an expression through a change
 * of the variable it names, and header variables into style flags.
 */
#include "visual_fixture.h"

#include "model/expression_string.h"
#include "model/inner_variable_id.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_ivariable.h"

#include <gtest/gtest.h>

using namespace visual_test;

namespace {

constexpr int kFieldRecordType = 9001;

// Inner variable ids of the record's fields, one per value type.
enum FieldVariable : int {
  // The ids must stay gapless and in this order, because registration derives each value type from
  // the distance to the first id.
  kBoolean = 500,
  kInteger,
  kNumber,
  kNarrow,
  kFlag,
  kInvertedFlag,
  kWide,
  kExpression,
};

// A record with one field of each kind that inner variables mirror.
class FieldRecord : public CPropertyBase {
public:
  FieldRecord() : CPropertyBase(kFieldRecordType) {}
  void RegisterVariables(IInnerVariableRegistry& registry, int) override {
    for (int id = kBoolean; id <= kExpression; ++id) {
      // The third argument is the value type: kNumber gives 502 - 500 = 2 and kWide gives 506 -
      // 500 = 6.
      RegisterFieldVariable(registry, id, id - kBoolean, kFieldRecordType);
    }
  }
  // Two pairs of ids share a field, so the locator alone does not fix the result: with number at
  // 5, kBoolean holds 1 and kInteger holds 5.
  PropertyFieldLocator GetVariableFieldOffset(int id) override {
    switch (id) {
    case kBoolean:
    case kInteger:
      return PropertyFieldLocator::ForInt(number);
    case kNumber:
      return PropertyFieldLocator::ForDouble(amount);
    case kNarrow:
      return PropertyFieldLocator::ForNarrowText(narrow);
    case kFlag:
    case kInvertedFlag:
      // The 2 is a bit position, not a mask: flags of 4 has the bit set, flags of 3 does not.
      return PropertyFieldLocator::ForBit(flags, 2);
    case kWide:
      return PropertyFieldLocator::ForWideText(wide);
    case kExpression:
      return PropertyFieldLocator::ForLocalizable(text);
    default:
      return PropertyFieldLocator::None();
    }
  }
  // The nonzero answer is what the write test relies on when it expects one re-layout per value.
  int AffectsLayout() const override { return 1; }

  int number = 0;
  double amount = 0;
  std::string narrow;
  int flags = 0;
  std::u16string wide;
  CExpressionString text{this, TextCategoryDisplay, 1};
};

class FieldShape : public TestShape {
public:
  FieldShape() {
    // The record has to be listed before the variables are created, since they come from the
    // records' registrations. The list gets the address of a member, so the shape keeps ownership.
    AddPropertyToList(&fields);
    CreateInnerVariables();
    Bind();
  }
  FieldRecord fields;
};

class VisualVariablesTest : public VisualTest {
protected:
  void SetUp() override {
    VisualTest::SetUp();
    shape = tree_test::AddChild(project, std::make_unique<FieldShape>());
  }
  // Gives null for an id without a variable of this class; the callers do not check, so pass only
  // registered ids.
  CMenuIVariable* Variable(int id) {
    return dynamic_cast<CMenuIVariable*>(shape->GetInnerVariable(id));
  }
  std::string Held(int id) { return Narrow(Variable(id)->GetCurrentValue().GetText()); }

  FieldShape* shape = nullptr;
};

TEST_F(VisualVariablesTest, FieldsFillTheirVariablesByValueType) {
  struct Case {
    int id;
    std::function<void(FieldRecord&)> set;
    std::string value;
  };
  // The narrow case starts from the single byte E9 and expects the UTF-8 pair C3 A9, so the text
  // is converted on the way and not copied byte by byte.
  const Case cases[] = {
      {kBoolean, [](FieldRecord& r) { r.number = 5; }, "1"},
      {kBoolean, [](FieldRecord& r) { r.number = 0; }, "0"},
      {kInteger, [](FieldRecord& r) { r.number = 5; }, "5"}, // not squeezed to 1
      {kInteger, [](FieldRecord& r) { r.number = -3; }, "-3"},
      {kNumber, [](FieldRecord& r) { r.amount = 2.5; }, "2.5"},
      {kNarrow, [](FieldRecord& r) { r.narrow = "caf\xE9"; }, "caf\xC3\xA9"},
      {kFlag, [](FieldRecord& r) { r.flags = 4; }, "1"},
      {kFlag, [](FieldRecord& r) { r.flags = 3; }, "0"},
      {kInvertedFlag, [](FieldRecord& r) { r.flags = 4; }, "0"},
      {kInvertedFlag, [](FieldRecord& r) { r.flags = 0; }, "1"},
      {kWide, [](FieldRecord& r) { r.wide = u"wide"; }, "wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    c.set(shape->fields);
    // The fields are plain members, so assigning one notifies nobody; the variable changes only
    // through this call.
    shape->SyncInnerVariable(c.id);
    EXPECT_EQ(Held(c.id), c.value);
  }
}

TEST_F(VisualVariablesTest, ValuesWrittenWhileRunningReachTheirFields) {
  Start();
  struct Case {
    int id;
    int kind;
    std::u16string value;
    std::function<bool(const FieldRecord&)> check;
  };
  // The order of the flag cases matters: flags goes 0, 4, 0, 4, 0, so each case starts from the
  // opposite bit and cannot pass without a real write.
  const Case cases[] = {
      {kInteger, ValueKindNumber, u"42", [](const FieldRecord& r) { return r.number == 42; }},
      {kNumber, ValueKindNumber, u"1.25", [](const FieldRecord& r) { return r.amount == 1.25; }},
      {kNarrow, ValueKindString, u"\u00E9t\u00E9",
       [](const FieldRecord& r) { return r.narrow == "\xE9t\xE9"; }},
      {kFlag, ValueKindNumber, u"1", [](const FieldRecord& r) { return r.flags == 4; }},
      {kFlag, ValueKindNumber, u"0", [](const FieldRecord& r) { return r.flags == 0; }},
      {kInvertedFlag, ValueKindNumber, u"0", [](const FieldRecord& r) { return r.flags == 4; }},
      {kInvertedFlag, ValueKindNumber, u"1", [](const FieldRecord& r) { return r.flags == 0; }},
      {kWide, ValueKindString, u"w", [](const FieldRecord& r) { return r.wide == u"w"; }},
      {kExpression, ValueKindString, u"e",
       [](const FieldRecord& r) { return r.text.GetStoredText() == u"e"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    shape->relayouts = 0;
    CConstValue value(c.kind, c.value, std::u16string());
    Variable(c.id)->SetValue(value);
    EXPECT_TRUE(c.check(shape->fields));
    EXPECT_EQ(shape->relayouts, 1); // a field of a layout record
  }
}

TEST_F(VisualVariablesTest, FillingAVariableDoesNotWriteItBack) {
  Start();
  // A write-back would show here, as the boolean 1 would replace the 5 in the same field.
  shape->fields.number = 5;
  shape->SyncInnerVariable(kBoolean);
  EXPECT_EQ(Held(kBoolean), "1");
  EXPECT_EQ(shape->fields.number, 5);
}

TEST_F(VisualVariablesTest, ExpressionTextFollowsTheVariablesItNames) {
  auto who = std::make_unique<CMenuExternalVariable>();
  who->GetHead().SetName(u"who");
  who->GetRecord().SetValueType(VariableWideText);
  // The inner quotes belong to the initial value, which evaluates to the bare text Ann.
  who->SetInitialValue(u"\"Ann\"");
  CMenuExternalVariable* name = tree_test::AddChild(project, std::move(who));
  ASSERT_NE(name, nullptr);
  shape->fields.text.AssignText(u"Hi %who%");
  Start(); // every variable refreshed: the inner one takes the text's expression

  EXPECT_EQ(Held(kExpression), "Hi Ann");
  EXPECT_EQ(Narrow(shape->fields.text.GetStoredText()), "Hi Ann");
  CConstValue bob(ValueKindString, u"Bob", std::u16string());
  // No refresh follows, so the change itself has to reach the dependent text.
  name->SetValue(bob);
  EXPECT_EQ(Held(kExpression), "Hi Bob");
  EXPECT_EQ(Narrow(shape->fields.text.GetStoredText()), "Hi Bob");
}

TEST_F(VisualVariablesTest, HeaderVariablesDriveTheStyleFlags) {
  Start();
  host.relayouts = 0;
  CConstValue zero(ValueKindNumber, u"0", std::u16string());
  // Visible works inverted, 0 setting the hidden flag, whereas Disable below sets its flag with 1.
  shape->GetInnerVariable(InnerVariableVisible)->SetValue(zero);
  EXPECT_TRUE(shape->TestStyleFlags(StyleHidden));
  EXPECT_EQ(host.relayouts, 1); // the page lays its windows out again
  CConstValue one(ValueKindNumber, u"1", std::u16string());
  shape->GetInnerVariable(InnerVariableDisable)->SetValue(one);
  EXPECT_TRUE(shape->TestStyleFlags(StyleDisabled));
  EXPECT_EQ(host.relayouts, 1);
}

} // namespace
