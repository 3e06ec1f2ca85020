// Saving and restoring persistent variable values through a real container file.

#include "variable_fixture.h"

#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "objects/saved_variables.h"
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace vars_test;
namespace fs = std::filesystem;

namespace {

// Binary mode and stream buffer iterators keep each byte, white space included, so two readings
// can be compared exactly.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text saved under a key of the record.
std::u16string SavedText(unfs::Settings& record, const char* key) {
  std::u16string text;
  record.SelectNamedKey(key).ReadWString(text);
  return text;
}

// A project with persistent variables: score (integer), ratio (number), greeting (text),
// flag (boolean), page.level (integer on a page), and a variable that is not persistent.
struct SavedTree {
  // Initial values are expressions: the greeting needs inner quotes to be text, and derived is
  // computed from score. Since page is an object of its own, level gets the full name page.level.
  // The last two variables skip Persistent and must never reach the file.
  SavedTree() {
    score = Persistent(project, u"score", VariableInteger, u"1");
    ratio = Persistent(project, u"ratio", VariableNumber, u"0.5");
    greeting = Persistent(project, u"greeting", VariableWideText, u"'hi'");
    flag = Persistent(project, u"flag", VariableBoolean, u"0");
    page = Add(project, std::make_unique<Owner>());
    page->GetHead().SetName(u"page");
    level = Persistent(*page, u"level", VariableInteger, u"3");
    volatileOne = AddVariable(project, u"temp", VariableNumber, u"9");
    derived = AddVariable(project, u"derived", VariableNumber, u"score * 2");
  }
  // Static so that tests can build single persistent variables without the whole tree.
  static CMenuExternalVariable* Persistent(CMenuObject& owner, std::u16string name, int type,
                                           std::u16string initial) {
    CMenuExternalVariable* variable = AddVariable(owner, std::move(name), type, std::move(initial));
    variable->GetRecord().SetPersistent(1);
    return variable;
  }

  // The project owns the objects; the pointers below are borrowed and end with it.
  Project project;
  Owner* page = nullptr;
  CMenuExternalVariable *score, *ratio, *greeting, *flag, *level, *volatileOne, *derived;
};

// Points the state folder at a temporary one, so the tests work on real files without touching the
// user's own saved values.
class SavedVariablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterVariableKinds();
    file_ = GetSavedVariablesPath(u"Setup");
  }

  // The order of these members matters. root_ is taken from temp_, and state_ reads root_, so each
  // must be built after the one before it. Destruction runs backwards, so the variable's scope
  // ends before the folder object goes. All of it exists before SetUp asks for the path.
  test_common::TempFolder temp_;
  const fs::path root_ = temp_.Path();
  const test_common::ScopedEnv state_{"XDG_STATE_HOME", root_.c_str()};
  fs::path file_;
};

TEST_F(SavedVariablesTest, FileLivesInTheStateFolder) {
  EXPECT_EQ(file_, root_ / "vantorel" / "Setup.vdata" / "variable.dat");
  // The name becomes a folder name, so an empty one, two dots, or one with either kind of slash
  // gives an empty path instead of a place outside the state folder. Letters beyond ASCII are
  // allowed.
  EXPECT_EQ(GetSavedVariablesPath(u"").string(), "");
  EXPECT_EQ(GetSavedVariablesPath(u"..").string(), "");
  EXPECT_EQ(GetSavedVariablesPath(u"a/b").string(), "");
  EXPECT_EQ(GetSavedVariablesPath(u"a\\b").string(), "");
  EXPECT_EQ(GetSavedVariablesPath(u"Men\u00fc").filename(), "variable.dat");
}

TEST_F(SavedVariablesTest, ValuesSurviveARoundTripWithTheirKinds) {
  {
    // This tree is gone before the second one is built, so restored values can only come from the
    // file.
    SavedTree tree;
    StartRunning(tree.project);
    Set(tree.score, ValueKindNumber, u"7");
    Set(tree.ratio, ValueKindNumber, u"10");
    Set(tree.greeting, ValueKindString, u"Hello, \"world\"");
    Set(tree.flag, ValueKindNumber, u"1");
    Set(tree.level, ValueKindNumber, u"12");
    Set(tree.volatileOne, ValueKindNumber, u"99");
    ASSERT_EQ(SaveSavedVariables(tree.project, file_), 1);
  }
  ASSERT_TRUE(fs::is_regular_file(file_));

  // One named key per persistent variable: its full name in UTF-8, its text in UTF-16.
  std::optional<unfs::Settings> record = ReadSavedVariablesRecord(file_);
  ASSERT_TRUE(record);
  std::u16string text;
  record->SelectNamedKey("page.level").ReadWString(text);
  EXPECT_EQ(text, u"12");
  record->SelectNamedKey("score").ReadWString(text);
  EXPECT_EQ(text, u"7");
  // A variable that is not persistent leaves no key at all, not even an empty one.
  EXPECT_FALSE(record->SelectNamedKey("temp").HasKey());
  EXPECT_FALSE(record->SelectNamedKey("derived").HasKey());

  SavedTree next;
  StartRunning(next.project);
  // Before the restore derived comes from the initial score, 1 * 2 = 2. Restoring score to 7 has
  // to trigger a new evaluation, 7 * 2 = 14, although derived itself was never saved.
  EXPECT_EQ(Held(next.derived), (Value{ValueKindNumber, "2"}));
  EXPECT_EQ(RestoreSavedVariables(next.project, file_), 1);
  EXPECT_EQ(Held(next.score), (Value{ValueKindNumber, "7"}));
  EXPECT_EQ(Held(next.ratio), (Value{ValueKindNumber, "10"})); // a number again, not a string
  EXPECT_EQ(Held(next.greeting), (Value{ValueKindString, "Hello, \"world\""}));
  EXPECT_EQ(Held(next.flag), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Held(next.level), (Value{ValueKindNumber, "12"}));
  EXPECT_EQ(Held(next.volatileOne), (Value{ValueKindNumber, "9"}));
  EXPECT_EQ(Held(next.derived), (Value{ValueKindNumber, "14"})); // dependants hear of it
}

TEST_F(SavedVariablesTest, RestoredTextsTakeTheKindTheirTypeImplies) {
  // Only the text is saved, so the kind is worked out again from the variable's type. A number
  // keeps its text if all of it reads as a number, 1.#INF included; 12abc does not and comes back
  // as a string. Integers are cut, 3.9 to 3, and text that is no number gives 0 for integer and
  // boolean. The text types stay strings even for 10.
  const struct {
    int type;
    const char16_t* saved;
    Value restored;
  } cases[] = {
      {VariableNumber, u"10", {ValueKindNumber, "10"}},
      {VariableNumber, u"-2.5e+003", {ValueKindNumber, "-2.5e+003"}},
      {VariableNumber, u"1.#INF", {ValueKindNumber, "1.#INF"}},
      {VariableNumber, u"abc", {ValueKindString, "abc"}},
      {VariableNumber, u"12abc", {ValueKindString, "12abc"}},
      {VariableNumber, u"", {ValueKindString, ""}},
      {VariableInteger, u"3.9", {ValueKindNumber, "3"}},
      {VariableInteger, u"abc", {ValueKindNumber, "0"}},
      {VariableBoolean, u"yes", {ValueKindNumber, "0"}},
      {VariableFlagBit, u"1", {ValueKindNumber, "1"}},
      {VariableWideText, u"10", {ValueKindString, "10"}},
      {VariableText, u"10", {ValueKindString, "10"}},
      {VariableMirroredText, u"10", {ValueKindString, "10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << Narrow(c.saved));
    Project project;
    CMenuExternalVariable* v = SavedTree::Persistent(project, u"v", c.type, u"");
    unfs::Settings record;
    record.SelectNamedKey("v").WriteWString(c.saved);
    // The record is filled first and then switched to mode 0 before it is read from.
    record.SetMode(0);
    EXPECT_EQ(v->StoreValue(0, record), 1);
    EXPECT_EQ(Held(v), c.restored);
  }
}

TEST_F(SavedVariablesTest, NamesOutsideTheAnsiCodePageKeepTheirOwnKeys) {
  Project project;
  CMenuExternalVariable* first =
      SavedTree::Persistent(project, u"\u53d8\u91cf", VariableNumber, u"1");
  CMenuExternalVariable* second =
      SavedTree::Persistent(project, u"\u6570\u636e", VariableNumber, u"2");
  CMenuExternalVariable* accented =
      SavedTree::Persistent(project, u"Gr\u00f6\u00dfe", VariableNumber, u"3");
  StartRunning(project);
  // Saving and restoring go through a record in memory, so this test concerns the keys alone and
  // not the file. The keys are spelled below as UTF-8 bytes.
  unfs::Settings record;
  project.StoreValue(1, record);
  record.SetMode(0);
  std::u16string text;
  record.SelectNamedKey("\xe5\x8f\x98\xe9\x87\x8f").ReadWString(text);
  EXPECT_EQ(text, u"1");
  record.SelectNamedKey("\xe6\x95\xb0\xe6\x8d\xae").ReadWString(text);
  EXPECT_EQ(text, u"2");
  // The literal is split because a hex escape takes in as many hex digits as follow, and e is one;
  // joined, the last escape would run on into the letter.
  record
      .SelectNamedKey("Gr\xc3\xb6\xc3\x9f"
                      "e")
      .ReadWString(text);
  EXPECT_EQ(text, u"3");
  // Neither Chinese name has a place in a Western code page. Converted to one, both would turn
  // into two question marks and share a single key, the second value replacing the first.
  EXPECT_FALSE(record.SelectNamedKey("??").HasKey());

  // Zeroing the values first proves that 1, 2 and 3 are read back from the record and were not
  // simply left in place.
  Set(first, ValueKindNumber, u"0");
  Set(second, ValueKindNumber, u"0");
  Set(accented, ValueKindNumber, u"0");
  project.StoreValue(0, record);
  EXPECT_EQ(Held(first).text, "1");
  EXPECT_EQ(Held(second).text, "2");
  EXPECT_EQ(Held(accented).text, "3");
}

// Two namespaces holding a persistent variable of the same name, stored in a project record and
// loaded again: the namespaces keep their names, the variables their dotted full names, and each
// saved value comes back to its own variable.
TEST_F(SavedVariablesTest, NamespacedVariablesKeepTheirFullNamesThroughAProjectRecord) {
  // Declared outside the block, since the project and the record that produced the bytes end with
  // it.
  std::vector<std::uint8_t> bytes;
  {
    Project project;
    for (const char16_t* name : {u"Space", u"Other"}) {
      CVariableNamespace* space = Add(project, std::make_unique<CVariableNamespace>());
      ASSERT_NE(space, nullptr);
      space->GetHead().SetName(name);
      SavedTree::Persistent(*space, u"inner", VariableInteger, u"1");
    }
    unfs::Settings record;
    // The last argument chooses the direction: 1 writes the project into the record, 0 in load
    // reads it back.
    ASSERT_EQ(project.Serialize(kSerializeAll, record, 1), 1);
    bytes.assign(record.GetRecordData(), record.GetRecordData() + record.GetRecordSize());
  }
  // Returns nothing because ASSERT_EQ leaves its function with a plain return. Each loaded project
  // starts from the same bytes, in which both variables still have the initial value 1.
  auto load = [&bytes](Project& project) {
    unfs::Settings record;
    record.LoadFromMemory(bytes.data(), bytes.size());
    ASSERT_EQ(project.Serialize(kSerializeAll, record, 0), 1);
    StartRunning(project);
  };
  // The variable inner of the namespace at index.
  auto variable = [](Project& project, int index) {
    // Both variables are called inner, so the namespace's index is what tells them apart.
    CMenuObject* space = project.GetSubStorageList(SubStorageNamespaces)->GetAt(index);
    return dynamic_cast<CMenuVariable*>(space->GetVariableList()->FindByName(u"inner"));
  };

  {
    Project loaded;
    load(loaded);
    CObjectStorageBase* spaces = loaded.GetSubStorageList(SubStorageNamespaces);
    ASSERT_EQ(spaces->GetCount(), 2);
    EXPECT_EQ(spaces->GetAt(0)->GetName(), u"Space");
    EXPECT_EQ(spaces->GetAt(1)->GetName(), u"Other");
    CMenuVariable* space = variable(loaded, 0);
    CMenuVariable* other = variable(loaded, 1);
    ASSERT_TRUE(space && other);
    ASSERT_NE(space, other);
    EXPECT_EQ(dynamic_cast<CMenuObject*>(space)->GetFullName(), u"Space.inner");
    EXPECT_EQ(dynamic_cast<CMenuObject*>(other)->GetFullName(), u"Other.inner");
    // Two different values, so that a shared key or a mix-up of the two namespaces would show.
    Set(space, ValueKindNumber, u"5");
    Set(other, ValueKindNumber, u"6");
    ASSERT_EQ(SaveSavedVariables(loaded, file_), 1);
  }
  std::optional<unfs::Settings> record = ReadSavedVariablesRecord(file_);
  ASSERT_TRUE(record);
  EXPECT_EQ(SavedText(*record, "Space.inner"), u"5");
  EXPECT_EQ(SavedText(*record, "Other.inner"), u"6");

  Project again;
  // The bytes were taken before 5 and 6 were set, so these values can come only from the saved
  // file.
  load(again);
  ASSERT_EQ(RestoreSavedVariables(again, file_), 1);
  EXPECT_EQ(Read(variable(again, 0)), (Value{ValueKindNumber, "5"}));
  EXPECT_EQ(Read(variable(again, 1)), (Value{ValueKindNumber, "6"}));
}

TEST_F(SavedVariablesTest, MissingFileOrKeyKeepsInitialValues) {
  SavedTree tree;
  StartRunning(tree.project);
  EXPECT_EQ(RestoreSavedVariables(tree.project, file_), 1); // persistent variables answer 1
  EXPECT_EQ(Held(tree.score), (Value{ValueKindNumber, "1"}));
  EXPECT_EQ(Held(tree.greeting), (Value{ValueKindString, "hi"}));

  // A container without the entry, and a file that is no container, restore nothing either.
  fs::create_directories(file_.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the restore opens it.
  std::ofstream(file_) << "not a container";
  EXPECT_EQ(RestoreSavedVariables(tree.project, file_), 1);
  EXPECT_EQ(Held(tree.score), (Value{ValueKindNumber, "1"}));
}

TEST_F(SavedVariablesTest, NothingToSaveRemovesTheFileAndItsFolder) {
  {
    SavedTree tree;
    StartRunning(tree.project);
    ASSERT_EQ(SaveSavedVariables(tree.project, file_), 1);
  }
  ASSERT_TRUE(fs::exists(file_));
  // This project has a variable, but not a persistent one. Saving it still counts as success, and
  // the outdated file is removed so that a later run does not restore its values.
  Project empty;
  AddVariable(empty, u"plain", VariableNumber, u"1");
  EXPECT_EQ(SaveSavedVariables(empty, file_), 1);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_FALSE(fs::exists(file_.parent_path()));
  // Only the folder of this one name, Setup.vdata, goes; the one above it can hold others and
  // stays.
  EXPECT_TRUE(fs::exists(file_.parent_path().parent_path()));
}

TEST_F(SavedVariablesTest, AFailedSaveLeavesThePreviousValuesWhole) {
  {
    SavedTree tree;
    StartRunning(tree.project);
    Set(tree.score, ValueKindNumber, u"41");
    ASSERT_EQ(SaveSavedVariables(tree.project, file_), 1);
  }
  // The bytes of a good save, compared later to show that the failed one did not touch the file.
  const std::string before = ReadBytes(file_);

  SavedTree tree;
  StartRunning(tree.project);
  Set(tree.score, ValueKindNumber, u"5");
  // 200000 characters take 400000 bytes in UTF-16, well above the limit of 65536 set below.
  Set(tree.greeting, ValueKindString, std::u16string(200000, u'x'));
  // A file-size limit makes the write of the large value fail half-way, for any user.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when the limit is passed. Ignored, it lets the write
  // return an error that the save can report.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
  // again without special rights.
  limited.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked only after limit and handler are restored, so that the limit
  // does not affect what the test itself writes.
  const int saved = SaveSavedVariables(tree.project, file_);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(saved, 0);
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()),
            1); // no temporary file left behind
  SavedTree next;
  StartRunning(next.project);
  RestoreSavedVariables(next.project, file_);
  // The score is 41 from the first save, not 5. Score is a small value, so finding 5 here would
  // mean that part of the failed save got through.
  EXPECT_EQ(Held(next.score), (Value{ValueKindNumber, "41"}));
  EXPECT_EQ(Held(next.greeting), (Value{ValueKindString, "hi"}));
}

TEST_F(SavedVariablesTest, OnlyPersistentVariablesAnswer) {
  Project project;
  CMenuExternalVariable* plain = AddVariable(project, u"plain", VariableNumber, u"1");
  unfs::Settings record;
  EXPECT_EQ(plain->StoreValue(1, record), 0);
  // The project answers for its variables: 0 while none of them is persistent, 1 as soon as one
  // is. The plain variable stays in the project throughout and does not change the answer.
  EXPECT_EQ(project.StoreValue(1, record), 0);
  EXPECT_EQ(record.GetRecordSize(), 0u);
  CMenuExternalVariable* kept = SavedTree::Persistent(project, u"kept", VariableNumber, u"1");
  EXPECT_EQ(project.StoreValue(1, record), 1);
  EXPECT_EQ(kept->HasPersistentValue(), 1);
  EXPECT_EQ(project.HasPersistentValue(), 1);
}

} // namespace
