/*
 * Climbs from an action to its object or project, answering null when that step finds nothing.
 */
#include "actions/action_host.h"

#include "objects/menu_object.h"

CMenuPlayerBase* GetActionPlayer(CMenuLink& action) {
  CMenuObject* object = action.GetParentObject(true, true);
  return object ? object->GetHost() : nullptr;
}

IProjectOwner* GetActionProjectOwner(CMenuLink& action) {
  CProject* project = action.GetProject();
  return project ? project->GetOwner() : nullptr;
}
