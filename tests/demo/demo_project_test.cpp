/*
 * Builds the demo project, packages it, reads the package back and runs the result, checking what
 * a user would see and click. The fixture does the build and the round trip before each test, so
 * the tests look at the loaded project and its extracted files and not at the one that was built.
 * Tests that need a window call Start first, then find objects by name on the page shown and send
 * them click events. Variable and caption changes are checked right after a click, while page
 * changes are awaited in the event loop.
 */
#include "demo/demo_project.h"

#include "demo/menu_package.h"

#include "common/temp_folder.h"
#include "expression/lexeme.h"
#include "model/inner_variable_id.h"
#include "model/prt_background.h"
#include "model/prt_flooding.h"
#include "model/prt_text.h"
#include "model/state_ids.h"
#include "objects/cool_button_object.h"
#include "objects/image_object.h"
#include "objects/menu_object_rect.h"
#include "objects/menu_variable.h"
#include "objects/object_event_type.h"
#include "objects/project.h"
#include "objects/timer_host.h"
#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/ui_test_util.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "player/menu_window.h"
#include "player/project_starter.h"
#include "storage/resource_package.h"
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Narrow(const std::u16string& text) {
  return platform::Utf16ToUtf8(text);
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last argument of Serialize chooses the direction: 1 writes the project into the record, 0 in
// SetUp reads it. The bytes are copied out because the record ends with this function.
std::vector<std::uint8_t> Saved(CProject& project) {
  unfs::Settings record;
  project.Serialize(0xffffff, record, 1);
  return {record.GetRecordData(), record.GetRecordData() + record.GetRecordSize()};
}

// The first node below the owner with the name.
CMenuObject* Find(CMenuObject& owner, std::u16string_view name) {
  // The filter 0 is used to gather nodes of differing kinds, such as variables, texts and buttons.
  // The returned pointer is not owned, and the result is null when no name matches.
  CMenuObjectList nodes;
  owner.CollectByType(nodes, 0);
  for (int i = 0; i < nodes.GetCount(); ++i) {
    if (nodes.GetAt(i) && nodes.GetAt(i)->GetName() == name) return nodes.GetAt(i);
  }
  return nullptr;
}

// A null object, one of another kind or one without text gives "-", so the result of Find can be
// passed in directly and a missing object shows up as a failed comparison. The value has its
// variables filled in, as in "Clicks: 2".
std::u16string Caption(CMenuObject* object) {
  auto* shown = dynamic_cast<CMenuObjectRect*>(object);
  return shown && shown->GetText() ? shown->GetText()->GetCaption().GetValue(true) : u"-";
}

// A name that is missing or belongs to something other than a variable gives "-", which differs
// from the values the tests expect.
std::u16string ValueOf(CMenuObject& owner, std::u16string_view name) {
  auto* variable = dynamic_cast<CMenuVariable*>(Find(owner, name));
  if (!variable) return u"-";
  CConstValue value;
  variable->GetValue(value);
  return value.GetText();
}

// The demo built into one project and packaged onto a stand-in for the player, then read back
// as the player's start-up reads its package: the settings and the project data loaded into a
// second project, the files extracted into a work folder, whose "Resources" folder becomes the
// project's resources folder.
class DemoProjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(BuildDemoProject(built, temp / "Built", problem)) << problem;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // packaging reads it.
    std::ofstream(temp / "player", std::ios::binary) << "\177ELF stand-in";
    const fs::path package = temp / "demo";
    ASSERT_TRUE(PackageMenuProject(built, temp / "player", package));

    CResourcePackage reader;
    const std::u16string path = platform::FromFsPath(package);
    unfs::Settings settings, data;
    // The blocks are read as a chain: the marker gives the position of the settings, the settings
    // call returns that of the project data, and the project data call that of the file table. The
    // order cannot be changed, and 0 in place of a position means that reading failed.
    const DWORD dataAt =
        reader.ReadSettingsBlock(path, CResourcePackage::kSettingsMagic,
                                 static_cast<int>(reader.FindMarker(path)), settings);
    const DWORD tableAt = reader.ReadSettingsBlock(path, CResourcePackage::kProjectDataMagic,
                                                   static_cast<int>(dataAt), data);
    ASSERT_NE(tableAt, 0u);
    ASSERT_EQ(reader.ExtractFiles(path, platform::FromFsPath(temp / "work"),
                                  CResourcePackage::kFileTableMagic, static_cast<int>(tableAt),
                                  true),
              1);
    project->GetSettings().Load(0xffffff, settings);
    ASSERT_GT(project->Serialize(0xffffff, data, 0), 0);
    // The folder is set after loading, because the loaded settings would otherwise replace it with
    // their own. It must point to the extracted files before the player loads pictures from it.
    project->GetSettings().SetResourcesFolder(platform::FromFsPath(resources));
  }
  void TearDown() override {
    // The starter was given a plain pointer to the project, so it has to go first.
    starter.reset();
    project.reset();
  }
  // Runs the project as the player does and waits until its window shows a page.
  void Start() {
    starter->StartProject(3, project.get(), 0, GUID_START_TARGET);
    // The page appears only after the event loop has run for a while, so a test that looked for it
    // at once would find none.
    ASSERT_TRUE(ui_test::RunUntil([&] { return CurrentPage() != nullptr; }));
  }
  CMenuPage* CurrentPage() {
    // Null until the starter has a player and that player shows a page.
    CMenuPlayer* player = starter->GetCurrentPlayer();
    return player ? player->GetCurrentPage() : nullptr;
  }
  std::string CurrentPageName() {
    CMenuPage* page = CurrentPage();
    return page ? Narrow(page->GetName()) : "-";
  }
  // A click on the named object of the page shown.
  void Click(std::u16string_view name) {
    CMenuPage* page = CurrentPage();
    ASSERT_NE(page, nullptr);
    CMenuObject* object = Find(*page, name);
    ASSERT_NE(object, nullptr) << Narrow(std::u16string(name));
    // The event is fired at the object directly, without mouse input, so position and visibility
    // play no part. Only the page shown is searched, so a test must have navigated there first.
    object->FireEvent(ObjectEventClick, nullptr);
  }

  test_common::TempFolder temp;
  // Initialised from temp, which therefore has to be declared before it.
  const fs::path resources = temp / "work" / "Resources";
  CProject built;
  std::unique_ptr<CProject> project = std::make_unique<CProject>();
  std::unique_ptr<CProjectStarter> starter = std::make_unique<CProjectStarter>();
};

TEST_F(DemoProjectTest, OneWindowOfThreePagesAndItsResourceFilesInThePackage) {
  CObjectStorageBase* windows = project->GetWindowList();
  ASSERT_EQ(windows->GetCount(), 1);
  CMenuWindowBase* window = windows->GetAt(0)->AsMenuWindowBase();
  ASSERT_NE(window, nullptr);
  std::vector<std::string> pages;
  for (int i = 0; i < window->GetPageCount(); ++i) {
    CMenuPage* page = window->GetPageAt(i);
    RECT rect;
    page->GetRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    pages.push_back(Narrow(page->GetName()));
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"Welcome", "Shapes", "Controls"}));

  for (const char* name : {"Pictures/emblem.png", "Pictures/stripes.png"}) {
    const std::string bytes = ReadAll(resources / name);
    EXPECT_EQ(
        platform::DetectImageFormat(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()),
        platform::ImageFormat::Png)
        << name;
  }
  const std::string chime = ReadAll(resources / "Sounds" / "chime.wav");
  // A WAV file starts with "RIFF", then four bytes of length, then "WAVEfmt ". The length in bytes
  // 4 to 7 is left out of the comparison.
  EXPECT_EQ(chime.substr(0, 4), "RIFF");
  EXPECT_EQ(chime.substr(8, 8), "WAVEfmt ");
  for (const char* name : {"English.lng", "Deutsch.lng"}) {
    EXPECT_TRUE(fs::is_regular_file(resources / "Languages" / name)) << name;
  }
}

// Two builds give the same project record and the same files, whatever folder they are built in.
TEST_F(DemoProjectTest, BuildsTheSameBytesEveryTime) {
  CProject again;
  std::string problem;
  ASSERT_TRUE(BuildDemoProject(again, temp / "Again", problem)) << problem;
  // Anything random or taken from the clock that got into the saved record would make these
  // differ, as would the path of the build folder.
  EXPECT_EQ(Saved(again), Saved(built));
  for (const char* name : {"Pictures/emblem.png", "Pictures/stripes.png", "Sounds/chime.wav",
                           "Languages/English.lng", "Languages/Deutsch.lng"}) {
    EXPECT_EQ(ReadAll(temp / "Again" / name), ReadAll(temp / "Built" / name)) << name;
  }
}

TEST_F(DemoProjectTest, NavigationCounterAndTimerRunInThePlayer) {
  Start();
  EXPECT_EQ(CurrentPageName(), "Welcome");
  auto* emblem = dynamic_cast<CMenuObjectRect*>(Find(*CurrentPage(), u"Emblem"));
  ASSERT_NE(emblem, nullptr);
  EXPECT_NE(emblem->GetBackground()->GetId(), -1); // the picture loaded from the resources

  // The pointer can be kept over the counter clicks because they do not leave the page.
  CMenuObject* count = Find(*CurrentPage(), u"Click count");
  EXPECT_EQ(Caption(count), u"Clicks: 0");
  Click(u"Counter");
  Click(u"Counter");
  EXPECT_EQ(ValueOf(*project, u"Clicks"), u"2");
  EXPECT_EQ(Caption(count), u"Clicks: 2");

  // The clock, started with the project, counts the seconds the menu is open, ticking through
  // the starter's timers.
  CMenuObject* running = Find(*CurrentPage(), u"Running time");
  EXPECT_EQ(Caption(running), u"This menu has been open for 0 seconds.");
  // The clock needs about two seconds to get here; the limit of 15 seconds leaves room for a slow
  // machine.
  ASSERT_TRUE(ui_test::RunUntil([&] { return ValueOf(*project, u"Seconds") == u"2"; }, 15000));
  // No event loop runs between the wait and this check, so the next tick cannot change the caption
  // in between.
  EXPECT_EQ(Caption(running), u"This menu has been open for 2 seconds.");

  Click(u"Go Shapes");
  EXPECT_TRUE(ui_test::RunUntil([&] { return CurrentPageName() == "Shapes"; }));
  Click(u"Go Controls");
  EXPECT_TRUE(ui_test::RunUntil([&] { return CurrentPageName() == "Controls"; }));
  // The counter is raised on one page and reset on another, which works because the variable
  // belongs to the project and not to a page.
  Click(u"Reset");
  EXPECT_EQ(ValueOf(*project, u"Clicks"), u"0");
  Click(u"Back");
  EXPECT_TRUE(ui_test::RunUntil([&] { return CurrentPageName() == "Shapes"; }));
  Click(u"Go Welcome");
  EXPECT_TRUE(ui_test::RunUntil([&] { return CurrentPageName() == "Welcome"; }));
  // Next follows the page order Welcome, Shapes, Controls, whereas Back above returned from
  // Controls to Shapes.
  Click(u"Next");
  EXPECT_TRUE(ui_test::RunUntil([&] { return CurrentPageName() == "Shapes"; }));
}

TEST_F(DemoProjectTest, LanguageButtonsSwitchEveryText) {
  Start();
  // The same object is checked before and after each switch, so the texts must change in place,
  // without the page being loaded again.
  CMenuObject* title = Find(*CurrentPage(), u"Title");
  EXPECT_EQ(Caption(title), u"Welcome to the Vantorel demo");
  Click(u"Deutsch");
  EXPECT_EQ(Caption(title), u"Willkommen zur Vantorel-Demo");
  EXPECT_EQ(Caption(Find(*CurrentPage(), u"Click count")), u"Klicks: 0");
  EXPECT_EQ(Caption(Find(*CurrentPage(), u"Go Shapes")), u"Formen");
  EXPECT_EQ(Narrow(project->GetLanguageName()), "Deutsch");
  Click(u"English");
  EXPECT_EQ(Caption(title), u"Welcome to the Vantorel demo");
  EXPECT_EQ(Narrow(project->GetLanguageName()), "English");
}

TEST_F(DemoProjectTest, CheckBoxShowsAndHidesTheEmblem) {
  Start();
  Click(u"Go Controls");
  ASSERT_TRUE(ui_test::RunUntil([&] { return CurrentPageName() == "Controls"; }));
  // Looked up below the Controls page, as the Welcome page has an object of the same name.
  CMenuObject* emblem = Find(*CurrentPage(), u"Emblem");
  ASSERT_NE(emblem, nullptr);
  EXPECT_FALSE(emblem->IsHidden());
  // The box starts checked, so the first click hides the picture and the second brings it back.
  Click(u"Show emblem");
  EXPECT_TRUE(emblem->IsHidden());
  Click(u"Show emblem");
  EXPECT_FALSE(emblem->IsHidden());
}

} // namespace

namespace {

// Every button lights up under the mouse and darkens while pressed.
TEST_F(DemoProjectTest, ButtonsHaveHoverAndPressedLooks) {
  Start();
  CMenuObjectList nodes;
  // Collects from the whole project, so the buttons of pages that are not shown are checked too.
  project->CollectByType(nodes, 0);
  int buttons = 0;
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* button = dynamic_cast<CMenuObjectCoolButton*>(nodes.GetAt(i));
    if (!button) continue;
    ++buttons;
    SCOPED_TRACE(Narrow(button->GetName()));
    // The state has to be set before the colour is read, because GetFlooding answers for the
    // current state.
    auto fill = [&](const GUID& state) {
      button->SetCurrentState(state);
      return button->GetFlooding()->color1;
    };
    const COLORREF normal = fill(StateIdNormal);
    const COLORREF over = fill(StateIdMouseOver);
    const COLORREF pressed = fill(StateIdPressed);
    fill(StateIdNormal);
    // The green channel alone serves as the measure of brightness.
    EXPECT_GT(GetGValue(over), GetGValue(normal));
    EXPECT_LT(GetGValue(pressed), GetGValue(normal));
  }
  // Without a minimum, the loop would also pass if it found no buttons at all.
  EXPECT_GT(buttons, 10);
}

} // namespace
