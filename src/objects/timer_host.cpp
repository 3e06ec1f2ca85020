/*
 * Holds one program-wide pointer to the timer host, without owning it, and passes a tick to the
 * timer objects under a root until one accepts.
 */
#include "objects/timer_host.h"

#include "model/object_type_id.h"
#include "objects/menu_object.h"

namespace {

ITimerHost*& CurrentHost() {
  static ITimerHost* host = nullptr;
  return host;
}

} // namespace

ITimerHost* GetTimerHost() {
  return CurrentHost();
}

void SetTimerHost(ITimerHost* host) {
  CurrentHost() = host;
}

int OfferTimerTick(CMenuObject& root, std::uintptr_t id) {
  CMenuObjectList timers;
  root.CollectByType(timers, ObjectTypeTimer);
  for (int i = 0; i < timers.GetCount(); ++i) {
    if (timers.GetAt(i)->OnTimer(id) != 0) return 1;
  }
  return 0;
}
