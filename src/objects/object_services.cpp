/*
 * Hands the model layer its lookup and condition maker from the object layer, then fills the
 * object kind and property record tables.
 */
#include "objects/object_services.h"

#include "model/object_lookup.h"
#include "model/object_state.h"
#include "model/property_factory.h"
#include "objects/object_factory.h"
#include "objects/object_lookup_service.h"
#include "objects/menu_external_variable.h"

void InstallObjectServices() {
  SetObjectLookup(&GetObjectTreeLookup());
  SetStateConditionMaker(&MakeStateCondition);
  RegisterBuiltMenuObjectKinds();
  RegisterDrawingPropertyRecords();
}
