#pragma once
// The record of the objects that are stored as their id under key 1 and their object record,
// nested, under key 1000 (variables, sounds, timers).

#include "objects/menu_object.h"
#include "storage/settings.h"

// serializeObject(nested record, save) writes or reads the object record; a record without key
// 1000 loads only the id and answers 1.
template <class SerializeObject>
int SerializeIdRecord(CMenuObject& object, unfs::Settings& record, int save,
                      SerializeObject serializeObject) {
  if (save) {
    record.SelectKey(1).WriteGuid(object.GetGuid());
    unfs::Settings nested;
    const int result = serializeObject(nested, 1);
    record.SelectKey(1000).WriteNested(nested);
    return result;
  }
  GUID id = object.GetGuid();
  record.SelectKey(1).ReadGuid(id);
  object.SetGuid(id);
  if (!record.SelectKey(1000).HasKey()) return 1;
  unfs::Settings nested;
  record.ReadNested(nested);
  return serializeObject(nested, 0);
}
