/*
 * Produces the demo in stages: media files on disk, project settings, the tree of variables,
 * timer, window and pages, and last the language files. A stage runs only when the one before it
 * succeeded, and a failure leaves what was already written or added in place. InstallDemoServices
 * has to run before any of this, since it registers the kinds and records the tree is made of.
 */
#include "demo/demo_project.h"

#include "actions/action_factory.h"
#include "controls/control_object_kinds.h"
#include "demo/demo_languages.h"
#include "demo/demo_media.h"
#include "demo/demo_objects.h"
#include "demo/demo_pages.h"
#include "model/localize_helper.h"
#include "model/variable_value_type.h"
#include "objects/menu_external_variable.h"
#include "objects/object_services.h"
#include "objects/project.h"
#include "platform/base/fs_path.h"
#include "player/menu_window.h"
#include "player/player_kinds.h"

#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

// Success is judged by the error code, because create_directories also returns false when the
// folder already exists. Empty bytes count as a failure, so no empty file is written.
bool WriteResource(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  return !error && !bytes.empty() && WriteBytesToFile(bytes, platform::FromFsPath(path));
}

// Stops at the first file that fails. The picture sizes equal the rectangles the pages give them.
bool WriteMedia(const std::filesystem::path& resources) {
  return WriteResource(resources / "Pictures" / "emblem.png", MakeEmblemPicture(160, 160)) &&
         WriteResource(resources / "Pictures" / "stripes.png", MakeStripesPicture(340, 160)) &&
         WriteResource(resources / "Sounds" / "chime.wav", MakeChimeSound());
}

void SetUpSettings(CProjectSettings& settings, const std::filesystem::path& resources) {
  settings.SetResourcesFolder(platform::FromFsPath(resources));
  // A progress window only when unpacking takes long, and no wait for it.
  settings.SetSplashStyle(SplashStyleProgressWindow);
  settings.SetMinimumSplashTime(0);
  settings.SetProgressCaption(u"Vantorel demo");
}

} // namespace

void InstallDemoServices() {
  InstallObjectServices();
  RegisterPlayerObjectKinds();
  RegisterControlObjectKinds();
  RegisterEventAndActionRecords();
}

bool BuildDemoProject(CProject& project, const std::filesystem::path& resourcesFolder,
                      std::string& problem) {
  if (!WriteMedia(resourcesFolder)) {
    problem = "the pictures and the sound could not be written";
    return false;
  }
  SetUpSettings(project.GetSettings(), resourcesFolder);
  try {
    DemoBuilder builder(project);
    DemoShared shared;
    // Languages and variables come before the pages, whose buttons and events use them through
    // shared.
    shared.languages = AddDemoLanguages(project, builder.Ids());
    shared.clicks = builder.AddVariable(u"Clicks", VariableInteger, u"0");
    shared.seconds = builder.AddVariable(u"Seconds", VariableInteger, u"0");
    CMenuObjectTimer* clock = builder.AddTimer(u"Clock", 1000);
    // One tick per 1000 ms adds 1, so the variable counts seconds: 60 ticks give 60.
    builder.OnTimerTick(*clock, *shared.seconds, u"Seconds + 1");
    CMenuWindow* window = builder.AddWindow(u"Main", u"Vantorel demo menu");
    AddDemoPages(builder, *window, shared);
  } catch (const std::exception& failure) {
    problem = failure.what();
    return false;
  }
  return WriteDemoLanguageFiles(project, problem);
}
