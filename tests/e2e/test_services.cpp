// The end-to-end tests build their menus with what the program registers.
#include "app/player_services.h"

void InstallTestServices() {
  InstallPlayerServices();
}
