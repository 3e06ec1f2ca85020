/*
 * Enters builders for two object types in the kind registry, so that pages and menu windows can be
 * made from a type id alone.
 */
#include "player/player_kinds.h"

#include "model/object_type_id.h"
#include "objects/object_kind_registry.h"
#include "player/menu_page.h"
#include "player/menu_window.h"

#include <memory>

void RegisterPlayerObjectKinds() {
  RegisterMenuObjectKind(ObjectTypePage, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuPage>();
  });
  RegisterMenuObjectKind(ObjectTypeWindow, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuWindow>();
  });
}
