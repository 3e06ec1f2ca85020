/*
 * Makes a container answer the mouse as a single object and repeats the events it fires on its
 * children. FireEvent handles the union's own event first and then passes it down; forwarding_ is
 * set meanwhile, so an event that comes back to the union is not passed on again.
 */
#include "objects/menu_object_union.h"

#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/state_ids.h"
#include "objects/menu_object_group.h"
#include "objects/menu_player_base.h"
#include "objects/object_event_type.h"

CMenuObjectUnion::CMenuObjectUnion() {
  // Set before BuildStates, which hands the type id to the records when they register their
  // variables.
  SetTypeId(ObjectTypeUnion);
  BuildStates({StateKindNormal, StateKindMouseOverPlain, StateKindPressedPlain});
  Bind();
  SetAttached(1);
}

void CMenuObjectUnion::DeclareStateProperties(CObjectStateBase& state) {
  if (IsEqualGuid(state.GetStateId(), StateIdMouseOver)) {
    for (int typeId : {PropertyTypeOverMouse, PropertyTypeOverSound, PropertyTypeTooltip}) {
      state.AddProperty(typeId, ObjectTypeUnion);
    }
  } else if (IsEqualGuid(state.GetStateId(), StateIdPressed)) {
    state.AddProperty(PropertyTypeOverSound, -1);
  }
  state.Attach(this);
}

int CMenuObjectUnion::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListContainerEventTypes(*this, out, actionType);
}

std::unique_ptr<CMenuObject> CMenuObjectUnion::Clone() {
  auto copy = std::make_unique<CMenuObjectUnion>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

// The call names CMenuObjectRect, so the container level is bypassed, and its result is dropped in
// favour of 1.
int CMenuObjectUnion::OnLButtonDown(POINT* point) {
  CMenuObjectRect::OnLButtonDown(point);
  return 1;
}

int CMenuObjectUnion::OnLButtonUp(POINT* point) {
  CMenuObjectRect::OnLButtonUp(point);
  return 1;
}

int CMenuObjectUnion::OnMouseMove(POINT* point) {
  CMenuObjectRect::OnMouseMove(point);
  return 1;
}

void CMenuObjectUnion::FireEvent(int type, void* parameter) {
  // An action run by the event may delete this object, so the weak pointer is checked before
  // members are touched again.
  const std::weak_ptr<const void> alive = WatchLifetime();
  CMenuObjectVisual::FireEvent(type, parameter);
  if (alive.expired() || forwarding_ || type == ObjectEventTimer) return;
  // A counted suspension: a member's action that switches pages or fires another union does
  // not end it before this forwarding does.
  PaintingSuspension suspended(GetHost());
  forwarding_ = 1;
  ForAllChildren([type, parameter](CMenuObject& child) { child.FireEvent(type, parameter); },
                 false);
  if (!alive.expired()) forwarding_ = 0;
}
