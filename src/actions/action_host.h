#pragma once
// Where an action finds the player that shows its object and the manager that runs its project.

#include "model/menu_link.h"
#include "objects/menu_player_base.h"
#include "objects/project.h"

// The host player of the nearest owner object above the action (the object whose event holds
// it), or null.
CMenuPlayerBase* GetActionPlayer(CMenuLink& action);
// The owner of the project that holds the action, or null.
IProjectOwner* GetActionProjectOwner(CMenuLink& action);
