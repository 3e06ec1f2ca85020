// The start-up sequence in this process, on packages made by our writer: the messages it shows
// (answered by the test platform), where it stops, and that the work folder goes with the module.

#include "app/korvex_module.h"
#include "app/run_player.h"

#include "common/scoped_env.h"
#include "common/package_damage.h"
#include "common/temp_folder.h"
#include "common/test_integration.h"
#include "demo/menu_package.h"
#include "objects/project.h"
#include "platform/base/fs_path.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "player/menu_page.h"
#include "player/menu_window.h"
#include "player/project_starter.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class RunPlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
  }

  // A packaged menu of one window with one page; the file table holds one resource file.
  fs::path Package(const std::string& name) {
    auto project = std::make_unique<CProject>();
    project->Reset();
    AddOnePageWindow(*project);
    const fs::path files = temp / "files";
    fs::create_directories(files / "Resources");
    std::ofstream(files / "Resources" / "note.txt") << "note";
    project->GetSettings().SetResourcesFolder(platform::FromFsPath(files / "Resources"));
    fs::path exe = temp / name;
    EXPECT_TRUE(PackageMenuProject(*project, PlayerStandIn(), exe));
    return exe;
  }

  // Any file serves as the program the package is appended to.
  fs::path PlayerStandIn() {
    fs::path file = temp / "stand-in";
    if (!fs::exists(file)) std::ofstream(file) << "not a program";
    return file;
  }

  static void AddOnePageWindow(CProject& project);

  // Runs the sequence with the module of an executable; the menu, when it runs, is closed from
  // the event loop as a signal would close it.
  int Run(const fs::path& exe, CKorvexModule*& module) {
    quit.reset();
    holder = std::make_unique<CKorvexModule>(platform::FromFsPath(exe));
    module = holder.get();
    CKorvexModule* running = module;
    quit = std::make_unique<QTimer>();
    quit->setSingleShot(true);
    ranWhenAsked = false;
    QObject::connect(quit.get(), &QTimer::timeout, [this, running] {
      ranWhenAsked = running->GetStarter().IsRunning();
      running->RequestQuit();
    });
    quit->start(200);
    return RunPlayer(*module);
  }

  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& box : TestPlatform().MessageBoxes()) {
      EXPECT_EQ(box.caption, u"Vantorel");
      texts.push_back(box.text);
    }
    return texts;
  }

  test_common::TempFolder temp;
  fs::path runtime = temp / "runtime";
  test_common::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.c_str()};
  test_common::ScopedEnv stateEnv{"XDG_STATE_HOME", (temp / "state").c_str()};
  std::unique_ptr<CKorvexModule> holder;
  std::unique_ptr<QTimer> quit;
  bool ranWhenAsked = false;
};

void RunPlayerTest::AddOnePageWindow(CProject& project) {
  auto window = std::make_unique<CMenuWindow>();
  CMenuWindow* raw = window.get();
  std::unique_ptr<CMenuObject> owned(window.release());
  ASSERT_GE(project.GetStorageFor(raw)->AddObject(owned, -1, 0), 0);
  auto page = std::make_unique<CMenuPage>();
  CMenuPage* rawPage = page.get();
  std::unique_ptr<CMenuObject> ownedPage(page.release());
  ASSERT_GE(raw->GetStorageFor(rawPage)->AddObject(ownedPage, -1, 0), 0);
}

TEST_F(RunPlayerTest, AFileWithoutPackageGetsTheSettingsMessage) {
  CKorvexModule* module = nullptr;
  EXPECT_EQ(Run(PlayerStandIn(), module), 0);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{kMessageNoSettings}));
  EXPECT_EQ(TestPlatform().MessageBoxes()[0].type, platform::MB_OK | platform::MB_ICONHAND);
  EXPECT_FALSE(module->GetStarter().IsRunning());
  // The work folder was made and goes with the module.
  const fs::path work = platform::ToFsPath(module->GetWorkFolder());
  EXPECT_EQ(work, runtime / "stand-in");
  EXPECT_TRUE(fs::is_directory(work));
  holder.reset();
  EXPECT_FALSE(fs::exists(work));
}

TEST_F(RunPlayerTest, DamagedDataBlockGetsTheDataMessage) {
  const fs::path exe = Package("menu");
  ASSERT_TRUE(test_common::DamageProjectDataBlock(exe));
  CKorvexModule* module = nullptr;
  EXPECT_EQ(Run(exe, module), 0);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{kMessageNoData}));
}

TEST_F(RunPlayerTest, FailedExtractionAsksAndNoStops) {
  const fs::path exe = Package("menu");
  // The file table is cut short: its last bytes are gone.
  fs::resize_file(exe, fs::file_size(exe) - 2);
  for (int answer : {platform::IDNO, platform::IDYES}) {
    SCOPED_TRACE(answer);
    TestPlatform().Reset();
    TestPlatform().SetMessageBoxAnswer(answer);
    CKorvexModule* module = nullptr;
    EXPECT_EQ(Run(exe, module), 0);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kMessageFilesFailed}));
    EXPECT_EQ(TestPlatform().MessageBoxes()[0].type,
              platform::MB_YESNO | platform::MB_ICONWARNING);
    // Yes plays the menu (until the quit request closes it); No never starts it.
    EXPECT_EQ(ranWhenAsked, answer == platform::IDYES);
    quit.reset();
    holder.reset();
  }
}

TEST_F(RunPlayerTest, AWholePackagePlaysUntilAskedToQuit) {
  const fs::path exe = Package("menu");
  CKorvexModule* module = nullptr;
  EXPECT_EQ(Run(exe, module), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(ranWhenAsked);
  EXPECT_TRUE(module->IsQuitRequested());
  EXPECT_FALSE(module->GetStarter().IsRunning());
  const fs::path work = platform::ToFsPath(module->GetWorkFolder());
  EXPECT_EQ(std::ifstream(work / "Resources" / "note.txt").rdbuf() != nullptr, true);
  holder.reset();
  EXPECT_FALSE(fs::exists(work));
}

} // namespace
