/*
 * Turns an owner's events into start and stop calls. Activate and Deactivate pass the owner to
 * FireEvent, which calls the matching hook before the object's own event records run.
 */
#include "controls/menu_object_windowless.h"

#include "objects/id_record.h"
#include "objects/object_event_type.h"

void CMenuObjectWindowless::Activate() {
  FireEvent(ObjectEventActivated, GetOwner());
}

void CMenuObjectWindowless::Deactivate() {
  FireEvent(ObjectEventDeactivated, GetOwner());
}

void CMenuObjectWindowless::FireEvent(int type, void* parameter) {
  // Taken before the hooks, since the code they set off may delete this object; the base call must
  // then be skipped.
  const std::weak_ptr<const void> self = WatchLifetime();
  // The null test matters for an object without an owner, where a null parameter would otherwise
  // match.
  if (parameter && parameter == GetOwner()) {
    switch (type) {
    case ObjectEventActivated:
    case ObjectEventWindowShown:
    case ObjectEventProjectStart:
      OnOwnerActive();
      break;
    case ObjectEventDeactivated:
    case ObjectEventWindowHidden:
    case ObjectEventProjectClose:
      OnOwnerInactive();
      break;
    default:
      break;
    }
    if (self.expired()) return;
  }
  CMenuObject::FireEvent(type, parameter);
}

int CMenuObjectWindowless::Serialize(int flags, unfs::Settings& record, int save) {
  return SerializeIdRecord(*this, record, save, [this, flags](unfs::Settings& object, int saving) {
    return CMenuObject::Serialize(flags, object, saving);
  });
}
