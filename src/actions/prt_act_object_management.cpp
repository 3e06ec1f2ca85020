/*
 * Carries out no command itself: once the linked object proves present and active, its RunAction
 * receives this action and decides the answer.
 */
#include "actions/prt_act_object_management.h"

#include "objects/menu_object.h"

CPrtActObjectManagement::CPrtActObjectManagement(int typeId, int linkKind)
    : CListedFieldsRecord(typeId), target_(linkKind, this), parameter_(this, TextCategoryPath, 1) {}

int CPrtActObjectManagement::Execute() {
  CMenuObject* target = target_.GetObject();
  if (!target || !target->IsActiveInProject()) return 0;
  return target->RunAction(this);
}
