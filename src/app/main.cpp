// The player program. It takes no command line: everything it plays is appended to its own file.

#include "app/korvex_module.h"
#include "app/player_integration.h"
#include "app/player_services.h"
#include "app/run_player.h"
#include "platform/base/quit_signals.h"
#include "platform/base/system_info.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  // The signals stay caught until the module has gone, so an interrupt never skips the deletion
  // of the work folder: one that comes during the teardown is only noted.
  CKorvexModule* running = nullptr;
  platform::QuitSignals signals([&running](int) {
    if (running) running->RequestQuit();
  });
  InstallPlayerServices();
  int result = 0;
  {
    CKorvexModule module(platform::GetModuleFileName());
    CPlayerIntegration integration(module);
    platform::InstallIntegration(&integration);
    running = &module;
    if (!platform::QuitSignals::Received()) result = RunPlayer(module);
    running = nullptr;
    platform::InstallIntegration(nullptr);
  }
  return result;
}
