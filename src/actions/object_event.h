#pragma once
// The event record classes: an event record with its trigger record as a member. The record a
// stored event type gets comes from CreateObjectEventRecord; copies go through the stored form,
// so that a copy's action is a record of its own.

#include "actions/event_prt_hot_key.h"
#include "actions/event_prt_key_state.h"
#include "actions/event_prt_timer.h"
#include "objects/object_event_base.h"

#include <memory>

template <class Trigger> class CObjectEventT : public CObjectEventBase {
public:
  explicit CObjectEventT(int eventType) : CObjectEventBase(eventType) { trigger_.SetParent(this); }

  // The other record saved with everything and this one loaded from it: type, condition,
  // trigger and a new action.
  void CopyFrom(CObjectEventBase& other) override {
    unfs::Settings record;
    other.Serialize(kSerializeAll, record, 1);
    record.SetMode(0);
    Serialize(kSerializeAll, record, 0);
  }
  std::unique_ptr<CObjectEventBase> Clone() override {
    auto copy = std::make_unique<CObjectEventT>(GetEventType());
    copy->CopyFrom(*this);
    return copy;
  }
  CPropertyBase* GetTriggerProperty() override { return &trigger_; }
  int Matches(const void* parameter) const override { return trigger_.Matches(parameter); }

  Trigger& GetTrigger() { return trigger_; }

private:
  Trigger trigger_;
};

using CKeyStateEvent = CObjectEventT<CEventPrtKeyState>;
using CHotKeyEvent = CObjectEventT<CEventPrtHotKey>;
using CPlainEvent = CObjectEventT<CPropertyBase>;
using CTimerEvent = CObjectEventT<CEventPrtTimer>;

// The record of an event type: key state for 1, 3 to 7 and 25; hot key for 10; plain for 11,
// 12, 15 to 18, 20 to 22 and 24; timer for 13; null for every other type.
std::unique_ptr<CObjectEventBase> CreateObjectEventRecord(int eventType);
