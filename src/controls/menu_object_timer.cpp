/*
 * Keeps at most one host timer, with timerId_ 0 meaning stopped. Start ends the earlier timer and
 * stores the id the host returns; OnTimer takes only ticks with that id and passes them to the
 * owner as events. Owner events and commands both end in Start or Stop.
 */
#include "controls/menu_object_timer.h"

#include "model/object_type_id.h"
#include "objects/object_command.h"
#include "objects/object_event_type.h"
#include "objects/timer_host.h"

CMenuObjectTimer::CMenuObjectTimer() {
  SetTypeId(ObjectTypeTimer);
  NewGuid();
  AddPropertyToList(&GetHead());
  AddPropertyToList(&settings_);
  Bind();
}

void CMenuObjectTimer::Start() {
  Stop();
  remaining_ = settings_.repeatCount;
  const INT64 elapse = settings_.GetIntervalMilliseconds();
  ITimerHost* host = GetTimerHost();
  if (elapse <= 0 || !host) return;
  timerId_ = host->SetTimer(elapse);
}

void CMenuObjectTimer::Stop() {
  if (timerId_ == 0) return;
  if (ITimerHost* host = GetTimerHost()) host->KillTimer(timerId_);
  timerId_ = 0;
}

int CMenuObjectTimer::OnTimer(std::uintptr_t timerId) {
  if (timerId == 0 || timerId != timerId_) return 0;
  // A repeat count of 0 ticks until stopped. With 3, remaining_ goes 2, 1, 0 and the third tick
  // stops the timer before its event fires, so a handler that starts it again is not undone.
  if (settings_.repeatCount != 0) {
    --remaining_;
    if (remaining_ < 1) Stop();
  }
  if (CMenuObject* owner = GetOwner()) {
    GUID id = GetGuid();
    owner->FireEvent(ObjectEventTimer, &id);
  }
  return 1;
}

void CMenuObjectTimer::OnOwnerActive() {
  if (settings_.autoStart) Start();
}

void CMenuObjectTimer::OnOwnerInactive() {
  Stop();
}

int CMenuObjectTimer::RunAction(CPropertyBase* action) {
  IObjectCommand* command = AsObjectCommand(action);
  return command ? RunCommand(command->GetCommandCode()) : 0;
}

int CMenuObjectTimer::RunCommand(int code) {
  if (GetRunMode() != RunModeRunning) return 0;
  switch (code) {
  case CommandStart:
    Start();
    return 1;
  case CommandStop:
    Stop();
    return 1;
  default:
    return 0;
  }
}
