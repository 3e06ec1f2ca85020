/*
 * Asks the module at every call, so a change of player is picked up.
 */
#include "app/player_integration.h"

#include "app/korvex_module.h"

HWND CPlayerIntegration::GetMainWindow() {
  return module_.GetMainWindow();
}
