/*
 * Enters a creator function for each object kind built here into the kind table, keyed by type id.
 * A creator makes a default-constructed object and hands its ownership to the caller as a
 * CMenuObject pointer; the object's stored state is not its concern. The registration has to run
 * before stored records of these kinds are loaded, because the table is what leads from a type id
 * to a class.
 */
#include "objects/object_factory.h"

#include "model/object_type_id.h"
#include "objects/cool_button_object.h"
#include "objects/curve_object.h"
#include "objects/ellipse_object.h"
#include "objects/hot_area_object.h"
#include "objects/image_object.h"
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
#include "objects/polyline_object.h"
#include "objects/rect_object.h"
#include "objects/variable_namespace.h"

#include <memory>

namespace {

// The int argument is ignored, so the class must be constructible without arguments and derive
// from CMenuObject; otherwise the instantiation does not compile.
template <class Kind> std::unique_ptr<CMenuObject> Make(int) {
  return std::make_unique<Kind>();
}

} // namespace

void RegisterBuiltMenuObjectKinds() {
  RegisterMenuObjectKind(ObjectTypePolyline, Make<CMenuObjectPolyline>);
  RegisterMenuObjectKind(ObjectTypeRectangle, Make<CMenuObjectRectangle>);
  RegisterMenuObjectKind(ObjectTypeEllipse, Make<CMenuObjectElipse>);
  RegisterMenuObjectKind(ObjectTypeHotArea, Make<CMenuObjectHotArea>);
  RegisterMenuObjectKind(ObjectTypeImage, Make<CMenuObjectImage>);
  RegisterMenuObjectKind(ObjectTypeCoolButton, Make<CMenuObjectCoolButton>);
  RegisterMenuObjectKind(ObjectTypeCurve, Make<CMenuObjectCurve>);
  // The return type is spelled out because the lambda would otherwise return a unique_ptr to the
  // derived class, a different type from the one Make returns.
  RegisterMenuObjectKind(ObjectTypeNamespace, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CVariableNamespace>();
  });
  // The id must agree with the one the class gives itself: this constructor sets
  // ObjectTypeRegistryVariable too. The ignored int does not reach it, so buildObjectPart keeps
  // its default of 1.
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
  // Each call names a different id, so the order of the entries does not matter; a new kind needs
  // an id that none of them uses.
  RegisterMenuObjectKind(ObjectTypeCoolText, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<CMenuObjectCoolText>();
  });
}
