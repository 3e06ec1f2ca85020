// The event tests start the object services and the event layer's records as the program does.
#include "actions/action_factory.h"
#include "objects/object_services.h"

void InstallTestServices() {
  InstallObjectServices();
  RegisterEventAndActionRecords();
}
