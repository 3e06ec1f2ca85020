#pragma once
// The timer object: fires the timer event (13) on its owner at a fixed interval, a given number
// of times or without end, with its own id as the event's parameter, so that the owner's timer
// event records that name it run. It can start by itself when its owner becomes active and
// stops when the owner goes; the timer commands start and stop it. Its ticks come from the
// program's timer host (timer_host.h), which offers each one to the project's timers.

#include "controls/menu_object_windowless.h"
#include "model/prt_media.h"

#include <cstdint>

class CMenuObjectTimer : public CMenuObjectWindowless {
public:
  enum Command : int {
    CommandStart = 1,
    CommandStop = 2,
  };

  CMenuObjectTimer();

  std::unique_ptr<CMenuObject> Clone() override { return CloneAs<CMenuObjectTimer>(); }
  int IsTimer() const override { return 1; }
  // 0 for another timer's id. Counts the tick (the last counted one stops the timer), fires
  // event 13 on the owner and answers 1.
  int OnTimer(std::uintptr_t timerId) override;
  // A timer command, only while running; else 0.
  int RunAction(CPropertyBase* action) override;
  int RunCommand(int code);

  // (Re)starts with a fresh count; a negative interval or a refused timer leaves it stopped.
  void Start();
  void Stop();

  CPrtTimerGeneral& GetSettings() { return settings_; }
  std::uintptr_t GetTimerId() const { return timerId_; }
  int GetRemaining() const { return remaining_; }

private:
  void OnOwnerActive() override;
  void OnOwnerInactive() override;

  CPrtTimerGeneral settings_;
  std::uintptr_t timerId_ = 0;
  int remaining_ = 0;
};
