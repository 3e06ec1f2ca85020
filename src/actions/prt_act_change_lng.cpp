/*
 * Sets the project's language before the player's root mode is reapplied, so that the second step
 * meets the new language.
 */
#include "actions/prt_act_change_lng.h"

#include "objects/menu_object.h"
#include "objects/menu_player_base.h"
#include "objects/project.h"

int CPrtActChangeLng::Execute() {
  if (CProject* project = GetProject()) project->SetLanguage(languageId);
  if (CMenuObject* object = GetParentObject(false, true)) {
    if (CMenuPlayerBase* player = object->GetHost()) player->ReapplyRootMode();
  }
  return 1;
}
