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
  // A listener may unregister itself or another one while it is called: the count is read
  // again before each step.
  for (int i = 0; i < listeners_.GetCount(); ++i) {
    if (IUpdateUIEvents* listener = listeners_.GetAt(i))
      listener->OnUpdateUI(type, object, argument);
  }
  if (type == UpdateUISuspend) suspended_ = 1;
}

void CUpdateUIEventsList::NotifyIdle() {
  if (suspended_) return;
  for (int i = 0; i < listeners_.GetCount(); ++i) {
    if (IUpdateUIEvents* listener = listeners_.GetAt(i)) listener->OnIdle();
  }
}
