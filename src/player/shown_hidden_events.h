#pragma once
// The events pages and windows list for actions: their shown and hidden events and the timer
// tick, and the action types each of them allows.

#include "objects/menu_object.h"

#include <initializer_list>

// The shown and hidden event types and the timer tick, each when the object allows the action
// type for it; the count.
int ListShownHiddenEvents(CMenuObject& object, CVectorEx<int>& out, int actionType, int shown,
                          int hidden);
// The action types for an event: onShownHidden for the shown and hidden events, else other;
// the count.
int ListShownHiddenActions(CVectorEx<int>& out, bool shownOrHidden,
                           std::initializer_list<int> onShownHidden,
                           std::initializer_list<int> other);
