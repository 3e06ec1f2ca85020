/*
 * Each mouse handler first runs the rectangular object's handling, which fires the group's own
 * events, and then the container's, which passes the point to the members.
 */
#include "objects/menu_object_group.h"

#include "model/object_type_id.h"
#include "objects/object_event_type.h"

CMenuObjectGroup::CMenuObjectGroup() {
  SetTypeId(ObjectTypeGroup);
  BuildStates({});
  Bind();
  SetAttached(1);
}

int ListContainerEventTypes(CMenuObjectRect& container, CVectorEx<int>& out, int actionType) {
  // The qualified call bypasses virtual dispatch; a plain call would land in the group's override
  // and come back here without end.
  container.CMenuObjectRect::ListEventTypes(out, actionType);
  if (container.IsActionAllowed(ObjectEventTimer, actionType)) out.Add(ObjectEventTimer);
  return out.GetCount();
}

int CMenuObjectGroup::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListContainerEventTypes(*this, out, actionType);
}

std::unique_ptr<CMenuObject> CMenuObjectGroup::Clone() {
  auto copy = std::make_unique<CMenuObjectGroup>();
  copy->CopyFrom(*this);
  copy->Bind();
  return copy;
}

int CMenuObjectGroup::OnLButtonDown(POINT* point) {
  // Taken before the first step because an event handler may destroy the group; once the token has
  // expired, no member of this object may be touched.
  const std::weak_ptr<const void> alive = WatchLifetime();
  CMenuObjectRect::OnLButtonDown(point);
  if (!alive.expired()) CMenuObjectContainer::OnLButtonDown(point);
  return 0;
}

int CMenuObjectGroup::OnLButtonUp(POINT* point) {
  const std::weak_ptr<const void> alive = WatchLifetime();
  CMenuObjectRect::OnLButtonUp(point);
  if (!alive.expired()) CMenuObjectContainer::OnLButtonUp(point);
  return 0;
}

int CMenuObjectGroup::OnMouseMove(POINT* point) {
  const std::weak_ptr<const void> alive = WatchLifetime();
  CMenuObjectRect::OnMouseMove(point);
  if (!alive.expired()) CMenuObjectContainer::OnMouseMove(point);
  return 0;
}
