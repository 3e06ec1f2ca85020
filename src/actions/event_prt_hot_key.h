#pragma once
// The hot-key trigger: stored, but nothing fires hot keys, and it accepts every event.

#include "actions/listed_fields_record.h"
#include "actions/trigger_property_type.h"

#include <cstdint>

// The key code and modifiers are kept as they are stored; nothing fires hot keys.
class CEventPrtHotKey : public CListedFieldsRecord<CEventPrtHotKey> {
public:
  CEventPrtHotKey() : CListedFieldsRecord(TriggerPropertyHotKey) {}

  template <class V> static void Fields(V& v) {
    v(1, &CEventPrtHotKey::keyCode, FieldWord{});
    v(2, &CEventPrtHotKey::modifiers, FieldWord{});
  }

  std::uint16_t keyCode = 0;
  std::uint16_t modifiers = 0;
};
