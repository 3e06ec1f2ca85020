// The records of variables and namespaces, the variable record and the namespace object.

#include "variable_fixture.h"

#include "storage/settings.h"

#include <gtest/gtest.h>

using namespace vars_test;

namespace {

// Stores a record and loads it into a new one, so a field that is not stored shows up with its
// default. The settings must be switched to mode 0 between writing and reading.
template <class Record> std::unique_ptr<Record> RoundTrip(Record& record) {
  unfs::Settings out;
  record.Serialize(kSerializeAll, out, 1);
  out.SetMode(0);
  auto loaded = std::make_unique<Record>();
  loaded->Serialize(kSerializeAll, out, 0);
  return loaded;
}

class VariableRecordsTest : public ::testing::Test {
protected:
  // Loading a tree creates its children through the factory, so the real kinds must be registered
  // before a test loads anything.
  void SetUp() override { RegisterVariableKinds(); }
};

// Follows a project variable from its defaults through storing, loading, a partial record and
// cloning.
TEST_F(VariableRecordsTest, NewProjectVariableDefaultsSurviveItsRecord) {
  CMenuExternalVariable variable;
  EXPECT_EQ(variable.GetTypeId(), ObjectTypeExternalVariable);
  EXPECT_EQ(variable.GetValueType(), VariableNumber);
  EXPECT_EQ(variable.GetInitialValue()->GetStoredText(), u"0");
  EXPECT_EQ(variable.IsPersistent(), 0);
  EXPECT_EQ(variable.IsExternal(), 1);
  EXPECT_FALSE(IsEqualGuid(variable.GetGuid(), platform::GUID_NULL));
  // The order counts: the header comes first and the variable's own record second.
  ASSERT_EQ(variable.GetPropertyList().GetCount(), 2);
  EXPECT_EQ(variable.GetPropertyList().GetAt(0), &variable.GetHead());
  EXPECT_EQ(variable.GetPropertyList().GetAt(1), &variable.GetRecord());

  variable.GetHead().SetName(u"Score");
  variable.GetRecord().SetValueType(VariableInteger);
  // The initial value is an expression kept as text. It is stored and loaded as "40 + 2" and
  // becomes 42 only when the variable is read.
  variable.SetInitialValue(u"40 + 2");
  variable.GetRecord().SetPersistent(1);
  unfs::Settings out;
  ASSERT_EQ(variable.Serialize(kSerializeAll, out, 1), 1);
  out.SetMode(0);
  GUID id{};
  // The identifier lies directly under key 1, and the records lie together under key 1000.
  out.SelectKey(1).ReadGuid(id);
  EXPECT_EQ(id, variable.GetGuid());
  EXPECT_TRUE(out.SelectKey(1000).HasKey());

  CMenuExternalVariable loaded;
  ASSERT_EQ(loaded.Serialize(kSerializeAll, out, 0), 1);
  EXPECT_EQ(loaded.GetGuid(), variable.GetGuid());
  EXPECT_EQ(loaded.GetName(), u"Score");
  EXPECT_EQ(loaded.GetValueType(), VariableInteger);
  EXPECT_EQ(loaded.GetInitialValue()->GetStoredText(), u"40 + 2");
  EXPECT_EQ(loaded.IsPersistent(), 1);
  // The loaded variable was not added to any owner. It can still be evaluated because its
  // expression uses no names.
  EXPECT_EQ(Read(&loaded), (Value{ValueKindNumber, "42"}));

  // A variable record without key 1000 leaves the records as they are.
  unfs::Settings bare;
  // The temporary variable only supplies a valid identifier for key 1.
  bare.SelectKey(1).WriteGuid(CMenuExternalVariable().GetGuid());
  bare.SetMode(0);
  EXPECT_EQ(loaded.Serialize(kSerializeAll, bare, 0), 1);
  EXPECT_EQ(loaded.GetInitialValue()->GetStoredText(), u"40 + 2");

  std::unique_ptr<CMenuObject> clone = variable.Clone();
  auto* copy = dynamic_cast<CMenuExternalVariable*>(clone.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetInitialValue()->GetStoredText(), u"40 + 2");
  // The parents inside the clone must lead to the clone itself. If they were copied along, they
  // would point into the variable it came from and dangle once that was gone.
  EXPECT_EQ(copy->GetRecord().GetParent(), copy);
  EXPECT_EQ(copy->GetRecord().GetInitialValue().GetParent(), &copy->GetRecord());
}

// Pins the key numbers of the stored form. Changing one would make values already stored under the
// old number unreadable.
TEST_F(VariableRecordsTest, RecordKeys) {
  CPrtVarGeneral general;
  general.SetValueType(VariableWideText);
  general.GetInitialValue().SetText(u"'x'");
  general.SetPersistent(1);
  unfs::Settings out;
  general.Serialize(kSerializeAll, out, 1);
  out.SetMode(0);
  // State starts at -5 and persistent at 0, so a read that leaves its target alone cannot pass for
  // a stored value.
  std::int32_t type = 0, persistent = 0, typeId = 0, state = -5;
  std::u16string text;
  out.SelectKey(1).ReadInt32(type);
  out.SelectKey(3).ReadWString(text);
  out.SelectKey(4).ReadInt32(persistent);
  out.SelectKey(kPropertyKeyTypeId).ReadInt32(typeId);
  out.SelectKey(kPropertyKeyState).ReadInt32(state);
  EXPECT_EQ(type, VariableWideText);
  EXPECT_EQ(text, u"'x'");
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(typeId, kPropertyTypeVarGeneral);
  EXPECT_EQ(state, PropertyStateSet);

  CPrtIVarGeneral inner;
  // Unlike the general record above, this one starts in the off state.
  EXPECT_EQ(inner.GetState(), PropertyStateOff);
  // The id 4 and the access flags 3 differ from the defaults -1 and 255 on purpose: the loaded
  // record shows the defaults, so neither value travels with the record.
  inner.SetVariableId(4);
  inner.SetAccessFlags(3);
  inner.GetStoredInitialValue().SetText(u"1");
  inner.SetPersistent(1);
  auto loaded = RoundTrip(inner);
  EXPECT_EQ(loaded->GetStoredInitialValue().GetStoredText(), u"1");
  EXPECT_EQ(loaded->GetPersistent(), 1);
  EXPECT_EQ(loaded->GetVariableId(), -1); // id and access come from the creator
  EXPECT_EQ(loaded->GetAccessFlags(), 255);
}

TEST_F(VariableRecordsTest, RegistryRecordKeepsRootAndPath) {
  CPrtRegistryVarGeneral record;
  EXPECT_EQ(record.GetValueType(), VariableWideText);
  EXPECT_EQ(record.GetRootKey(), platform::HKEY_CURRENT_USER);
  EXPECT_TRUE(record.GetInitialValue().GetStoredText().empty());
  record.GetRegistryPath().SetText(u"Software\\Vendor\\App\\Version");
  record.SetWriteBack(1);
  auto loaded = RoundTrip(record);
  // The literal is the documented number of HKEY_CURRENT_USER, which checks the constant along
  // with the loaded value.
  EXPECT_EQ(loaded->GetRootKey(), 0x80000001u);
  EXPECT_EQ(loaded->GetRegistryPath(), u"Software\\Vendor\\App\\Version");
  EXPECT_EQ(loaded->GetWriteBack(), 1);
  // The current user is also the default root, so only a round trip with another root proves that
  // the root is really stored.
  record.SetRootKey(platform::HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RoundTrip(record)->GetRootKey(), platform::HKEY_LOCAL_MACHINE);
}

// A change of type takes effect in every row, but the initial value is replaced only in some. "0"
// of type 2 becomes an empty quoted text for type 6, while "42" and 'a' stay as they were typed.
// The rows from types 3 and 7 lose their text even though it is no plain default.
TEST_F(VariableRecordsTest, ValueTypeChangeMovesOnlyDefaults) {
  const struct {
    int from;
    const char16_t* initial;
    int to;
    const char16_t* after;
    // 1 when the initial value was set to the default of the new type, even if the text comes out
    // the same, as for "0" from type 1 to type 0; 0 when it was kept.
    int answer;
  } cases[] = {
      {2, u"0", 6, u"\"\"", 1},    {6, u"\"\"", 2, u"0", 1}, {2, u"42", 1, u"42", 0},
      {0, u"1", 2, u"0", 1},       {0, u"2", 2, u"2", 0},    {1, u"0", 0, u"0", 1},
      {3, u"'abc'", 2, u"0", 1},   {7, u"x", 6, u"\"\"", 1}, {6, u"'a'", 2, u"'a'", 0},
      {2, u"\x01", 6, u"\x01", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " " << Narrow(c.initial));
    CPrtVarGeneral record;
    record.SetValueType(c.from);
    record.GetInitialValue().SetText(c.initial);
    EXPECT_EQ(record.SetValueType(c.to), c.answer);
    EXPECT_EQ(record.GetValueType(), c.to);
    EXPECT_EQ(Narrow(record.GetInitialValue().GetStoredText()), Narrow(c.after));
    // The registry record must give the same answers; only the answer is compared here, not the
    // text.
    CPrtRegistryVarGeneral registry;
    registry.SetValueType(c.from);
    registry.GetInitialValue().SetText(c.initial);
    EXPECT_EQ(registry.SetValueType(c.to), c.answer);
  }
}

// Merging gathers several records into one that shows only what they agree on, and a masked copy
// writes just those agreed fields to a target.
TEST_F(VariableRecordsTest, MergingMarksDifferencesAndMaskedCopiesSkipThem) {
  CPrtVarGeneral a, b;
  a.GetInitialValue().SetText(u"1");
  b.GetInitialValue().SetText(u"2");
  b.SetValueType(VariableInteger);
  CPrtVarGeneral merged;
  // The argument 1 takes over the first record as the starting point, and 0 compares a further one
  // with it. Initial values "1" and "2" and the two types differ, so both fields are marked unset,
  // while the equal persistent flag keeps its value.
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_TRUE(IsUnsetText(merged.GetInitialValue().GetStoredText()));
  EXPECT_EQ(merged.GetInitialValue().GetObjectIds().GetCount(), 0);
  EXPECT_EQ(merged.GetValueType(), PropertyUnsetMarker::kInt);
  EXPECT_EQ(merged.GetPersistent(), 0); // equal in both
  EXPECT_EQ(merged.GetState(), PropertyStateSet);

  CPrtVarGeneral target;
  target.GetInitialValue().SetText(u"7");
  target.SetValueType(VariableWideText);
  // With the mask on, fields marked unset in the source are skipped, so the target keeps "7" and
  // its own type. The flag must be cleared again, or the next copy would skip them too.
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  target.SetMaskFlag(0);
  EXPECT_EQ(target.GetInitialValue().GetStoredText(), u"7");
  EXPECT_EQ(target.GetValueType(), VariableWideText);
  target.AssignFrom(merged); // without the mask every field is copied
  EXPECT_TRUE(IsUnsetText(target.GetInitialValue().GetStoredText()));
  // Copying every field must still leave the nested value attached to its new record.
  EXPECT_EQ(target.GetInitialValue().GetParent(), &target);

  CPrtRegistryVarGeneral r1, r2;
  r1.GetRegistryPath().SetText(u"A\\x");
  r2.GetRegistryPath().SetText(u"B\\x");
  r2.SetRootKey(platform::HKEY_LOCAL_MACHINE);
  CPrtRegistryVarGeneral rm;
  rm.MergeMixed(&r1, 1);
  rm.MergeMixed(&r2, 0);
  EXPECT_TRUE(IsUnsetText(rm.GetRegistryPath()));
  // A root has no text to mark, so -1 stands for roots that differ.
  EXPECT_EQ(rm.GetRootKey(), static_cast<platform::HKEY>(-1));
  CPrtRegistryVarGeneral rt;
  rt.SetMaskFlag(1);
  rt.AssignFrom(rm);
  // Both fields of the source are marked, so the new record keeps its defaults.
  EXPECT_EQ(rt.GetRootKey(), platform::HKEY_CURRENT_USER);
  EXPECT_TRUE(rt.GetRegistryPath().empty());
}

TEST_F(VariableRecordsTest, LocalisableTexts) {
  CPrtVarGeneral general;
  CLocalizeList list;
  general.CollectLocalizable(list);
  // A new record already offers one text, because its initial value is "0" and not empty.
  EXPECT_EQ(list.GetCount(), 1);
  general.GetInitialValue().SetText(u"");
  // The list is emptied so that the next count comes from the next collection alone.
  list.Clear(false);
  general.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 0);

  CPrtRegistryVarGeneral registry;
  registry.GetRegistryPath().SetText(u"K\\v");
  registry.CollectLocalizable(list);
  // Only the path is listed, since the initial value of a new registry record is empty.
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0)->GetText(), u"K\\v");

  CPrtIVarGeneral inner;
  inner.GetStoredInitialValue().SetText(u"1");
  list.Clear(false);
  inner.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 0); // only once the project customised it
  inner.SetState(PropertyStateSet);
  inner.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(VariableRecordsTest, NamespacesHoldVariablesAndNamespacesOnly) {
  CVariableNamespace space;
  EXPECT_EQ(space.GetTypeId(), ObjectTypeNamespace);
  EXPECT_EQ(space.GetCount(), 2);
  // The namespaces come first and the variables second. GetObjectList answers the first storage,
  // so swapping them would change what it returns.
  EXPECT_EQ(space.GetAt(0)->GetTypeId(), SubStorageNamespaces);
  EXPECT_EQ(space.GetAt(1)->GetTypeId(), SubStorageVariables);
  EXPECT_NE(Add(space, std::make_unique<CVariableNamespace>()), nullptr);
  EXPECT_NE(Add(space, std::make_unique<CMenuExternalVariable>()), nullptr);
  EXPECT_NE(Add(space, std::make_unique<CMenuRegistrylVariable>()), nullptr);
  // The fixture's Add answers null when no sub-storage takes the child. A button is refused, and
  // so is a CMenuIVariable, although external and registry variables are accepted.
  EXPECT_EQ(Add(space, std::make_unique<Owner>(ObjectTypeButtonCtrl)), nullptr);
  EXPECT_EQ(Add(space, std::make_unique<CMenuIVariable>(nullptr, 4, 1, -1, 255, nullptr, 0)),
            nullptr);
  EXPECT_EQ(space.CanStoreType(ObjectTypeExternalVariable), 1);
  EXPECT_EQ(space.CanStoreType(ObjectTypeButtonCtrl), 0);
  EXPECT_EQ(space.GetObjectList(), space.GetAt(0)->GetStorage()); // the nested namespaces
  // The two accepted variables are there, and the refused children left nothing behind.
  EXPECT_EQ(space.GetVariableList()->GetCount(), 2);

  CPrtVarNameSpace record;
  // This name belongs to the namespace record and is narrow text; the name in the header is a
  // separate, wide one.
  EXPECT_EQ(record.GetName(), "Namespace");
  record.SetName("Mine");
  auto loaded = RoundTrip(record);
  EXPECT_EQ(loaded->GetName(), "Mine");
  EXPECT_EQ(loaded->GetFirst(), 1);
  EXPECT_EQ(loaded->GetSecond(), 0);
}

TEST_F(VariableRecordsTest, ANamespaceKeepsItsHeaderRecordFirst) {
  CVariableNamespace space;
  ASSERT_EQ(space.GetPropertyList().GetCount(), 2);
  EXPECT_EQ(space.GetPropertyList().GetAt(0), &space.GetHead());
  EXPECT_EQ(space.GetPropertyList().GetAt(1), &space.GetRecord());

  // A namespace stored with its namespace record only (no header) loads without a name.
  space.GetRecord().SetName("Space");
  // The stored form is built by hand from the inside out: the record goes under key 1 of a list,
  // the list under the properties key, and that under key 100.
  unfs::Settings nested;
  space.GetRecord().Serialize(kSerializeAll, nested, 1);
  unfs::Settings list;
  list.SelectKey(1).WriteNested(nested);
  list.SelectKey(0).WriteInt32(1);
  unfs::Settings own;
  own.SelectKey(kObjectKeyProperties).WriteNested(list);
  unfs::Settings object; // the storage record: the namespace's own record under key 100
  object.SelectKey(100).WriteNested(own);
  object.SetMode(0);
  CVariableNamespace loaded;
  ASSERT_EQ(loaded.Serialize(kSerializeAll, object, 0), 1);
  EXPECT_EQ(loaded.GetName(), u"");
  // The record finds its place although it is stored first, where the header would normally be.
  // The two names do not mix: the missing header leaves the object's name empty.
  EXPECT_EQ(loaded.GetRecord().GetName(), "Space");
}

// Builds project, space and inner as three levels, with x and reg in space and y in inner, then
// loads them into a second project.
TEST_F(VariableRecordsTest, ATreeOfNamespacesAndVariablesIsStoredAndLoaded) {
  Project project;
  CVariableNamespace* space = Add(project, std::make_unique<CVariableNamespace>());
  ASSERT_NE(space, nullptr);
  CVariableNamespace* inner = Add(*space, std::make_unique<CVariableNamespace>());
  AddVariable(*space, u"x", VariableInteger, u"2");
  AddVariable(*inner, u"y", VariableNumber, u"x * 10");
  auto* registry = Add(*space, std::make_unique<CMenuRegistrylVariable>());
  registry->GetHead().SetName(u"reg");
  registry->GetRecord().GetRegistryPath().SetText(u"Software\\T\\v");

  unfs::Settings out;
  ASSERT_EQ(project.Serialize(kSerializeAll, out, 1), 1);
  out.SetMode(0);
  // Loading into a separate project shows that the children are created from the stored data
  // alone.
  Project loaded;
  ASSERT_EQ(loaded.Serialize(kSerializeAll, out, 0), 1);
  CObjectStorageBase* spaces = loaded.GetSubStorageList(SubStorageNamespaces);
  ASSERT_EQ(spaces->GetCount(), 1);
  auto* space2 = dynamic_cast<CVariableNamespace*>(spaces->GetAt(0));
  ASSERT_TRUE(space2);
  ASSERT_EQ(space2->GetVariableList()->GetCount(), 2);
  // The casts check that each child comes back as its own kind, not merely under its name.
  auto* x = dynamic_cast<CMenuExternalVariable*>(space2->GetVariableList()->FindByName(u"x"));
  auto* reg = dynamic_cast<CMenuRegistrylVariable*>(space2->GetVariableList()->FindByName(u"reg"));
  ASSERT_TRUE(x && reg);
  EXPECT_EQ(reg->GetRecord().GetRegistryPath(), u"Software\\T\\v");
  auto* inner2 = dynamic_cast<CVariableNamespace*>(space2->GetObjectList()->GetAt(0));
  ASSERT_TRUE(inner2);
  // Nothing is running here, so the read evaluates "x * 10" at once: inner has no x, the namespace
  // above it has one with 2, and the result is 20.
  CMenuObject* y = inner2->GetVariableList()->FindByName(u"y");
  ASSERT_TRUE(y);
  // y sees x through its owners.
  EXPECT_EQ(Read(dynamic_cast<CMenuVariable*>(y)), (Value{ValueKindNumber, "20"}));
  EXPECT_EQ(Read(x), (Value{ValueKindNumber, "2"}));
}

} // namespace
