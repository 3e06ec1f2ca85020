/*
 * Takes a run from the package in the executable to the end of the message loop. Each read returns
 * the position at which the next one starts: the marker leads to the settings, the settings to the
 * project data, and the data to the file table. The settings are loaded into the project first
 * because the password, the splash and the layout depend on them, while the data record waits
 * until the plug-ins are in. The request to quit is polled between the steps, and an early return
 * leaves the cleaning up to the module.
 */
#include "app/run_player.h"

#include "app/korvex_module.h"
#include "app/work_folder.h"
#include "objects/navigation_ids.h"
#include "objects/project.h"
#include "player/dlg_password.h"
#include "player/project_manager.h"
#include "player/project_starter.h"
#include "player/splash_screen.h"
#include "platform/base/encoding.h"
#include "platform/base/integration.h"
#include "platform/base/system_info.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "model/fonts_install_helper.h"
#include "storage/file_utils.h"
#include "storage/version_code.h"
#include "storage/resource_package.h"
#include "storage/settings.h"
#include "storage/string_utils.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Serialisation flags of the package's records: everything.
constexpr int kLoadAll = 0xffffff;
constexpr char16_t kDiskRootFolder[] = u"DiskRoot";
constexpr char16_t kResourcesFolder[] = u"Resources";

void ShowStartupError(CKorvexModule& module, const char16_t* text) {
  platform::MessageBox(module.GetMainWindow(), text, kMessageCaption,
                       platform::MB_OK | platform::MB_ICONHAND);
}

// What the start-up sequence reads and keeps until the message loop runs.
struct Startup {
  CResourcePackage package;
  unfs::Settings settingsRecord;
  unfs::Settings dataRecord;
  // Where the settings read ended up and the project data read starts; 0 means that the settings
  // were not read.
  DWORD dataAt = 0;
  DWORD tableAt = 0;
  // True for layout 1: the disk root is then a folder below the work folder, and the file table
  // may lie outside the executable.
  bool layout = false;
  std::uint64_t splashShownAt = 0;
  std::unique_ptr<CSplashScreen> splash;
};

std::uint64_t Now() {
  return platform::GetIntegration().GetTickCount();
}

// Steps up to the project's settings: false (after the message) when the package has none.
bool ReadSettings(CKorvexModule& module, Startup& run) {
  const std::u16string& exe = module.GetExecutable();
  const DWORD marker = run.package.FindMarker(exe);
  if (marker != 0) {
    run.dataAt = run.package.ReadSettingsBlock(exe, CResourcePackage::kSettingsMagic,
                                               static_cast<int>(marker), run.settingsRecord);
  }
  if (marker == 0 || run.dataAt == 0) {
    ShowStartupError(module, kMessageNoSettings);
    return false;
  }
  CProjectManager& manager = module.GetManager();
  manager.CreateProject();
  CProject* project = manager.GetProject();
  return project && project->GetSettings().Load(kLoadAll, run.settingsRecord) > 0;
}

bool AskPassword(CProjectSettings& settings) {
  // Without a required password no dialog appears. Any answer other than IDOK refuses, including
  // that of a dialog ended by a request to quit.
  if (settings.GetPasswordRequired() == 0) return true;
  CDlgPassword dialog(&settings);
  return dialog.DoModal(nullptr, 0) == platform::IDOK;
}

// The project data and its files; false when start-up stops.
bool ReadProjectData(CKorvexModule& module, Startup& run, CProjectSettings& settings) {
  const std::u16string& exe = module.GetExecutable();
  run.tableAt = run.package.ReadSettingsBlock(exe, CResourcePackage::kProjectDataMagic,
                                              static_cast<int>(run.dataAt), run.dataRecord);
  if (run.tableAt == 0) {
    ShowStartupError(module, kMessageNoData);
    return false;
  }
  std::u16string source = exe;
  bool inExecutable = true;
  // The separate table file takes the executable's path with another extension: "C:\Menu\Menu.exe"
  // leads to "C:\Menu\Menu.dat". The position in tableAt is passed on in both cases, and
  // inExecutable tells ExtractFiles which case it is.
  if (run.layout && settings.GetFileTableBesideExecutable() != 0) {
    SetFileExtension(source, u"dat");
    inExecutable = false;
  }
  const int extracted =
      run.package.ExtractFiles(source, module.GetWorkFolder(), CResourcePackage::kFileTableMagic,
                               static_cast<int>(run.tableAt), inExecutable);
  // After a request to quit the question would be pointless, so it is left out. The function then
  // returns true, and the caller's own check for quitting ends start-up.
  if (extracted != 1 && !module.IsQuitRequested()) {
    const int answer = platform::MessageBox(module.GetMainWindow(), kMessageFilesFailed,
                                            kMessageCaption,
                                            platform::MB_YESNO | platform::MB_ICONWARNING);
    if (answer != platform::IDYES) return false;
  }
  return true;
}

// The extracted "DiskRoot" folder of a menu with the layout flag.
std::u16string ExtractedDiskRoot(const CKorvexModule& module) {
  return CombinePath(module.GetWorkFolder(), kDiskRootFolder);
}

void LoadPlugins(CKorvexModule& module, const Startup& run) {
  // With the layout flag the modules are themselves among the extracted files, so this must run
  // after ReadProjectData.
  const std::u16string folder =
      run.layout ? ExtractedDiskRoot(module) : GetFolderOfPath(module.GetExecutable());
  std::vector<std::u16string> modules;
  FindFilesByExtension(folder, u"*", u"plm", false, false, modules);
  // The plug-in interface takes 8-bit paths: UTF-8, so that every name survives.
  for (const std::u16string& path : modules) {
    module.GetManager().LoadPlugin(platform::Utf16ToUtf8(path));
  }
}

void SetProjectFolders(CKorvexModule& module, const Startup& run, CProject& project) {
  CProjectSettings& settings = project.GetSettings();
  std::u16string diskRoot = ExtractedDiskRoot(module);
  if (!run.layout) {
    // The executable's folder without its trailing "\" and then "/" characters.
    diskRoot = GetFolderOfPath(module.GetExecutable());
    TrimRightChars(diskRoot, u"\\");
    TrimRightChars(diskRoot, u"/");
  }
  settings.SetDiskRootFolder(diskRoot);
  settings.SetResourcesFolder(CombinePath(module.GetWorkFolder(), kResourcesFolder));
  project.InstallFonts();
  project.SetBaseName(GetFileBaseName(module.GetExecutable()));
}

void CloseSplash(CProjectSettings& settings, Startup& run) {
  if (!run.splash) return;
  if (settings.GetSplashStyle() != 0) {
    // With a minimum of 3000 and a splash shown 1200 ms ago, the sleep is 1800 ms; after 4000 ms
    // the rest is -1000 and nothing is waited for. The signed types matter, since an unsigned
    // difference would wrap to a huge wait.
    const std::int64_t rest = static_cast<std::int64_t>(settings.GetMinimumSplashTime()) -
                              static_cast<std::int64_t>(Now() - run.splashShownAt);
    if (rest > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rest));
  }
  run.splash->Hide();
  run.splash.reset();
}

void RunMessageLoop(CKorvexModule& module, CProject& project) {
  platform::MessageLoop loop;
  platform::AddMessageLoop(&loop);
  loop.AddIdleHandler(&module.GetStarter());
  // The request may have come during the last start-up steps. The project is then never started
  // and the loop never entered, but the lines below still undo the registrations.
  if (!module.IsQuitRequested()) {
    module.GetStarter().StartProject(3, &project, 0, GUID_START_TARGET);
    loop.Run();
  }
  // The loop is a local object whose address was registered, so both registrations must be undone
  // before it goes out of scope.
  loop.RemoveIdleHandler(&module.GetStarter());
  platform::RemoveMessageLoop(&loop);
}

} // namespace

int RunPlayer(CKorvexModule& module) {
  // Handed to the module at once, so that every return below leaves the folder to the module's
  // destructor.
  module.SetWorkFolder(CreateWorkFolder(module.GetExecutable()));
  Startup run;
  if (!ReadSettings(module, run)) return 0;
  CProject& project = *module.GetManager().GetProject();
  CProjectSettings& settings = project.GetSettings();
  // Quitting is checked on both sides of the dialog because the dialog blocks, and a signal can
  // arrive while it is open.
  if (module.IsQuitRequested() || !AskPassword(settings) || module.IsQuitRequested()) return 0;

  run.layout = settings.GetLayout() == 1;
  // Taken before the splash is made, so the time needed to create it counts towards the minimum
  // time.
  run.splashShownAt = Now();
  run.splash = std::make_unique<CSplashScreen>(&settings);
  // The package borrows the splash for this step alone. The pointer is taken back before the early
  // return and before CloseSplash, either of which destroys the splash.
  run.package.sink = run.splash.get();
  const bool dataRead = ReadProjectData(module, run, settings);
  run.package.sink = nullptr;
  if (!dataRead || module.IsQuitRequested()) return 0;

  module.IsWin9x = !IsNtPlatform();
  LoadPlugins(module, run);
  // The record was read together with the package, but the project takes it in only now; a result
  // of 0 or less counts as missing data and ends the run with the same message.
  if (project.Serialize(kLoadAll, run.dataRecord, 0) <= 0) {
    ShowStartupError(module, kMessageNoData);
    return 0;
  }
  SetProjectFolders(module, run, project);
  CloseSplash(settings, run);

  RunMessageLoop(module, project);
  // The starter lets go of the project before the manager closes it, and the private fonts are
  // removed only when both are done with it.
  module.GetStarter().CloseProject();
  module.GetManager().CloseProject();
  module.GetFontsInstaller().RemovePrivateFonts();
  return 0;
}
