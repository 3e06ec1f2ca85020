#pragma once
// The timers of the project's timer objects. One timer procedure of the program serves them
// all: the host starts and kills timers by id, and on each tick the procedure offers the id to
// the project's timer objects (OfferTimerTick). The program installs its host when it starts
// the project and removes it when the project goes; without a host no timer starts.

#include "platform/base/types.h"

#include <cstdint>

class CMenuObject;

class ITimerHost {
public:
  virtual ~ITimerHost() = default;
  // Starts a repeating timer every elapse milliseconds (at least 1); answers its id, never 0
  // and never the id of another running timer, or 0 when the timer cannot start.
  virtual std::uintptr_t SetTimer(INT64 elapse) = 0;
  // Stops the timer of that id; nothing for an id that does not run.
  virtual void KillTimer(std::uintptr_t id) = 0;
};

// The host in use; null when there is none.
ITimerHost* GetTimerHost();
void SetTimerHost(ITimerHost* host);

// Offers a tick of the timer id to the timer objects below root (root included), in tree order,
// until one takes it (OnTimer answers non-zero); answers whether one did.
int OfferTimerTick(CMenuObject& root, std::uintptr_t id);
