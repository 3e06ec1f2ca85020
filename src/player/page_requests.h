#pragma once
// How the player's own objects ask the manager that runs their project for a page or a window
// change, as an action without a player window does: through the project's owner.

#include "model/menu_link.h"
#include "platform/base/types.h"

// Opens the page (or the page holding the object) with that id; false when the project has no
// owner or the owner runs nothing.
bool RequestPageById(CMenuLink& origin, const GUID& pageId);
// Carries out a window-manager request of that kind.
bool RequestWindowManager(CMenuLink& origin, int kind);
