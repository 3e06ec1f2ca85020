#include "controls/menu_object_windowless.h"

#include "objects/object_event_type.h"

void CMenuObjectWindowless::Activate() {
  FireEvent(ObjectEventActivated, GetOwner());
}

void CMenuObjectWindowless::Deactivate() {
  FireEvent(ObjectEventDeactivated, GetOwner());
}

void CMenuObjectWindowless::FireEvent(int type, void* parameter) {
  const std::weak_ptr<const void> self = WatchLifetime();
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
  if (save) {
    record.SelectKey(1).WriteGuid(GetGuid());
    unfs::Settings object;
    const int result = CMenuObject::Serialize(flags, object, 1);
    record.SelectKey(1000).WriteNested(object);
    return result;
  }
  GUID id = GetGuid();
  record.SelectKey(1).ReadGuid(id);
  SetGuid(id);
  if (!record.SelectKey(1000).HasKey()) return 1;
  unfs::Settings object;
  record.ReadNested(object);
  return CMenuObject::Serialize(flags, object, 0);
}
