#include "objects/object_factory.h"

#include "model/object_type_id.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_object_button_ctrl.h"
#include "objects/menu_object_check_ctrl.h"
#include "objects/menu_object_cool_text.h"
#include "objects/menu_object_group.h"
#include "objects/menu_object_radio_ctrl.h"
#include "objects/menu_object_simple_text.h"
#include "objects/menu_object_text.h"
#include "objects/menu_object_union.h"
#include "objects/menu_registry_variable.h"
#include "objects/object_kind_registry.h"
#include "objects/variable_namespace.h"

#include <memory>

void RegisterBuiltMenuObjectKinds() {
  RegisterMenuObjectKind(ObjectTypeNamespace, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CVariableNamespace>();
  });
  RegisterMenuObjectKind(ObjectTypeRegistryVariable, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuRegistrylVariable>();
  });
  RegisterMenuObjectKind(ObjectTypeExternalVariable, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuExternalVariable>();
  });
  RegisterMenuObjectKind(ObjectTypeGroup, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectGroup>();
  });
  RegisterMenuObjectKind(ObjectTypeUnion, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectUnion>();
  });
  RegisterMenuObjectKind(ObjectTypeButtonCtrl, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectButtonCtrl>();
  });
  RegisterMenuObjectKind(ObjectTypeCheckCtrl, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectCheckCtrl>();
  });
  RegisterMenuObjectKind(ObjectTypeRadioCtrl, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectRadioCtrl>();
  });
  RegisterMenuObjectKind(ObjectTypeSimpleText, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectSimpleText>();
  });
  RegisterMenuObjectKind(ObjectTypeText, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectText>();
  });
  RegisterMenuObjectKind(ObjectTypeCoolText, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectCoolText>();
  });
}
