/*
 * Calls the registered listeners in turn, unless a flag shared by Notify and NotifyIdle holds the
 * calls back. Both look each listener up again just before calling it. The flag does not count:
 * one resume ends any number of suspends.
 */
#include "model/update_ui_events.h"

void CUpdateUIEventsList::Init() {
  suspended_ = 0;
  listeners_.Clear(false);
}

void CUpdateUIEventsList::Register(IUpdateUIEvents* listener) {
  if (!listener) return;
  listeners_.PushBack(listener);
  listener->OnUpdateUI(UpdateUIWelcome, nullptr, 0);
}

void CUpdateUIEventsList::Unregister(IUpdateUIEvents* listener) {
  // Repeated until Find fails, since Register accepts a listener that is already listed.
  for (int index = listeners_.Find(listener); index >= 0; index = listeners_.Find(listener)) {
    listeners_.Release(index);
  }
}

void CUpdateUIEventsList::Notify(int type, CMenuObject* object, int argument) {
  if (type == UpdateUIResume) {
    suspended_ = 0;
  } else if (suspended_ && type != UpdateUILoadProgress && type != UpdateUISerialized &&
             type != UpdateUILoadFinished) {
    return;
  }
  // Listeners may register or unregister while they are called: the round goes over the
  // listeners of its start that are still registered.
  const CVectorPtr<IUpdateUIEvents> round = listeners_.View();
  for (IUpdateUIEvents* listener : round) {
    if (listeners_.Find(listener) >= 0) listener->OnUpdateUI(type, object, argument);
  }
  // Set after the round, so the suspend itself is delivered; while already suspended, another one
  // returns above.
  if (type == UpdateUISuspend) suspended_ = 1;
}

void CUpdateUIEventsList::NotifyIdle() {
  if (suspended_) return;
  const CVectorPtr<IUpdateUIEvents> round = listeners_.View();
  for (IUpdateUIEvents* listener : round) {
    if (listeners_.Find(listener) >= 0) listener->OnIdle();
  }
}
