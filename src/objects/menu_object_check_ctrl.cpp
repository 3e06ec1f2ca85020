/*
 * Turns the radio box into a check box by supplying its own mark record and by sending a checked
 * or unchecked event ahead of each click. FireEvent only reads the state variable to pick that
 * event and does not write it.
 */
#include "objects/menu_object_check_ctrl.h"

#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/inner_variable_id.h"
#include "objects/menu_variable.h"
#include "objects/object_event_type.h"

CMenuObjectCheckCtrl::CMenuObjectCheckCtrl() : CMenuObjectRadioCtrl(1) {
  SetTypeId(ObjectTypeCheckCtrl);
  BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  Bind();
}

std::unique_ptr<CMenuObject> CMenuObjectCheckCtrl::Clone() {
  auto copy = std::make_unique<CMenuObjectCheckCtrl>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

void CMenuObjectCheckCtrl::FireEvent(int type, void* parameter) {
  if (type == ObjectEventClick) {
    CMenuVariable* checkState = GetInnerVariable(InnerVariableCheckState);
    // Without the variable there is nothing to toggle, and the click does nothing.
    if (!checkState) return;
    // Handling the first event may destroy this object. The weak pointer is a local, so it can be
    // tested afterwards without touching a member, and the click is dropped once it has expired.
    const std::weak_ptr<const void> alive = WatchLifetime();
    CMenuObjectVisual::FireEvent(
        IsCheckStateSet(*checkState) ? ObjectEventUnchecked : ObjectEventChecked, nullptr);
    if (alive.expired()) return;
  }
  CMenuObjectVisual::FireEvent(type, parameter);
}

CPrtRadioCtrl* CMenuObjectCheckCtrl::GetMarkRecord() {
  return dynamic_cast<CPrtRadioCtrl*>(GetLiveSet().GetProperty(PropertyTypeCheckCtrl));
}
