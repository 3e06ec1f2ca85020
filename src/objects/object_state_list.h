#pragma once
// The visual states of several objects described in one list, each state once (groups collect
// the states of their members this way).

#include "platform/base/types.h"

#include <string>
#include <vector>

struct ObjectStateDescription {
  GUID id{};
  std::string name;
  int index = -1;
};

class CObjectStateList : public std::vector<ObjectStateDescription> {
public:
  bool Contains(const GUID& id) const {
    for (const ObjectStateDescription& state : *this) {
      if (IsEqualGuid(state.id, id)) return true;
    }
    return false;
  }
};
