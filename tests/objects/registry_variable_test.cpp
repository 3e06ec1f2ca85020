// Registry variables read and written through the player's registry store.

#include "variable_fixture.h"

#include "objects/saved_variables.h"
#include "platform/base/registry_store.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vars_test;
namespace fs = std::filesystem;
using platform::RegistryValue;

namespace {

// Gives each test its own registry store file and an empty project. Registry adds variables and
// Put adds data; both work under HKEY_CURRENT_USER unless a test names another root key.
class RegistryVariableTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterVariableKinds();
    // The process id and the test name keep test processes that run side by side from sharing a
    // store. A folder left over under the same name is removed first, so a test starts without old
    // values.
    root_ = fs::temp_directory_path() /
            ("vantorel-regvar-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    TestPlatform().SetRegistryStoreFile(root_ / "registry");
  }
  void TearDown() override {
    // The platform is taken off the store file before its folder is deleted; the other way round
    // it would still point into a removed folder.
    TestPlatform().SetRegistryStoreFile(fs::path());
    fs::remove_all(root_);
  }

  // The project owns the variable after Add, and the returned pointer is only borrowed. Write-back
  // and root key are left as constructed, so a test that needs other settings changes them
  // afterwards.
  CMenuRegistrylVariable* Registry(std::u16string name, std::u16string path,
                                   int type = VariableWideText) {
    auto variable = std::make_unique<CMenuRegistrylVariable>();
    variable->GetHead().SetName(std::move(name));
    variable->GetRecord().GetRegistryPath().SetText(path);
    variable->GetRecord().SetValueType(type);
    return Add(project, std::move(variable));
  }
  bool Put(std::u16string_view key, std::u16string_view value, const RegistryValue& data,
           platform::HKEY root = platform::HKEY_CURRENT_USER) {
    return platform::ProcessRegistry().SetValue(root, key, value, data);
  }

  fs::path root_;
  Project project;
};

TEST_F(RegistryVariableTest, PathSplitsIntoKeyAndValue) {
  const struct {
    const char16_t* path;
    const char16_t* key;
    const char16_t* value;
  } cases[] = {
      {u"Software\\Vendor\\App\\Version", u"Software\\Vendor\\App", u"Version"},
      {u"Software/Vendor/App/Version", u"Software\\Vendor\\App", u"Version"},
      {u"Software\\Vendor/App\\Version", u"Software\\Vendor\\App", u"Version"},
      {u"Version", u"", u"Version"},
      // A path that ends in a separator names the key's default value.
      {u"Software\\App\\", u"Software\\App", u""},
      {u"Software\\\"a/b\"\\v", u"Software\\\"a/b\"", u"v"},
  };
  for (const auto& c : cases) {
    // The last separator outside quotes divides key from value name, and slashes outside quotes
    // become backslashes. In the last case the slash within "a/b" stays as it is and the quotes
    // remain part of the key. A path without a separator is all value name, with an empty key.
    const RegistryValuePath place = SplitRegistryPath(c.path);
    EXPECT_EQ(Narrow(place.keyPath), Narrow(c.key)) << Narrow(c.path);
    EXPECT_EQ(Narrow(place.valueName), Narrow(c.value)) << Narrow(c.path);
  }
}

TEST_F(RegistryVariableTest, ValuesAreReadByType) {
  ASSERT_TRUE(Put(u"Software\\T", u"text", RegistryValue::String(u"hello")));
  ASSERT_TRUE(Put(u"Software\\T", u"expand", RegistryValue::String(u"%HOME%\\x", 2)));
  ASSERT_TRUE(Put(u"Software\\T", u"multi", RegistryValue::MultiString({u"first", u"second"})));
  ASSERT_TRUE(Put(u"Software\\T", u"count", RegistryValue::Dword(42)));
  // All 32 bits are set, which is -1 when the data is taken as a signed number, as the case for
  // minus expects.
  ASSERT_TRUE(Put(u"Software\\T", u"minus", RegistryValue::Dword(4294967295u)));
  ASSERT_TRUE(Put(u"Software\\T", u"big", RegistryValue::Qword(5)));
  // UTF-16 little-endian for h, i, NUL, x. Binary data is read as text up to the first NUL, so the
  // x must not show up in the result.
  const BYTE bytes[] = {'h', 0, 'i', 0, 0, 0, 'x', 0};
  ASSERT_TRUE(Put(u"Software\\T", u"binary", RegistryValue::Binary(bytes)));
  ASSERT_TRUE(Put(u"Software\\T", u"", RegistryValue::String(u"default")));
  // The variable's type picks the kind of the result: the same 42 comes back as a string for
  // VariableWideText and as a number for VariableNumber. Of a multi-string only the first entry is
  // read.
  const struct {
    const char16_t* path;
    int type;
    Value value;
  } cases[] = {
      {u"Software\\T\\text", VariableWideText, {ValueKindString, "hello"}},
      {u"Software/T/expand", VariableWideText, {ValueKindString, "%HOME%\\x"}}, // unexpanded
      {u"Software\\T\\multi", VariableWideText, {ValueKindString, "first"}},
      {u"Software\\T\\count", VariableWideText, {ValueKindString, "42"}},
      {u"Software\\T\\count", VariableNumber, {ValueKindNumber, "42"}},
      {u"Software\\T\\minus", VariableWideText, {ValueKindString, "-1"}},
      {u"Software\\T\\binary", VariableWideText, {ValueKindString, "hi"}},
      {u"Software\\T\\", VariableWideText, {ValueKindString, "default"}},
      {u"software\\t\\TEXT", VariableWideText, {ValueKindString, "hello"}}, // any case
  };
  for (const auto& c : cases) {
    CMenuRegistrylVariable* variable = Registry(u"r", c.path, c.type);
    EXPECT_EQ(Read(variable), c.value) << Narrow(c.path);
    CObjectStorageBase* list = project.GetVariableList();
    // Each case adds a variable under the same name, so it leaves the list before the next one
    // arrives. The pointer is not used after this.
    list->RemoveAt(list->Find(variable));
  }
  // A type it does not read keeps the initial value.
  CMenuRegistrylVariable* big = Registry(u"big", u"Software\\T\\big");
  // The initial value is an expression, so text needs its own single quotes; they are not part of
  // the result.
  big->SetInitialValue(u"'none'");
  EXPECT_EQ(Read(big), (Value{ValueKindString, "none"}));
}

TEST_F(RegistryVariableTest, MissingKeyOrValueFallsBackToTheInitialValue) {
  ASSERT_TRUE(Put(u"Software\\Present", u"v", RegistryValue::String(u"x")));
  CMenuRegistrylVariable* missingKey = Registry(u"a", u"Software\\Absent\\v");
  CMenuRegistrylVariable* missingValue = Registry(u"b", u"Software\\Present\\w");
  missingKey->SetInitialValue(u"'fallback'");
  // StoreValue takes 0 to restore and 1 to save. Here it returns 0 because the registry has
  // nothing to give, and the variables then fall back on their initial values.
  unfs::Settings unused;
  EXPECT_EQ(missingKey->StoreValue(0, unused), 0);
  EXPECT_EQ(missingValue->StoreValue(0, unused), 0);
  EXPECT_EQ(Read(missingKey), (Value{ValueKindString, "fallback"}));
  EXPECT_EQ(Read(missingValue), (Value{ValueKindRawText, ""})); // no initial value at all
  CMenuRegistrylVariable* noPath = Registry(u"c", u"");
  EXPECT_EQ(noPath->StoreValue(0, unused), 0);
  // An empty path answers 0 in both directions.
  EXPECT_EQ(noPath->StoreValue(1, unused), 0);
  // Nothing was created by reading.
  EXPECT_FALSE(
      platform::ProcessRegistry().KeyExists(platform::HKEY_CURRENT_USER, u"Software\\Absent"));
}

TEST_F(RegistryVariableTest, DataLongerThanTheLimitIsNotRead) {
  std::vector<BYTE> exact(2080, 'a'); // 1040 characters without a terminating NUL
  // Clearing each odd byte turns the run of a bytes into UTF-16 little-endian, 2080 / 2 = 1040
  // characters.
  for (std::size_t i = 1; i < exact.size(); i += 2) exact[i] = 0;
  ASSERT_TRUE(Put(u"K", u"exact", RegistryValue{platform::REG_SZ, exact}));
  std::vector<BYTE> longer = exact;
  // One more character makes 2082 bytes, just over the limit. The data is then refused as a whole,
  // not cut to 1040 characters, which is why the initial value is expected below.
  longer.push_back('a');
  longer.push_back(0);
  ASSERT_TRUE(Put(u"K", u"longer", RegistryValue{platform::REG_SZ, longer}));
  EXPECT_EQ(Read(Registry(u"e", u"K\\exact")).text, std::string(1040, 'a'));
  CMenuRegistrylVariable* tooLong = Registry(u"l", u"K\\longer");
  tooLong->SetInitialValue(u"'kept'");
  EXPECT_EQ(Read(tooLong), (Value{ValueKindString, "kept"}));
}

TEST_F(RegistryVariableTest, WriteBackOnlyUnderTheCurrentUser) {
  CMenuRegistrylVariable* user = Registry(u"user", u"Software\\Vantorel Test\\Last");
  // Five variables differ in one condition each: user may be written, machine has another root
  // key, readOnly has no write-back, empty will hold no text, and number names a key's default
  // value through its closing separator.
  user->GetRecord().SetWriteBack(1);
  CMenuRegistrylVariable* machine = Registry(u"machine", u"Software\\Vantorel Test\\Machine");
  machine->GetRecord().SetWriteBack(1);
  machine->GetRecord().SetRootKey(platform::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(Put(u"Software\\Vantorel Test", u"Machine", RegistryValue::String(u"m"),
                  platform::HKEY_LOCAL_MACHINE));
  CMenuRegistrylVariable* readOnly = Registry(u"readOnly", u"Software\\Vantorel Test\\RO");
  CMenuRegistrylVariable* empty = Registry(u"empty", u"Software\\Vantorel Test\\Empty");
  empty->GetRecord().SetWriteBack(1);
  CMenuRegistrylVariable* number =
      Registry(u"number", u"Software\\Vantorel Test\\", VariableInteger);
  number->GetRecord().SetWriteBack(1);

  StartRunning(project);
  // The container file does not exist, yet the call returns 1, and machine holds what the registry
  // gave it.
  EXPECT_EQ(RestoreSavedVariables(project, root_ / "none" / "variable.dat"), 1);
  EXPECT_EQ(Held(machine), (Value{ValueKindString, "m"})); // read from any root key
  // All five get new values, so a 0 below comes from the rules for writing and not from an
  // unchanged value.
  Set(user, ValueKindString, u"chosen");
  Set(machine, ValueKindString, u"changed");
  Set(readOnly, ValueKindString, u"nope");
  Set(empty, ValueKindString, u"");
  Set(number, ValueKindNumber, u"3.7");

  unfs::Settings record;
  // Only user and number are written. The empty text is not stored as an empty value either:
  // further down, the query for Empty has to fail.
  EXPECT_EQ(user->StoreValue(1, record), 1);
  EXPECT_EQ(machine->StoreValue(1, record), 0);
  EXPECT_EQ(readOnly->StoreValue(1, record), 0);
  EXPECT_EQ(empty->StoreValue(1, record), 0);
  EXPECT_EQ(number->StoreValue(1, record), 1);
  EXPECT_EQ(record.GetRecordSize(), 0u); // the saved-values record never holds them

  platform::RegistryStore store = platform::ProcessRegistry();
  RegistryValue value;
  ASSERT_TRUE(
      store.QueryValue(platform::HKEY_CURRENT_USER, u"Software\\Vantorel Test", u"Last", value));
  EXPECT_EQ(value.type, platform::REG_SZ);
  EXPECT_EQ(value.GetText(), u"chosen");
  ASSERT_TRUE(
      store.QueryValue(platform::HKEY_CURRENT_USER, u"Software\\Vantorel Test", u"", value));
  // The integer type drops the fraction, so 3.7 is written as the text 3.
  EXPECT_EQ(value.GetText(), u"3"); // the key's default value
  ASSERT_TRUE(store.QueryValue(platform::HKEY_LOCAL_MACHINE, u"Software\\Vantorel Test", u"Machine",
                               value));
  // The value changed in the running project stays out of HKEY_LOCAL_MACHINE, where the old text
  // is still found.
  EXPECT_EQ(value.GetText(), u"m");
  EXPECT_FALSE(
      store.QueryValue(platform::HKEY_CURRENT_USER, u"Software\\Vantorel Test", u"RO", value));
  EXPECT_FALSE(
      store.QueryValue(platform::HKEY_CURRENT_USER, u"Software\\Vantorel Test", u"Empty", value));

  // The next run reads back what was written.
  Project next;
  // A fresh variable in another project, without write-back, has no state in common with the first
  // one except the registry, so chosen can only come from there.
  auto again = std::make_unique<CMenuRegistrylVariable>();
  again->GetRecord().GetRegistryPath().SetText(u"Software\\Vantorel Test\\Last");
  CMenuRegistrylVariable* read = Add(next, std::move(again));
  EXPECT_EQ(Read(read), (Value{ValueKindString, "chosen"}));
}

TEST_F(RegistryVariableTest, RegistryVariableRecordAndClone) {
  CMenuRegistrylVariable* variable = Registry(u"r", u"Software\\X\\y");
  EXPECT_EQ(variable->GetTypeId(), ObjectTypeRegistryVariable);
  EXPECT_EQ(variable->GetValueType(), VariableWideText);
  EXPECT_EQ(variable->IsExternal(), 1);
  EXPECT_EQ(variable->IsPersistent(), 0);
  variable->GetRecord().SetWriteBack(1);
  // Persistence follows the write-back flag alone here; nothing else changed since the answer was
  // 0.
  EXPECT_EQ(variable->IsPersistent(), 1);
  std::unique_ptr<CMenuObject> clone = variable->Clone();
  // The cast checks that Clone keeps the concrete class. The copy still belongs to clone and is
  // valid only as long as that is.
  auto* copy = dynamic_cast<CMenuRegistrylVariable*>(clone.get());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetRecord().GetRegistryPath(), u"Software\\X\\y");
  EXPECT_EQ(copy->GetRecord().GetWriteBack(), 1);
  EXPECT_EQ(copy->GetName(), u"r");
}

} // namespace
