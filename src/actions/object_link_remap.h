#pragma once
// Records that link to objects by id take the new ids of copied objects through this interface
// (the timer trigger, the change-variable, show-hide and object-command actions).

#include "model/expression_storage.h"
#include "model/property_base.h"

class IRemapsObjectLinks {
public:
  virtual ~IRemapsObjectLinks() = default;
  // Every link takes the new id of the first entry whose old id is its id; a link that no entry
  // names is resolved again.
  virtual void RemapObjectLinks(const ObjectIdTable& table) = 0;
};

// RemapObjectLinks of a record that has links; nothing for any other record.
inline void RemapRecordObjectLinks(CPropertyBase* record, const ObjectIdTable& table) {
  if (auto* links = dynamic_cast<IRemapsObjectLinks*>(record)) links->RemapObjectLinks(table);
}
