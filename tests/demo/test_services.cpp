// The demo tests register what the demo builder registers, as the program does.
#include "demo/demo_project.h"

void InstallTestServices() {
  InstallDemoServices();
}
