// The packaging tests start the object services and the player's kinds as the program does.
#include "objects/object_services.h"
#include "player/player_kinds.h"

void InstallTestServices() {
  InstallObjectServices();
  RegisterPlayerObjectKinds();
}
