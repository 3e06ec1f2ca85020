#pragma once
// The timer trigger: the event runs its action only for the ticks of the timer it links to.

#include "actions/listed_fields_record.h"
#include "actions/object_link_remap.h"
#include "actions/trigger_property_type.h"
#include "model/object_name_link.h"

class CEventPrtTimer : public CListedFieldsRecord<CEventPrtTimer>, public IRemapsObjectLinks {
public:
  CEventPrtTimer() : CListedFieldsRecord(TriggerPropertyTimer), timer_(LinkObjectTimer, this) {}
  CEventPrtTimer(const CEventPrtTimer&) = delete;
  CEventPrtTimer& operator=(const CEventPrtTimer&) = delete;

  // The parameter is the address of the ticking timer's 16-byte id: 1 when it is the linked
  // timer's id, else 0 (and 0 without a parameter).
  int Matches(const void* eventParameter) const override;
  void RemapObjectLinks(const ObjectIdTable& table) override { timer_.RemapObjectId(table); }

  template <class V> static void Fields(V& v) { v(1, &CEventPrtTimer::timer_, FieldLink{}); }

  CObjectNameLink& GetTimer() { return timer_; }

private:
  CObjectNameLink timer_;
};
