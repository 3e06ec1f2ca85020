/*
 * Builds projects from small test kinds of windows, pages and objects, then saves, loads, copies,
 * opens, translates and runs them. BuildWholeProject fills a project, Save and Load carry it
 * through a byte vector, and equal bytes after a round trip stand for equal content. The kind
 * registry, the fonts helper and the event log outlive a single test, so SetUp registers the test
 * kinds and empties the log, TearDown removes the kinds, and a test that installs a fonts helper
 * takes it out again. OpenTest adds containers on disk, with or without a project record and
 * resource files.
 */
#include "objects/project.h"

#include "../model/font_fixture.h"
#include "common/temp_folder.h"
#include "model/fonts_install_helper.h"
#include "model/inner_variable_id.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_registry_variable.h"
#include "objects/object_factory.h"
#include "objects/object_kind_registry.h"
#include "objects/object_services.h"
#include "objects/sub_storages.h"
#include "objects/variable_namespace.h"
#include "platform/text/fonts.h"
#include "platform/base/fs_path.h"
#include "platform/base/native_file.h"
#include "platform/base/encoding.h"
#include "storage/storage_file.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One log shared by all test objects. It lasts as long as the process, so SetUp has to clear it
// before each test.
std::vector<std::string>& Fired() {
  static std::vector<std::string> fired;
  return fired;
}

// --- Test kinds: windows, pages and drawn objects are not built in this library ------------

// A record with one text of each selected category and a path.
class TextRecord : public CPropertyBase {
public:
  static constexpr int kType = 5001;
  // Both expression strings start without a parent; TestRect::Bind gives them this record once it
  // is part of an object.
  TextRecord()
      : CPropertyBase(kType), tooltip(nullptr, TextCategoryDisplay, 1),
        file(nullptr, TextCategoryPath, 1) {}
  int Save(int flags, unfs::Settings& record) const override {
    CPropertyBase::Save(flags, record);
    WriteLocalizeString(record.SelectKey(1), caption);
    WriteExpressionString(record.SelectKey(2), tooltip);
    WriteExpressionString(record.SelectKey(3), file);
    // The flag travels in the record: saving an object with failLoad set succeeds, and the failure
    // appears when the record is loaded into another project.
    record.SelectKey(4).WriteInt32(failLoad);
    return 1;
  }
  int Load(int flags, unfs::Settings& record) override {
    CPropertyBase::Load(flags, record);
    ReadLocalizeString(record.SelectKey(1), caption);
    ReadExpressionString(record.SelectKey(2), tooltip);
    ReadExpressionString(record.SelectKey(3), file);
    record.SelectKey(4).ReadInt32(failLoad);
    // The fields are filled even when the load is reported as failed.
    return failLoad ? 0 : 1;
  }
  // The path text is offered like the others. Whether it is translated depends on the categories
  // selected in the project settings, not on this list.
  void CollectLocalizable(CLocalizeList& list) override {
    list.PushBack(&caption);
    list.PushBack(&tooltip);
    list.PushBack(&file);
  }
  CLocalizeString caption;
  CExpressionString tooltip;
  CExpressionString file;
  std::int32_t failLoad = 0;
};

// Stores the id under key 10 and the object (or storage) record under key 11.
template <class Base> int SerializeWithId(Base& node, int flags, unfs::Settings& record, int save) {
  // The calls to Base::Serialize are qualified on purpose. The node's own override calls this
  // function, so a virtual call would come back here without end.
  if (save) {
    record.SelectKey(10).WriteGuid(node.GetGuid());
    unfs::Settings inner;
    const int result = node.Base::Serialize(flags, inner, 1);
    // The inner record must be complete before it is nested, so the object is serialized into it
    // first and the result is kept for the caller.
    record.SelectKey(11).WriteNested(inner);
    return result;
  }
  GUID id = node.GetGuid();
  record.SelectKey(10).ReadGuid(id);
  // The id is set before the inner record is loaded.
  node.SetGuid(id);
  unfs::Settings inner;
  record.SelectKey(11).ReadNested(inner);
  return node.Base::Serialize(flags, inner, 0);
}

// A kind that this library does not build, so that the project's own registration of the built
// kinds leaves the test's in place.
constexpr ObjectTypeId kTestRectType = ObjectTypeWebBrowser;

// One class serves as drawn object, timer and sound; the type id given to the constructor decides
// which of these it reports to be.
class TestRect : public virtual CMenuObject {
public:
  explicit TestRect(int type = kTestRectType) {
    SetTypeId(type);
    NewGuid();
    // The head record comes before the text record. Both are members of this object, so the list
    // refers to parts that live exactly as long as the object.
    AddPropertyToList(&GetHead());
    AddPropertyToList(&text);
    Bind();
  }
  // Has to run again after a copy, so that the strings of the copy name the copy's own record as
  // their parent.
  void Bind() override {
    CMenuObject::Bind();
    text.tooltip.SetParent(&text);
    text.file.SetParent(&text);
  }
  int IsVisual() const override { return 1; }
  int IsTimer() const override { return GetTypeId() == ObjectTypeTimer; }
  int IsSound() const override { return GetTypeId() == ObjectTypeSound; }
  // Notes the type, and whether the parameter is the owner (as timers and sounds compare it).
  void FireEvent(int type, void* parameter) override {
    // A null parameter counts as no sender. An entry reads like "Tick 17 from owner": name, event
    // type, and the suffix when the sender is the object's parent.
    const bool fromOwner = parameter && parameter == GetParentObject(true, false);
    Fired().push_back(platform::Utf16ToUtf8(GetName()) + " " + std::to_string(type) +
                      (fromOwner ? " from owner" : ""));
  }
  int Serialize(int flags, unfs::Settings& record, int save) override {
    return SerializeWithId<CMenuObject>(*this, flags, record, save);
  }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestRect>(GetTypeId());
    copy->CopyFrom(*this);
    // Binding follows CopyFrom, for the parents must be set on the strings as they are after the
    // copy.
    copy->Bind();
    return copy;
  }
  TextRecord text;
};

// Type fixes what the sheet reports to be, and Codes lists its sub-lists. The fold expression in
// the constructor adds them from left to right, so a TestPage has its objects list before its
// variables list.
template <int Type, int... Codes> class TestSheet : public CMultiStorage<CMenuObject> {
public:
  TestSheet() {
    SetTypeId(Type);
    NewGuid();
    AddPropertyToList(&GetHead());
    (AddSubStorage(CreateSubStorage(Codes)), ...);
    Bind();
  }
  int IsVisual() const override { return Type == ObjectTypePage; }
  int IsPage() const override { return Type == ObjectTypePage; }
  int IsWindow() const override { return Type == ObjectTypeWindow; }
  int Serialize(int flags, unfs::Settings& record, int save) override {
    return SerializeWithId<CMultiStorage<CMenuObject>>(*this, flags, record, save);
  }
  std::unique_ptr<CMenuObject> Clone() override {
    // The new sheet already has its sub-lists from the constructor when CopyFrom runs.
    auto copy = std::make_unique<TestSheet>();
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
};
using TestPage = TestSheet<ObjectTypePage, SubStorageObjects, SubStorageVariables>;
using TestWindow = TestSheet<ObjectTypeWindow, SubStoragePages, SubStorageVariables>;

// The registry is shared by the whole process, so each code entered here has to be removed in
// TearDown as well.
void RegisterTestKinds() {
  RegisterMenuObjectKind(kTestRectType, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestRect>();
  });
  for (int type : {ObjectTypeTimer, ObjectTypeSound}) {
    RegisterMenuObjectKind(type, [](int code) -> std::unique_ptr<CMenuObject> {
      // The lambda captures nothing, so the type comes from the code it is called with; the low 16
      // bits hold it.
      return std::make_unique<TestRect>(code & 0xFFFF);
    });
  }
  RegisterMenuObjectKind(ObjectTypePage, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestPage>();
  });
  RegisterMenuObjectKind(ObjectTypeWindow, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestWindow>();
  });
}

// Returns the child, now owned by the list that the owner chose for it, or null when there is no
// such list or it refuses the child. The raw pointer is taken first because release() empties the
// typed pointer on the way to the base type.
template <class Kind> Kind* AddTo(CMenuObject& owner, std::unique_ptr<Kind> child) {
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(child.release());
  if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
  return raw;
}

// Names the node before it is added, so that the list receives it complete and the calls can be
// nested in one expression.
template <class Kind> std::unique_ptr<Kind> Named(std::unique_ptr<Kind> node, std::u16string name) {
  node->GetHead().SetName(std::move(name));
  return node;
}

// Fixed ids that can be told apart by number. Id(1) and Id(2) are the languages, while Id(998) and
// Id(999) belong to no object.
GUID Id(int n) {
  GUID id{};
  id.Data1 = static_cast<std::uint32_t>(n);
  id.Data2 = 0x7e57;
  return id;
}

// Copies the bytes out, since the record that holds them ends with the function. A failed save is
// reported here, so callers use the bytes directly.
std::vector<std::uint8_t> Save(CMenuProject& project, int flags = kSerializeAll) {
  unfs::Settings record;
  EXPECT_EQ(project.Serialize(flags, record, 1), 1);
  return {record.GetRecordData(), record.GetRecordData() + record.GetRecordSize()};
}

// Returns the result unchecked and leaves the judgement to the caller.
int Load(CMenuProject& project, const std::vector<std::uint8_t>& bytes, int flags = kSerializeAll) {
  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  return project.Serialize(flags, record, 0);
}

std::u16string ValueOf(CMenuObject& object, int id) {
  CMenuVariable* variable = object.GetInnerVariable(id);
  // The marker keeps a missing variable apart from one whose text is empty.
  if (!variable) return u"<none>";
  CConstValue value;
  variable->GetValue(value);
  return value.GetText();
}

void Assign(CMenuObject& object, int id, std::u16string text) {
  CConstValue value;
  value.SetString(std::move(text));
  // The variable must exist; unlike ValueOf, this does not check for null.
  object.GetInnerVariable(id)->SetValue(value);
}

class ProjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterBuiltMenuObjectKinds(); // other files of this binary put stand-ins in their place
    RegisterTestKinds();
    Fired().clear();
    // Language files and fonts are written straight into these folders, so they have to exist
    // before a test begins.
    fs::create_directories(folder_ / "Resources" / "Languages");
    fs::create_directories(folder_ / "Resources" / "Fonts");
  }
  void TearDown() override {
    // A null creator takes the kind out of the registry again.
    for (int type :
         {kTestRectType, ObjectTypeTimer, ObjectTypeSound, ObjectTypePage, ObjectTypeWindow})
      RegisterMenuObjectKind(type, nullptr);
  }

  std::u16string Path(const fs::path& relative) { return platform::FromFsPath(folder_ / relative); }
  // DiskRoot is just a path here. Nothing creates the folder, and the tests compare its name
  // alone.
  void UseFolders(CMenuProject& project) {
    project.GetSettings().SetResourcesFolder(Path("Resources"));
    project.GetSettings().SetDiskRootFolder(Path("DiskRoot"));
  }
  void WriteLanguage(const std::string& name, const std::u16string& lines) {
    // A little-endian byte order mark, followed by each UTF-16 unit with its low byte first. The
    // section line is added here, so callers pass only the pairs of source text and translation.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : u"[Project]\r\n" + lines) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on return.
    std::ofstream(folder_ / "Resources" / "Languages" / (name + ".lng"), std::ios::binary) << bytes;
  }

  // Two windows with pages and objects, timers and sounds, project variables, a namespace with
  // variables, a registry variable, two languages and a font.
  struct Built {
    TestWindow* main = nullptr;
    TestWindow* second = nullptr;
    TestPage* page = nullptr;
    TestRect* button = nullptr;
    TestRect* label = nullptr;
  };
  Built BuildWholeProject(CMenuProject& project) {
    Built b;
    UseFolders(project);
    CProjectSettings& settings = project.GetSettings();
    // Plain and display texts are selected but paths are not, so the button's file name has to
    // survive a language switch untouched.
    settings.SetLocalizationFlags(TextCategoryPlain | TextCategoryDisplay);
    settings.GetLanguages().PushBack({Id(1), u"English"});
    settings.GetLanguages().PushBack({Id(2), u"Deutsch"});
    settings.SetStartLanguage(Id(1));
    settings.GetExpression21().AssignText(u"Setting text");
    project.GetHead().SetName(u"Demo");

    b.main = AddTo(project, Named(std::make_unique<TestWindow>(), u"Main"));
    b.second = AddTo(project, Named(std::make_unique<TestWindow>(), u"Second"));
    b.page = AddTo(*b.main, Named(std::make_unique<TestPage>(), u"Home"));
    AddTo(*b.second, Named(std::make_unique<TestPage>(), u"About"));
    b.button = AddTo(*b.page, Named(std::make_unique<TestRect>(), u"Button"));
    // Button and label share this caption, so one entry of a language file has to reach both.
    b.button->text.caption.SetText(u"Hello");
    // The percent signs are part of the stored text and need doubling in a language file.
    b.button->text.tooltip.AssignText(u"Click %name%");
    b.button->text.file.AssignText(u"file.txt");
    b.label = AddTo(*b.page, Named(std::make_unique<TestRect>(), u"Label"));
    b.label->text.caption.SetText(u"Hello");
    // The second window and not the first, because the first is also the fallback when the stored
    // id fits no window. A lost setting would otherwise go unnoticed.
    project.GetGeneral().SetStartWindow(b.second->GetGuid());

    AddTo(project, Named(std::make_unique<TestRect>(ObjectTypeTimer), u"Tick"));
    AddTo(project, Named(std::make_unique<TestRect>(ObjectTypeSound), u"Music"));
    auto* count = AddTo(project, Named(std::make_unique<CMenuExternalVariable>(), u"count"));
    count->SetInitialValue(u"1+2");
    auto* space = AddTo(project, Named(std::make_unique<CVariableNamespace>(), u"Space"));
    // The namespace's record has a name of its own, separate from the object's name, and it is
    // checked after loading.
    space->GetRecord().SetName("Space");
    AddTo(*space, Named(std::make_unique<CMenuExternalVariable>(), u"inner"))
        ->SetInitialValue(u"\"x\"");
    AddTo(*space, Named(std::make_unique<CMenuRegistrylVariable>(), u"reg"));
    AddTo(*b.page, Named(std::make_unique<CMenuExternalVariable>(), u"local"))
        ->SetInitialValue(u"7");
    project.GetFontList().Set(font_fixture::kFamily, u"vantorel.ttf");
    return b;
  }

  test_common::TempFolder temp_;
  // Initialized from temp_, so it has to be declared after it.
  const fs::path folder_ = temp_.Path();
};

TEST_F(ProjectTest, AFreshProject) {
  CProject project;
  EXPECT_EQ(project.GetTypeId(), ObjectTypeProject);
  EXPECT_EQ(project.AsProject(), &project);
  EXPECT_EQ(project.GetProject(), &project);
  EXPECT_EQ(project.GetParentObject(false, true), nullptr);
  const int codes[] = {102, 106, 101, 109, 110};
  // The five sub-lists come in a fixed order, which the codes above spell out.
  ASSERT_EQ(project.GetCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(project.GetAt(i)->GetTypeId(), codes[i]);
  CVectorPtr<CPropertyBase>& records = project.GetPropertyList();
  ASSERT_EQ(records.GetCount(), 4);
  EXPECT_EQ(records.GetAt(0), &project.GetHead());
  EXPECT_EQ(records.GetAt(1), &project.GetGeneral());
  EXPECT_EQ(records.GetAt(2), &project.GetAdvancedSettings());
  EXPECT_EQ(records.GetAt(3), &project.GetSettings());
  EXPECT_EQ(project.GetInnerVariables().GetCount(), 14);
  EXPECT_EQ(project.GetSettings().GetParent(), &project);
  EXPECT_TRUE(project.GetDefaultObjects().IsEmpty());

  unfs::Settings record;
  ASSERT_EQ(project.Serialize(kSerializeAll, record, 1), 1);
  // Mode 0 makes the record readable without a detour through bytes.
  record.SetMode(0);
  std::int32_t version = 0, nodes = 0;
  record.SelectKey(1).ReadInt32(version);
  record.SelectKey(2).ReadInt32(nodes);
  EXPECT_EQ(version, 20480);
  // The project and its five lists make six nodes, although no object has been added.
  EXPECT_EQ(nodes, 6);
  EXPECT_TRUE(record.SelectKey(100).HasKey());
  // Key 102 holds the font list and is left out when the list is empty.
  EXPECT_FALSE(record.SelectKey(102).HasKey());
}

TEST_F(ProjectTest, AWholeProjectSavesAndLoadsToTheSameBytes) {
  CProject project;
  const Built built = BuildWholeProject(project);
  const std::vector<std::uint8_t> bytes = Save(project);

  CProject loaded;
  ASSERT_EQ(Load(loaded, bytes), 1);
  // Comparing a second save covers all stored fields at once; the checks below look at links and
  // names that must also work in the loaded tree.
  EXPECT_EQ(Save(loaded), bytes);
  EXPECT_EQ(loaded.GetFormatVersion(), 20480);
  ASSERT_EQ(loaded.GetWindowList()->GetCount(), 2);
  EXPECT_EQ(loaded.GetStartWindowObject()->GetName(), u"Second");
  // The id of an object deep inside a window finds the window around it. It also shows that ids
  // survive loading.
  EXPECT_EQ(loaded.FindWindowObject(built.button->GetGuid())->GetName(), u"Main");
  EXPECT_EQ(loaded.GetSettings().GetLanguages().GetCount(), 2);
  EXPECT_EQ(loaded.GetFontList().GetOr(font_fixture::kFamily, u""), u"vantorel.ttf");
  CMenuObject* count = loaded.FindObject(u"count", 0, nullptr);
  ASSERT_NE(count, nullptr);
  // The variable hangs directly under the project, as the parent is looked up past the list that
  // holds it.
  EXPECT_EQ(count->GetParentObject(true, false), &loaded);
  CObjectStorageBase* spaces = loaded.GetSubStorageList(SubStorageNamespaces);
  ASSERT_EQ(spaces->GetCount(), 1);
  EXPECT_EQ(dynamic_cast<CVariableNamespace*>(spaces->GetAt(0))->GetRecord().GetName(), "Space");
  EXPECT_EQ(spaces->GetAt(0)->GetVariableList()->GetCount(), 2);

  // The same through a project container.
  const std::u16string container = Path("demo.bin");
  ASSERT_EQ(project.Save(container, kSerializeAll), 1);
  CProject opened;
  ASSERT_EQ(opened.Open(container, kSerializeAll), 1);
  // Open takes the project folder from the container's path and ends it with a slash.
  EXPECT_EQ(opened.GetSettings().GetProjectFolder(), platform::FromFsPath(folder_) + u"/");
  // The folder set by Open does not change the bytes, so it is not part of the saved record.
  EXPECT_EQ(Save(opened), bytes);

  // Copies.
  std::unique_ptr<CMenuObject> copy = project.CMenuProject::Clone();
  EXPECT_EQ(Save(*dynamic_cast<CMenuProject*>(copy.get())), bytes);
  // Since the folder is not in the record, equal bytes would not reveal its loss. The clone is
  // therefore asked for it separately.
  project.GetSettings().SetProjectFolderOnly(u"/projects/");
  std::unique_ptr<CProject> clone = project.CloneProject();
  EXPECT_EQ(clone->GetOwner(), nullptr);
  EXPECT_EQ(clone->GetSettings().GetProjectFolder(), u"/projects/");
  EXPECT_EQ(Save(*clone), bytes);
  std::unique_ptr<CMenuObject> viaInterface = project.Clone();
  ASSERT_NE(viaInterface->AsProject(), nullptr);
}

TEST_F(ProjectTest, LanguagesOfAWholeProject) {
  CProject project;
  const Built built = BuildWholeProject(project);
  // A percent sign is doubled in the file, so "Click %%name%%" matches the stored text "Click
  // %name%". The path has an entry too, which must stay without effect.
  WriteLanguage("English", u"\"Hello\"=\"Hi\"\r\n\"Click %%name%%\"=\"Press %%name%%\"\r\n"
                           u"\"file.txt\"=\"english.txt\"\r\n");
  WriteLanguage("Deutsch", u"\"Hello\"=\"Hallo\"\r\n");
  CLocalizeList texts;
  project.CollectLocalizable(texts);
  ASSERT_GE(texts.GetCount(), 3);
  // The text from the settings comes before those of the objects.
  EXPECT_EQ(texts.GetAt(0), &project.GetSettings().GetExpression21());

  project.SetRunMode(RunModeRunning, 1);
  // Running alone loads no language; the source texts stay until InitLocalization applies the
  // start language.
  EXPECT_EQ(ValueOf(project, InnerVariableLanguageName), u"SourceLanguage");
  project.InitLocalization();
  EXPECT_EQ(built.button->text.caption.GetText(), u"Hi");
  EXPECT_EQ(built.label->text.caption.GetText(), u"Hi");
  EXPECT_EQ(built.button->text.tooltip.GetStoredText(), u"Press %name%");
  EXPECT_EQ(built.button->text.file.GetStoredText(), u"file.txt"); // category 4 not selected
  EXPECT_EQ(ValueOf(project, InnerVariableLanguageName), u"English");

  // A language switch keeps what the copy actions left in LAST_SELECTED.
  Assign(project, InnerVariableLastSelected, u"C:\\chosen");
  project.SetLanguage(Id(2));
  EXPECT_EQ(built.button->text.caption.GetText(), u"Hallo");
  // The German file has no entry for the tooltip. The source text returns, not the English one of
  // the previous language, so each switch starts from the source.
  EXPECT_EQ(built.button->text.tooltip.GetStoredText(), u"Click %name%");
  EXPECT_EQ(ValueOf(project, InnerVariableLanguageName), u"Deutsch");
  EXPECT_EQ(ValueOf(project, InnerVariableLastSelected), u"C:\\chosen");

  // The language variable: a name no language has returns to the source texts.
  Assign(project, InnerVariableLanguageName, u"English");
  EXPECT_EQ(built.button->text.caption.GetText(), u"Hi");
  Assign(project, InnerVariableLanguageName, u"Klingon");
  EXPECT_EQ(built.button->text.caption.GetText(), u"Hello");
  EXPECT_EQ(ValueOf(project, InnerVariableLanguageName), u"SourceLanguage");
  // From a loaded language, the reserved name leads back to the source texts as well.
  Assign(project, InnerVariableLanguageName, u"Deutsch");
  Assign(project, InnerVariableLanguageName, u"SourceLanguage");
  EXPECT_EQ(built.button->text.caption.GetText(), u"Hello");
  EXPECT_EQ(ValueOf(project, InnerVariableLanguageName), u"SourceLanguage");
  project.SetRunMode(RunModeStopped, 1);
}

TEST_F(ProjectTest, BuiltinValuesAtEveryRunModeChange) {
  CProject project;
  UseFolders(project);
  project.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(ValueOf(project, InnerVariableRoot), Path("DiskRoot"));
  EXPECT_EQ(ValueOf(project, InnerVariableResources), Path("Resources"));
  EXPECT_EQ(ValueOf(project, InnerVariableWinVersionMajor), u"10");
  Assign(project, InnerVariableLastSelected, u"x");
  // The mode is running already, yet setting it again resets the built-in values and clears
  // LAST_SELECTED. A language switch keeps that value.
  project.SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(ValueOf(project, InnerVariableLastSelected), u"");
  project.SetRunMode(RunModeStopped, 1);
}

TEST_F(ProjectTest, WindowsEventsAndActions) {
  CProject project;
  EXPECT_EQ(project.GetStartWindowObject(), nullptr);
  EXPECT_EQ(project.FindWindowObject(GUID_START_TARGET), nullptr);
  EXPECT_FALSE(project.HasWindows());
  const Built built = BuildWholeProject(project);
  project.GetGeneral().SetStartWindow(Id(999)); // names no window: the first one
  // The start target is resolved through the start window setting, so it takes part in the same
  // fallback.
  EXPECT_EQ(project.FindWindowObject(GUID_START_TARGET), built.main);
  // A page's id leads to the window that holds the page.
  EXPECT_EQ(project.FindWindowObject(built.page->GetGuid()), built.main);
  EXPECT_EQ(project.FindWindowObject(Id(998)), nullptr);
  EXPECT_EQ(project.GetStartWindow(), nullptr); // the test windows are no player windows
  EXPECT_TRUE(project.HasWindows());

  CVectorEx<int> out;
  // The second argument narrows the list to events that offer this action, and 0 lists them all.
  // Action 1000 appears below under event 13 alone, which is why one event is left.
  EXPECT_EQ(project.ListEventTypes(out, 1000), 1);
  EXPECT_EQ(out.Items(), std::vector<int>{13});
  // The list is replaced and not extended: three entries, although it held one before.
  EXPECT_EQ(project.ListEventTypes(out, 0), 3);
  EXPECT_EQ(out.Items(), (std::vector<int>{17, 18, 13}));
  project.ListActionTypes(out, 17);
  EXPECT_EQ(out.Items(), (std::vector<int>{1002, 1007, 1001, 1012, 1015}));
  project.ListActionTypes(out, 18);
  EXPECT_EQ(out.Items(), (std::vector<int>{1002, 1007}));
  project.ListActionTypes(out, 13);
  EXPECT_EQ(out.Items(), (std::vector<int>{1000, 1007, 1001, 1012, 1015}));

  project.FireEvent(ProjectEventStart, nullptr); // not running: nothing
  EXPECT_TRUE(Fired().empty());
  project.SetRunMode(RunModeRunning, 1);
  project.FireEvent(ProjectEventStart, nullptr);
  // The tick adds nothing to the log; both entries come from the start event, the timer's ahead of
  // the sound's.
  project.FireEvent(ProjectEventTimerTick, nullptr);
  EXPECT_EQ(Fired(), (std::vector<std::string>{"Tick 17 from owner", "Music 17 from owner"}));
  project.SetRunMode(RunModeStopped, 1);
}

TEST_F(ProjectTest, ResetAndTheDefaultObjectMap) {
  CProject project;
  BuildWholeProject(project);
  const GUID before = project.GetGuid();
  // Reset destroys the windows and objects but keeps the project usable: the five lists and four
  // records are there, and the id is new.
  EXPECT_EQ(project.Reset(), 1);
  EXPECT_FALSE(IsEqualGuid(project.GetGuid(), before));
  EXPECT_EQ(project.GetCount(), 5);
  EXPECT_FALSE(project.HasWindows());
  EXPECT_EQ(project.GetPropertyList().GetCount(), 4);
  // A new project has an empty map; Reset enters a default rectangle.
  ASSERT_EQ(project.GetDefaultObjects().GetCount(), 1);
  EXPECT_NE(project.GetDefaultObjects().Get(ObjectTypeRectangle), nullptr);
  CMenuObjectList nodes;
  project.CollectByType(nodes, 0);
  EXPECT_EQ(nodes.GetCount(), 6);
}

TEST_F(ProjectTest, FontListRecord) {
  CProject project;
  project.GetFontList().Set(u"Demo", u"demo.ttf");
  project.GetFontList().Set(u"Arial Narrow", u"ARIALN.TTF");
  unfs::Settings record;
  project.WriteFontList(record, 0);
  record.SetMode(0);
  std::int32_t count = 0;
  record.SelectKey(0).ReadInt32(count);
  EXPECT_EQ(count, 2);
  // Names and files alternate from key 1 on, ordered by name: Arial Narrow takes keys 1 and 2,
  // though it was added after Demo.
  const char16_t* expected[] = {u"Arial Narrow", u"ARIALN.TTF", u"Demo", u"demo.ttf"};
  for (int key = 1; key <= 4; ++key) {
    std::u16string text;
    record.SelectKey(key).ReadWString(text);
    EXPECT_EQ(text, expected[key - 1]);
  }
  // A record without key 102 keeps the list; one with it replaces the list.
  CProject fresh;
  const std::vector<std::uint8_t> empty = Save(fresh);
  // The saved project has no fonts, so its record lacks the key and the two entries stay.
  EXPECT_EQ(Load(project, empty), 1);
  EXPECT_EQ(project.GetFontList().GetCount(), 2);
  unfs::Settings twice;
  // Two pairs with the same name. The later one wins, which leaves a single entry.
  twice.SelectKey(0).WriteInt32(2);
  twice.SelectKey(1).WriteWString(u"A");
  twice.SelectKey(2).WriteWString(u"first.ttf");
  twice.SelectKey(3).WriteWString(u"A");
  twice.SelectKey(4).WriteWString(u"second.ttf");
  twice.SetMode(0);
  project.ReadFontList(twice);
  EXPECT_EQ(project.GetFontList().GetCount(), 1);
  EXPECT_EQ(project.GetFontList().GetOr(u"A", u""), u"second.ttf");
}

TEST_F(ProjectTest, ProjectFontsAreInstalledForTheProcessAndRemovedAgain) {
  ASSERT_TRUE(font_fixture::WriteRenamedFont(folder_ / "Resources" / "Fonts" / "vantorel.ttf"));
  CFontsInstallHelper installer;
  // The helper is a local object behind a global pointer, so the pointer has to be cleared before
  // the function ends.
  SetFontsInstallHelper(&installer);
  CProject project;
  UseFolders(project);
  project.GetFontList().Set(font_fixture::kFamily, u"vantorel.ttf");
  project.GetFontList().Set(u"Escaping", u"../vantorel.ttf");                   // never a path
  project.GetFontList().Set(u"Liberation Sans", u"LiberationSans-Regular.ttf"); // a system face
  // If the family were present already, the check after the installation would prove nothing.
  ASSERT_FALSE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  project.InstallFonts();
  EXPECT_TRUE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  // 0 stands for a font that was not found; positions of known fonts are greater than 0.
  EXPECT_EQ(installer.FindFont(u"Escaping"), 0);
  tagFONT_DETAILS* system = nullptr;
  ASSERT_GT(installer.FindFont(u"Liberation Sans", &system), 0);
  // The face is known but was not installed by this helper, so removing the private fonts does not
  // concern it.
  EXPECT_EQ(system->installedHere, 0);
  installer.RemovePrivateFonts();
  EXPECT_FALSE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  SetFontsInstallHelper(nullptr);
}

TEST_F(ProjectTest, SavingWithFontFilesCopiesAndCleansOnlyInsideTheFontsFolder) {
  const fs::path fonts = folder_ / "Resources" / "Fonts";
  // The name in the list below differs in case alone. Comparing the names exactly would delete a
  // font that is in use.
  std::ofstream(fonts / "DEMO.TTF") << "demo";
  std::ofstream(fonts / "stale.ttf") << "stale";
  fs::create_directories(fonts / "sub");
  // The cleaning goes down into subfolders of the Fonts folder.
  std::ofstream(fonts / "sub" / "old.ttf") << "old";
  std::ofstream(folder_ / "Resources" / "keep.txt") << "keep";
  CFontsInstallHelper installer;
  SetFontsInstallHelper(&installer);
  CProject project;
  UseFolders(project);
  project.GetFontList().Set(u"Demo", u"demo.ttf");
  project.GetFontList().Set(u"Liberation Sans", u"liberation.ttf");
  // The extra flag makes saving touch the disk: it copies listed fonts in and deletes files that
  // are not listed.
  Save(project, kSerializeAll | kSerializeFontFiles);
  EXPECT_TRUE(fs::exists(fonts / "DEMO.TTF")); // listed as demo.ttf: kept
  EXPECT_FALSE(fs::exists(fonts / "stale.ttf"));
  EXPECT_FALSE(fs::exists(fonts / "sub" / "old.ttf"));
  EXPECT_TRUE(fs::exists(folder_ / "Resources" / "keep.txt"));
  // The system face's file was copied in, and the list names the copy.
  EXPECT_TRUE(fs::exists(fonts / "LiberationSans-Regular.ttf"));
  EXPECT_EQ(project.GetFontList().GetOr(u"Liberation Sans", u""), u"LiberationSans-Regular.ttf");

  // A Fonts folder that is a link to a folder elsewhere is left alone.
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "precious.ttf") << "x";
  fs::remove_all(fonts);
  // The link takes the place of the real folder. Following it would delete files outside the
  // resources folder.
  fs::create_directory_symlink(elsewhere, fonts);
  project.CleanFontsFolder();
  EXPECT_TRUE(fs::exists(elsewhere / "precious.ttf"));
  // No resources folder: nothing at all, not even relative to the working folder.
  project.GetSettings().SetResourcesFolder(u"");
  EXPECT_EQ(project.GetFontsFolder(), u"");
  // An empty Fonts folder path must end the cleaning early, because an empty path could otherwise
  // be taken for the working folder.
  project.CleanFontsFolder();
  SetFontsInstallHelper(nullptr);
}

class OpenTest : public ProjectTest {
protected:
  // A container with the project record and, when given, a resources record.
  std::u16string MakeContainer(CProject& source, const unfs::Settings* resources,
                               bool withProject = true) {
    std::u16string path = Path("project.bin");
    if (withProject) {
      EXPECT_EQ(source.Save(path, kSerializeAll), 1);
    } else {
      // Gives a valid container that lacks the project record, so opening it gets past the file
      // format and fails at the missing entry.
      unfsws::StorageFile file;
      EXPECT_EQ(file.Open(path, unfsws::kModeOpenOrCreate), 1);
      unfs::Settings other;
      other.SelectKey(1).WriteInt32(1);
      file.WriteSettings(u"other.dat", other);
      file.Close();
    }
    if (resources) {
      // The container is opened a second time to add an entry beside the project record that is
      // already in it.
      unfsws::StorageFile file;
      EXPECT_EQ(file.Open(path, unfsws::kModeOpenOrCreate), 1);
      // The caller's record is const, so a copy is written.
      unfs::Settings copy = *resources;
      EXPECT_EQ(file.WriteSettings(kProjectResourcesEntryName, copy), 1);
      file.Close();
    }
    return path;
  }
  // Each file has a block of ten keys: the name under 1 + 10i and the bytes under 2 + 10i, so file
  // 2 uses 21 and 22. Without data the second key is missing altogether.
  static void AddResource(unfs::Settings& record, int i, const std::u16string& name,
                          const std::string& bytes, bool withData = true) {
    record.SelectKey(1 + 10 * i).WriteWString(name);
    if (withData)
      record.SelectKey(2 + 10 * i).WriteBytes(MemoryReadStream(bytes.data(), bytes.size()));
    record.SelectKey(3 + 10 * i).WriteInt32(99); // unused keys
  }
  // A missing file reads as an empty string, so an empty file has to be checked for existence as
  // well.
  std::string Read(const fs::path& relative) {
    std::ifstream in(folder_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(OpenTest, FailuresLeaveTheProjectUnchanged) {
  // One project goes through three failures in turn: no file, a file that is no container, and a
  // container without a project record. The folder set beforehand shows whether any of them left a
  // trace.
  CProject project;
  UseFolders(project);
  project.GetSettings().SetProjectFolderOnly(u"/before/");
  EXPECT_EQ(project.Open(Path("missing.bin"), kSerializeAll), 0);
  std::ofstream(folder_ / "junk.bin") << "not a container";
  EXPECT_EQ(project.Open(Path("junk.bin"), kSerializeAll), 0);
  CProject source;
  const std::u16string path = MakeContainer(source, nullptr, false);
  EXPECT_EQ(project.Open(path, kSerializeAll), 0);
  EXPECT_EQ(project.GetSettings().GetProjectFolder(), u"/before/");
}

TEST_F(OpenTest, FlagsZeroSetsTheFolderAndInstallsTheFonts) {
  ASSERT_TRUE(font_fixture::WriteRenamedFont(folder_ / "Resources" / "Fonts" / "vantorel.ttf"));
  CFontsInstallHelper installer;
  SetFontsInstallHelper(&installer);
  CProject source;
  BuildWholeProject(source);
  const std::u16string path = MakeContainer(source, nullptr);
  CProject project;
  UseFolders(project);
  // With flags 0 the container's font list is not read, so the font that gets installed has to
  // come from the project's own list.
  project.GetFontList().Set(font_fixture::kFamily, u"vantorel.ttf");
  EXPECT_EQ(project.Open(path, 0), 1);
  EXPECT_FALSE(project.HasWindows()); // nothing loaded
  EXPECT_EQ(project.GetSettings().GetProjectFolder(), platform::FromFsPath(folder_) + u"/");
  EXPECT_TRUE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  installer.RemovePrivateFonts();
  SetFontsInstallHelper(nullptr);
}

TEST_F(OpenTest, ResourceFilesAreWrittenBelowTheProjectFolder) {
  CProject source;
  BuildWholeProject(source);
  unfs::Settings resources;
  resources.SelectKey(0).WriteInt32(3);
  // The backslash separates folders, so the file lands in Sub, which does not exist yet.
  AddResource(resources, 0, u"Sub\\x.txt", "first");
  // An entry without bytes still creates its file, with size 0.
  AddResource(resources, 1, u"empty.txt", "", false);
  AddResource(resources, 2, u"plain.txt", "third");
  const std::u16string path = MakeContainer(source, &resources);
  CProject project;
  UseFolders(project);
  EXPECT_EQ(project.Open(path, kSerializeAll | kOpenExtractResources), 1);
  EXPECT_EQ(Read("Sub/x.txt"), "first");
  EXPECT_TRUE(fs::exists(folder_ / "empty.txt"));
  EXPECT_EQ(fs::file_size(folder_ / "empty.txt"), 0u);
  EXPECT_EQ(Read("plain.txt"), "third");
  EXPECT_TRUE(project.HasWindows());

  // Without the flag nothing is extracted.
  fs::remove(folder_ / "plain.txt");
  CProject other;
  EXPECT_EQ(other.Open(path, kSerializeAll), 1);
  EXPECT_FALSE(fs::exists(folder_ / "plain.txt"));
}

TEST_F(OpenTest, NamesThatLeaveTheFolderAndWriteFailuresMakeOpenFail) {
  CProject source;
  // A step up, a drive, an absolute path, a step up hidden behind a folder, and no name at all.
  const char16_t* refused[] = {u"..\\x.txt", u"C:\\x.txt", u"/tmp/x.txt", u"a/../../x.txt", u""};
  for (const char16_t* name : refused) {
    unfs::Settings resources;
    resources.SelectKey(0).WriteInt32(2);
    AddResource(resources, 0, name, "bad");
    AddResource(resources, 1, u"good.txt", "good");
    const std::u16string path = MakeContainer(source, &resources);
    CProject project;
    // One refused name makes the whole call fail, yet it does not stop the loop over the remaining
    // files.
    EXPECT_EQ(project.Open(path, kSerializeAll | kOpenExtractResources), 0)
        << platform::Utf16ToUtf8(name);
    EXPECT_EQ(Read("good.txt"), "good"); // the others are still written
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "x.txt"));
    // Otherwise the next pass would find this file and pass even if nothing was written.
    fs::remove(folder_ / "good.txt");
  }

  unfs::Settings resources;
  resources.SelectKey(0).WriteInt32(1);
  AddResource(resources, 0, u"big.txt", std::string(4096, 'x'));
  const std::u16string path = MakeContainer(source, &resources);
  CProject project;
  // The budget is set after the container has been written, or that write would run into it too.
  // 4096 bytes do not fit into 100.
  TestPlatform().SetWriteBudget(100);
  const int result = project.Open(path, kSerializeAll | kOpenExtractResources);
  // The limit is lifted before the result is checked, so that it cannot affect later writes.
  TestPlatform().SetWriteBudget(-1);
  EXPECT_EQ(result, 0);
}

TEST_F(OpenTest, AFailedLoadExtractsAndInstallsNothing) {
  ASSERT_TRUE(font_fixture::WriteRenamedFont(folder_ / "Resources" / "Fonts" / "vantorel.ttf"));
  CFontsInstallHelper installer;
  SetFontsInstallHelper(&installer);
  CProject source;
  const Built built = BuildWholeProject(source);
  // A single object deep in the tree is enough to make loading the whole project fail.
  built.label->text.failLoad = 1; // its record refuses to load
  unfs::Settings resources;
  resources.SelectKey(0).WriteInt32(1);
  AddResource(resources, 0, u"after.txt", "x");
  const std::u16string path = MakeContainer(source, &resources);
  CProject project;
  UseFolders(project);
  EXPECT_EQ(project.Open(path, kSerializeAll | kOpenExtractResources), 0);
  // Extraction and font installation come after a successful load, so neither may leave a trace
  // here.
  EXPECT_FALSE(fs::exists(folder_ / "after.txt"));
  EXPECT_FALSE(platform::IsFontFamilyAvailable(font_fixture::kFamily));
  SetFontsInstallHelper(nullptr);
}

// Acts as project owner and as listener on its own list. It registers in the constructor and
// leaves in the destructor body, which runs before the list member is destroyed.
struct Manager : IProjectOwner, IUpdateUIEvents {
  CUpdateUIEventsList list;
  std::vector<std::pair<int, int>> seen;
  Manager() { list.Register(this); }
  ~Manager() override { list.Unregister(this); }
  CUpdateUIEventsList* GetProjectUpdateUI() override { return &list; }
  void OnUpdateUI(int type, CMenuObject* object, int argument) override {
    // Other updates are ignored, so the sequence in seen does not depend on what building the
    // project reports.
    if (type == UpdateUILoadProgress || type == UpdateUILoadFinished)
      seen.emplace_back(type, argument);
  }
  void OnIdle() override {}
};

TEST_F(ProjectTest, SavingIsFramedForTheManagersListeners) {
  // Declared before the project, so that it is destroyed after it.
  Manager manager;
  CProject project(&manager);
  const Built built = BuildWholeProject(project);
  EXPECT_EQ(built.button->GetUpdateUI(), &manager.list);
  CMenuObjectList nodes;
  project.CollectByType(nodes, 0);
  Save(project);
  // One message with the number of nodes opens the save and one with 0 closes it.
  EXPECT_EQ(manager.seen, (std::vector<std::pair<int, int>>{{14, nodes.GetCount()}, {16, 0}}));
  project.SetOwner(nullptr);
  // The object reaches the listeners through the project's owner at each call, so a cleared owner
  // shows at once.
  EXPECT_EQ(built.button->GetUpdateUI(), nullptr);
}

TEST(ObjectFactoryTest, BuiltKindsAreRegisteredByTheObjectServices) {
  // The kinds are removed first; otherwise registrations from earlier tests would hide a failure
  // of InstallObjectServices.
  for (int kind : {ObjectTypeNamespace, ObjectTypeRegistryVariable, ObjectTypeExternalVariable})
    RegisterMenuObjectKind(kind, nullptr);
  EXPECT_EQ(CreateMenuObject(ObjectTypeNamespace, RECT{}), nullptr);
  InstallObjectServices(); // the start-up wiring enters the kinds again
  for (int code : {int{ObjectTypeNamespace}, int{ObjectTypeRegistryVariable},
                   int{ObjectTypeExternalVariable}, 0x00050000 | ObjectTypeExternalVariable}) {
    std::unique_ptr<CMenuObject> made = CreateMenuObject(code, RECT{});
    ASSERT_NE(made, nullptr) << code;
    // The last code has extra bits above the low 16. They do not take part in choosing the kind
    // and do not end up in the type id.
    EXPECT_EQ(made->GetTypeId(), code & 0xFFFF);
  }
  // A code without a registered creator gives null rather than some default object.
  for (int code : {0, 1, 6, 17, 18, 20, 21, 23, 29, 46, 0xFFFF})
    EXPECT_EQ(CreateMenuObject(code, RECT{}), nullptr) << code;
}

} // namespace
