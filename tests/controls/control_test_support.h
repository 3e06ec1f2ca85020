#pragma once
// What the sound and timer tests share: an owner object that records the events fired on it,
// and running the event loop until a condition holds.

#include "objects/menu_object.h"

#include "common/event_loop.h"

#include <functional>
#include <vector>

namespace controls_test {

// Runs the event loop until done() holds or a generous bound has passed (real sound files play
// in these tests); answers done().
inline bool RunEventLoopUntil(const std::function<bool()>& done, int boundMs = 20000) {
  return test_common::RunEventLoopUntil(done, boundMs);
}

// An owner that keeps the events fired on it (type and, for timer events, the timer's id) and
// hands every collected timer of its children to OfferTimerTick.
class RecordingOwner : public CMenuObject {
public:
  struct Fired {
    int type;
    GUID timer;
  };
  void FireEvent(int type, void* parameter) override {
    Fired fired{type, {}};
    if (type == 13 && parameter) fired.timer = *static_cast<GUID*>(parameter);
    events.push_back(fired);
    if (onEvent) onEvent(fired);
  }
  void CollectByType(CMenuObjectList& list, int type) override {
    CMenuObject::CollectByType(list, type);
    for (CMenuObject* child : children) child->CollectByType(list, type);
  }
  int CountOf(int type) const {
    int n = 0;
    for (const Fired& fired : events) n += fired.type == type ? 1 : 0;
    return n;
  }

  std::vector<Fired> events;
  std::vector<CMenuObject*> children; // not owned
  std::function<void(const Fired&)> onEvent;
};

} // namespace controls_test
