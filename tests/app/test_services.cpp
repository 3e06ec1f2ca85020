// The program's tests start what the program starts.
#include "app/player_services.h"

void InstallTestServices() {
  InstallPlayerServices();
}
