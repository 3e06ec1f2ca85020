/*
 * Matches ticks by id, so the parameter must address a GUID.
 */
#include "actions/event_prt_timer.h"

int CEventPrtTimer::Matches(const void* eventParameter) const {
  if (!eventParameter) return 0;
  return IsEqualGuid(*static_cast<const GUID*>(eventParameter), timer_.GetId()) ? 1 : 0;
}
