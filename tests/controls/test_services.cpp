// The control tests start the object services and this library's kinds as the program does.
#include "controls/control_object_kinds.h"
#include "objects/object_services.h"

void InstallTestServices() {
  InstallObjectServices();
  RegisterControlObjectKinds();
}
