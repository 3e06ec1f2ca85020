/*
 * Enters one factory each for the timer and sound types; each lambda ignores its int argument and
 * returns a new object with default settings.
 */
#include "controls/control_object_kinds.h"

#include "controls/menu_object_sound.h"
#include "controls/menu_object_timer.h"
#include "model/object_type_id.h"
#include "objects/object_kind_registry.h"

void RegisterControlObjectKinds() {
  RegisterMenuObjectKind(ObjectTypeTimer, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectTimer>();
  });
  RegisterMenuObjectKind(ObjectTypeSound, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectSound>();
  });
}
