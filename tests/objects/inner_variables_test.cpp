// Inner variables, the project's built-ins and the condition variables of visual states.

#include "variable_fixture.h"

#include "model/object_state.h"
#include "model/prt_head.h"
#include "objects/builtin_variables.h"
#include "objects/inner_variable_id.h"
#include "objects/object_lookup_service.h"
#include "platform/base/system_values.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

using namespace vars_test;

namespace {

// An object whose Visible and Disable variables mirror the flag bits of its header record,
// read and written through the record's field locator, and whose CheckState follows a field.
class Mirror : public Owner {
public:
  // The header record registers Visible and Disable itself; CheckState and the two mouse variables
  // are added by hand. CheckState gets access 255 and no stored expression, while the mouse
  // variables get access 5 and the stored text "0", a difference that the run mode test depends
  // on. Bind comes last, when all the variables are in place.
  Mirror() : Owner(ObjectTypeRectangle) {
    CInnerVariableRegistry registry(*this);
    GetHead().RegisterVariables(registry, ObjectTypeRectangle);
    SetInnerVariable(InnerVariableCheckState,
                     std::make_unique<CMenuIVariable>(this, InnerVariableCheckState,
                                                      VariableInteger, -1, 255, nullptr, 0));
    for (int id : {InnerVariableMouseOver, InnerVariableMouseLBtnDown}) {
      SetInnerVariable(
          id, std::make_unique<CMenuIVariable>(this, id, VariableBoolean, 10002, 5, u"0", 0));
    }
    Bind();
  }

  // Carries the object's state into the variable, the opposite way to ApplyInnerVariable. The log
  // entry is written before the field is looked up, so a sync shows in the log even when the
  // header has no flag for that id and the value stays as it was.
  void SyncInnerVariable(int id) override {
    auto* variable = dynamic_cast<CMenuIVariable*>(GetInnerVariable(id));
    if (!variable) return;
    OwnerLog().push_back("sync " + Narrow(variable->GetName()));
    CConstValue value;
    if (id == InnerVariableCheckState) {
      value.SetInt(state);
    } else {
      const PropertyFieldLocator field = GetHead().GetVariableFieldOffset(id);
      if (field.IsNone()) return;
      const bool bit = (*static_cast<int*>(field.field) >> field.bit) & 1;
      // Type 4 is set while the value is not 0; type 5 (Visible) while it is 0.
      const bool inverted = variable->GetValueType() == VariableInvertedFlagBit;
      // Comparing with the inverted mark handles both flag types in one step. With StyleHidden
      // set, Visible has bit = true and inverted = true, which gives 0; with StyleDisabled set,
      // Disable has bit = true and inverted = false, which gives 1.
      value.SetInt(bit != inverted ? 1 : 0);
    }
    // While the project runs, SetValue leads back into ApplyInnerVariable. The busy mark lets that
    // call recognise the object's own write and return early, so the value is not written into the
    // record it has just come from.
    VariableBusyScope busy(variable);
    variable->SetValue(value);
  }
  // Carries a written value into the object: CheckState into the plain field, the flag variables
  // into their bit of the header record. A call made during SyncInnerVariable is logged as ignored
  // and changes nothing.
  void ApplyInnerVariable(int id) override {
    auto* variable = dynamic_cast<CMenuIVariable*>(GetInnerVariable(id));
    if (!variable) return;
    if (IsVariableBusy(variable)) {
      OwnerLog().push_back("apply " + Narrow(variable->GetName()) + " ignored");
      return;
    }
    CConstValue value;
    variable->GetValue(value);
    OwnerLog().push_back("apply " + Narrow(variable->GetName()) + "=" + Narrow(value.GetText()));
    if (id == InnerVariableCheckState) {
      state = value.GetInt();
      return;
    }
    const PropertyFieldLocator field = GetHead().GetVariableFieldOffset(id);
    if (field.IsNone()) return;
    const bool inverted = variable->GetValueType() == VariableInvertedFlagBit;
    // This is the same comparison as in the sync, solved for the bit. Writing 1 to Visible gives
    // true != true, so the bit becomes false and StyleHidden is cleared; writing 0 sets it. The
    // other bits of the flags word are kept.
    const bool bit = value.IsNonZero() != inverted;
    int& flags = *static_cast<int*>(field.field);
    flags = bit ? (flags | (1 << field.bit)) : (flags & ~(1 << field.bit));
  }
};

// System values as a test gives them.
void SetFakeSystemValues() {
  // The platform object is shared, and one test below switches it to another Windows version, so
  // every value is set again before each test. Music is deliberately given an empty path to cover
  // a folder that the system does not name.
  TestIntegration& system = TestPlatform();
  system.SetSpecialFolder(platform::SpecialFolder::Documents, u"/home/u/Documents");
  system.SetSpecialFolder(platform::SpecialFolder::LocalAppData, u"/home/u/.local/share");
  system.SetSpecialFolder(platform::SpecialFolder::Desktop, u"/home/u/Desktop");
  system.SetSpecialFolder(platform::SpecialFolder::Music, u"");
  system.SetSpecialFolder(platform::SpecialFolder::Pictures, u"/home/u/Pictures");
  system.SetScreenSize(SIZE{640, 480});
  system.SetLocalDateTime({});
  system.SetOsVersion(platform::OsVersion{});
}

class InnerVariablesTest : public ::testing::Test {
protected:
  // The variable kinds and the object lookup are installed before a test creates objects or
  // expressions. The owner log is shared between tests and is compared entry by entry, so it has
  // to start empty.
  void SetUp() override {
    RegisterVariableKinds();
    InstallObjectTreeLookup();
    OwnerLog().clear();
    SetFakeSystemValues();
  }

  Project project;
};

TEST_F(InnerVariablesTest, RecordsCreateTheirVariablesWithTheirFixedNames) {
  Mirror object;
  auto* visible = dynamic_cast<CMenuIVariable*>(object.GetInnerVariable(InnerVariableVisible));
  auto* disable = dynamic_cast<CMenuIVariable*>(object.GetInnerVariable(InnerVariableDisable));
  ASSERT_TRUE(visible && disable);
  EXPECT_EQ(visible->GetName(), u"Visible");
  EXPECT_EQ(disable->GetName(), u"Disable");
  EXPECT_EQ(visible->GetValueType(), VariableInvertedFlagBit);
  EXPECT_EQ(disable->GetValueType(), VariableFlagBit);
  EXPECT_EQ(visible->GetPropertyId(), kPropertyTypeHead);
  EXPECT_EQ(visible->GetAccessFlags(), 255);
  EXPECT_EQ(visible->GetTypeId(), ObjectTypeVariable);
  EXPECT_EQ(visible->IsInnerVariable(), 1);
  EXPECT_EQ(visible->IsExternal(), 0);
  EXPECT_EQ(visible->IsVariable(1), 1);
  // The lookup ignores case: "visible" finds the variable whose fixed name is "Visible".
  EXPECT_EQ(object.FindVariable(u"visible", 0, nullptr), visible);
  // Mouse state variables may be read but not assigned.
  CMenuVariable* over = object.GetInnerVariable(InnerVariableMouseOver);
  EXPECT_EQ(over->IsVariable(1), 0);
  EXPECT_EQ(over->IsVariable(0), 1);
}

// Covers both directions of the mirror in two phases. Before the start a read pulls from the
// object; while running the variable holds its own value, writes go to the record, and a change
// made in the record arrives only through Refresh.
TEST_F(InnerVariablesTest, InnerVariablesMirrorTheirRecordsAndWriteBack) {
  Mirror* object = Add(project, std::make_unique<Mirror>());
  CMenuVariable* visible = object->GetInnerVariable(InnerVariableVisible);
  CMenuVariable* disable = object->GetInnerVariable(InnerVariableDisable);
  // Not running: every read asks the object.
  object->GetHead().SetFlags(StyleDisabled);
  // Only StyleDisabled is set here. Visible reads 1 because its hidden bit is clear, and Disable
  // reads 1 because its bit is set. Changing the flags to StyleHidden alone turns both readings to
  // 0, which shows that the two variables treat their bits in opposite ways.
  EXPECT_EQ(Read(visible), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Read(disable), (Value{ValueKindNumber, "1"}));
  object->GetHead().SetFlags(StyleHidden);
  EXPECT_EQ(Read(visible), (Value{ValueKindNumber, "0"}));
  EXPECT_EQ(Read(disable), (Value{ValueKindNumber, "0"}));
  EXPECT_EQ(OwnerLog().front(), "sync Visible");

  // Running: the start pulls the object's state, a write goes into the record, and the
  // object's own writes (busy) are not pushed back.
  StartRunning(project);
  EXPECT_EQ(Held(static_cast<CVariableBase*>(visible)), (Value{ValueKindNumber, "0"}));
  // The start itself writes log entries, so they are dropped here; the comparison below then
  // proves that one write causes exactly one apply.
  OwnerLog().clear();
  EXPECT_EQ(Set(visible, ValueKindNumber, u"1"), 1);
  EXPECT_EQ(object->GetHead().GetFlags() & StyleHidden, 0);
  EXPECT_EQ(OwnerLog(), std::vector<std::string>{"apply Visible=1"});
  EXPECT_EQ(Read(visible), (Value{ValueKindNumber, "1"})); // no sync while running
  OwnerLog().clear();
  object->GetHead().SetFlags(StyleHidden);
  // Changing the flags directly does not touch the variable. Refresh syncs it, and that sync's own
  // write comes back as the ignored apply that is searched for below.
  object->Refresh();
  EXPECT_EQ(Held(static_cast<CVariableBase*>(visible)), (Value{ValueKindNumber, "0"}));
  EXPECT_NE(std::find(OwnerLog().begin(), OwnerLog().end(), "apply Visible ignored"),
            OwnerLog().end());
}

TEST_F(InnerVariablesTest, ChangesReachDependantsAndTheOwner) {
  Mirror* object = Add(project, std::make_unique<Mirror>());
  // The object is named before the label is added, because the label's expression reaches
  // CheckState through the name "box".
  object->GetHead().SetName(u"box");
  CMenuExternalVariable* label =
      AddVariable(project, u"label", VariableWideText, u"'checked ' + box.CheckState");
  StartRunning(project);
  EXPECT_EQ(Held(label), (Value{ValueKindString, "checked 0"}));
  // CheckState is an integer variable, so 1.7 is held as 1. That one write has to reach two
  // places: the object's field through ApplyInnerVariable, and the label, whose expression is
  // evaluated again and gives "checked 1".
  Set(object->GetInnerVariable(InnerVariableCheckState), ValueKindNumber, u"1.7");
  EXPECT_EQ(object->state, 1);
  EXPECT_EQ(Held(label), (Value{ValueKindString, "checked 1"}));
}

TEST_F(InnerVariablesTest, RunModeChoosesTheActiveExpression) {
  Mirror* object = Add(project, std::make_unique<Mirror>());
  auto* over = dynamic_cast<CMenuIVariable*>(object->GetInnerVariable(InnerVariableMouseOver));
  auto* check = dynamic_cast<CMenuIVariable*>(object->GetInnerVariable(InnerVariableCheckState));
  AddVariable(project, u"n", VariableNumber, u"41");
  // A freely assignable variable that the project did not customise takes its object's value,
  // even with a stored expression.
  check->GetStoredInitialValue().SetText(u"n + 1");
  // The field is set before the start so that the two possible sources give different results: the
  // object gives 5, while the stored expression would give 41 + 1 = 42.
  object->state = 5;
  StartRunning(project);
  EXPECT_EQ(check->GetInitialValue()->GetStoredText(), u"");
  EXPECT_EQ(Held(check), (Value{ValueKindNumber, "5"}));
  // The mouse variables (access 5) always start from their stored "0".
  EXPECT_EQ(over->GetInitialValue()->GetStoredText(), u"0");
  EXPECT_EQ(Held(over), (Value{ValueKindNumber, "0"}));
  // A customised one evaluates its stored expression and pushes the value into the object.
  check->SetExternal(1);
  object->SetRunMode(RunModeRunning, 1);
  object->Refresh();
  EXPECT_EQ(check->GetInitialValue()->GetStoredText(), u"n + 1");
  EXPECT_EQ(Held(check), (Value{ValueKindNumber, "42"}));
  EXPECT_EQ(object->state, 42);
  // Replacing the active expression relinks it.
  check->ReplaceInitialValue(u"n * 2");
  EXPECT_EQ(Held(check), (Value{ValueKindNumber, "82"}));
}

// Only CheckState is made external, so it alone should survive the round trip, together with its
// expression, persistence and GUID. The last argument of Serialize is 1 for writing and 0 for
// reading.
TEST_F(InnerVariablesTest, CustomisedInnerVariablesAreStoredWithTheirObject) {
  Mirror source;
  auto* check = dynamic_cast<CMenuIVariable*>(source.GetInnerVariable(InnerVariableCheckState));
  check->SetExternal(1);
  check->SetInitialValue(u"1");
  check->GetRecord().SetPersistent(1);
  EXPECT_EQ(check->IsPersistent(), 1);
  unfs::Settings record;
  source.CMenuObject::Serialize(kSerializeAll, record, 1);
  // The same settings object is written and then read, so it has to be switched to reading before
  // the second object loads from it.
  record.SetMode(0);

  Mirror loaded;
  loaded.CMenuObject::Serialize(kSerializeAll, record, 0);
  auto* again = dynamic_cast<CMenuIVariable*>(loaded.GetInnerVariable(InnerVariableCheckState));
  EXPECT_EQ(again->IsExternal(), 1);
  EXPECT_EQ(again->GetStoredInitialValue().GetStoredText(), u"1");
  EXPECT_EQ(again->GetRecord().GetPersistent(), 1);
  EXPECT_EQ(again->GetGuid(), check->GetGuid());
  // The variables the project did not customise are not stored, and loading resets them.
  EXPECT_EQ(loaded.GetInnerVariable(InnerVariableVisible)->IsExternal(), 0);

  // Cloning is checked apart from storing: the copy has to keep the variable id and value type as
  // well as the stored expression.
  std::unique_ptr<CMenuObject> clone = check->Clone();
  auto* copy = dynamic_cast<CMenuIVariable*>(clone.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetVariableId(), InnerVariableCheckState);
  EXPECT_EQ(copy->GetValueType(), VariableInteger);
  EXPECT_EQ(copy->GetStoredInitialValue().GetStoredText(), u"1");
}

TEST_F(InnerVariablesTest, BuiltinsComeInTheirOrderWithTheirGroups) {
  CreateProjectBuiltinVariables(project);
  std::vector<int> ids;
  // The ids are gathered in the container's own order and compared as a list, so a missing,
  // additional or misplaced built-in fails the test. The ids are not contiguous: 223 is absent.
  for (const auto& [id, variable] : project.GetInnerVariables()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{200, 201, 202, 210, 211, 212, 213, 214, 215, 220, 221, 222, 224,
                                   225}));
  // The table samples the built-ins from every group seen here instead of repeating all fourteen.
  // LANGUAGE_NAME stands out with access 255; the other rows have 5.
  const struct {
    int id;
    const char16_t* name;
    int type;
    int access;
    int group;
  } expected[] = {
      {200, u"ROOT", VariableWideText, 5, BuiltinGroupPaths},
      {201, u"RESOURCES", VariableWideText, 5, BuiltinGroupPaths},
      {202, u"LANGUAGE_NAME", VariableWideText, 255, BuiltinGroupLanguage},
      {210, u"MYDOCUMENTS", VariableWideText, 5, BuiltinGroupFolders},
      {215, u"LAST_SELECTED", VariableWideText, 5, BuiltinGroupFolders},
      {220, u"WINVERSION_NAME", VariableWideText, 5, BuiltinGroupVersion},
      {221, u"WINVERSION_MAJOR", VariableInteger, 5, BuiltinGroupVersion},
      {224, u"WINVERSION_TYPE", VariableInteger, 5, BuiltinGroupVersion},
      {225, u"WINVERSION_X64", VariableBoolean, 5, BuiltinGroupVersion},
  };
  for (const auto& e : expected) {
    auto* variable = dynamic_cast<CMenuIVariable*>(project.GetInnerVariable(e.id));
    ASSERT_TRUE(variable) << e.id;
    EXPECT_EQ(variable->GetName(), e.name);
    EXPECT_EQ(variable->GetValueType(), e.type) << e.id;
    EXPECT_EQ(variable->GetAccessFlags(), e.access) << e.id;
    EXPECT_EQ(variable->GetGroup(), e.group) << e.id;
    EXPECT_EQ(variable->GetPropertyId(), -1);
  }
}

TEST_F(InnerVariablesTest, BuiltinValuesComeFromTheProvider) {
  CreateProjectBuiltinVariables(project);
  // Creating the built-ins and filling them are separate steps, in this order. The two paths
  // passed here become ROOT and RESOURCES, while the folders and the version numbers come from the
  // values set on the test platform.
  SetProjectSystemVariables(project, u"/media/cd", u"/run/user/0/Setup/Resources");
  const struct {
    int id;
    Value value;
  } expected[] = {
      {200, {ValueKindString, "/media/cd"}},
      {201, {ValueKindString, "/run/user/0/Setup/Resources"}},
      {210, {ValueKindString, "/home/u/Documents"}},
      {211, {ValueKindString, "/home/u/.local/share"}},
      {212, {ValueKindString, "/home/u/Desktop"}},
      {213, {ValueKindString, ""}}, // the system names no music folder
      {214, {ValueKindString, "/home/u/Pictures"}},
      {215, {ValueKindString, ""}},
      {220, {ValueKindString, ""}}, // NT 10.0 has no version name
      {221, {ValueKindNumber, "10"}},
      {222, {ValueKindNumber, "0"}},
      {224, {ValueKindNumber, "1"}},
      {225, {ValueKindNumber, "1"}},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(Read(project.GetInnerVariable(e.id)), e.value) << e.id;
  }
  // Expressions read them as numbers and texts.
  CMenuExternalVariable* next =
      AddVariable(project, u"next", VariableNumber, u"WINVERSION_MAJOR + 1");
  CMenuExternalVariable* file =
      AddVariable(project, u"file", VariableWideText, u"MYDOCUMENTS + '/x.txt'");
  EXPECT_EQ(Read(next), (Value{ValueKindNumber, "11"}));
  EXPECT_EQ(Read(file), (Value{ValueKindString, "/home/u/Documents/x.txt"}));

  // Another profile: a 32-bit Windows 2000 workstation.
  TestPlatform().SetOsVersion(platform::OsVersion{platform::VER_PLATFORM_WIN32_NT, 5, 0,
                                       platform::VER_NT_WORKSTATION, false});
  // The new version reaches the variables only through this second call. The expression added
  // earlier follows without being replaced: WINVERSION_MAJOR is now 5, so next reads 6 instead of
  // 11.
  SetProjectSystemVariables(project, u"", u"");
  EXPECT_EQ(Read(project.GetInnerVariable(220)), (Value{ValueKindString, "WIN2K"}));
  EXPECT_EQ(Read(project.GetInnerVariable(221)), (Value{ValueKindNumber, "5"}));
  EXPECT_EQ(Read(project.GetInnerVariable(225)), (Value{ValueKindNumber, "0"}));
  EXPECT_EQ(Read(next), (Value{ValueKindNumber, "6"}));
}

// Attaching the state creates its condition, a Boolean variable that is neither external nor
// persistent. The state is inactive until the project and the state both run and MouseOver becomes
// 1, and it turns inactive again when MouseOver returns to 0.
TEST_F(InnerVariablesTest, StateConditionFollowsTheMouseVariable) {
  Mirror* object = Add(project, std::make_unique<Mirror>());
  CObjectStateBase over(StateKindMouseOver);
  over.Attach(object);
  ASSERT_NE(over.GetCondition(), nullptr);
  auto* condition = dynamic_cast<CStateVariable*>(over.GetCondition());
  ASSERT_TRUE(condition);
  EXPECT_EQ(condition->GetName(), u"StateVariable");
  EXPECT_EQ(condition->GetValueType(), VariableBoolean);
  EXPECT_EQ(condition->IsExternal(), 0);
  EXPECT_EQ(condition->IsPersistent(), 0);
  EXPECT_FALSE(over.IsActive());

  StartRunning(project);
  over.SetRunMode(RunModeRunning);
  over.NotifyStateVariable();
  // Cleared after the start and the first notification, so that the exact order compared below
  // contains only what the mouse write causes.
  OwnerLog().clear();
  Set(object->GetInnerVariable(InnerVariableMouseOver), ValueKindNumber, u"1");
  EXPECT_TRUE(over.IsActive());
  // The condition changes first (propagation), then the owner hears of the mouse variable.
  EXPECT_EQ(OwnerLog(),
            (std::vector<std::string>{"state changing", "state changed", "apply MouseOver=1"}));
  Set(object->GetInnerVariable(InnerVariableMouseOver), ValueKindNumber, u"0");
  EXPECT_FALSE(over.IsActive());
}

TEST_F(InnerVariablesTest, BusyFlagBelongsToTheOwner) {
  Mirror object;
  CMenuVariable* check = object.GetInnerVariable(InnerVariableCheckState);
  EXPECT_EQ(IsVariableBusy(check), 0);
  {
    // The mark lasts as long as this scope: it reads 1 inside the braces and 0 after them.
    // Honouring it is up to the owner's ApplyInnerVariable, which is why the write inside the
    // scope still returns 1.
    VariableBusyScope busy(check);
    EXPECT_EQ(IsVariableBusy(check), 1);
    // The variable never tests it: a write still goes through.
    EXPECT_EQ(Set(check, ValueKindNumber, u"3"), 1);
  }
  EXPECT_EQ(IsVariableBusy(check), 0);
  EXPECT_EQ(IsVariableBusy(nullptr), 0);
}

} // namespace
