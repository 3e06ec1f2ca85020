/*
 * Both functions clear the caller's list, refill it in a fixed order and return its count; one
 * filters event types by what the object allows, the other copies one of two given lists.
 */
#include "player/shown_hidden_events.h"

#include "objects/object_event_type.h"

int ListShownHiddenEvents(CMenuObject& object, CVectorEx<int>& out, int actionType, int shown,
                          int hidden) {
  out.Clear();
  for (int type : {shown, hidden, static_cast<int>(ObjectEventTimer)}) {
    if (object.IsActionAllowed(type, actionType)) out.Add(type);
  }
  return out.GetCount();
}

int ListShownHiddenActions(CVectorEx<int>& out, bool shownOrHidden,
                           std::initializer_list<int> onShownHidden,
                           std::initializer_list<int> other) {
  out.Clear();
  for (int type : shownOrHidden ? onShownHidden : other) out.Add(type);
  return out.GetCount();
}
