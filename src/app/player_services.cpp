/*
 * Calls the registration functions of the libraries in turn and installs the platform's key-state
 * function as the reader; main runs this before it builds the module.
 */
#include "app/player_services.h"

#include "actions/action_factory.h"
#include "actions/event_prt_key_state.h"
#include "controls/control_object_kinds.h"
#include "objects/object_services.h"
#include "player/player_kinds.h"
#include "platform/ui/window.h"

void InstallPlayerServices() {
  InstallObjectServices();
  RegisterPlayerObjectKinds();
  RegisterControlObjectKinds();
  RegisterEventAndActionRecords();
  InstallKeyStateReader(&platform::GetKeyState);
}
