// The object tests start the object services as the program does.
#include "objects/object_services.h"

void InstallTestServices() {
  InstallObjectServices();
}
