#pragma once
// The broadcast list through which objects, storages, pages, windows and the project announce
// changes, and which carries the idle call that drives the player's redraw. One list belongs to
// each project manager; objects reach it through their project.

#include "storage/vector_ptr.h"

class CMenuObject;

// Notification codes.
enum UpdateUINotification : int {
  UpdateUIWelcome = 0,       // Register: to the new listener
  UpdateUIStyleFlags = 4,    // style flags of an object changed
  UpdateUIRedraw = 6,        // an object (or everything, with no object) was redrawn
  UpdateUISuspend = 8,       // delivered, then the list is suspended
  UpdateUIResume = 9,        // the list is resumed, then it is delivered
  UpdateUIPageScale = 12,    // the new page scale packed in place of the object
  UpdateUILoadProgress = 14, // loading record, number of objects so far
  UpdateUISerialized = 15,   // a record was serialised, or a storage record was incomplete
  UpdateUILoadFinished = 16, // project load finished
};

class IUpdateUIEvents {
public:
  virtual ~IUpdateUIEvents() = default;
  virtual void OnUpdateUI(int type, CMenuObject* object, int argument) = 0;
  virtual void OnIdle() = 0;
};

class CUpdateUIEventsList {
public:
  CUpdateUIEventsList() = default;
  CUpdateUIEventsList(const CUpdateUIEventsList&) = delete;
  CUpdateUIEventsList& operator=(const CUpdateUIEventsList&) = delete;

  // Not suspended, no listeners.
  void Init();
  // Appends the listener (not taken over) and sends it notification 0.
  void Register(IUpdateUIEvents* listener);
  // Takes a listener out of the list, so that it is never called after it has gone.
  void Unregister(IUpdateUIEvents* listener);
  // Type 9 resumes first; while suspended only 14, 15 and 16 are delivered; type 8 suspends
  // after delivery. Listeners are called in registration order.
  void Notify(int type, CMenuObject* object, int argument);
  // The idle call of every listener; nothing while suspended.
  void NotifyIdle();

  bool IsSuspended() const { return suspended_ != 0; }
  int GetListenerCount() const { return listeners_.GetCount(); }

private:
  int suspended_ = 0;
  CVectorPtr<IUpdateUIEvents> listeners_{false};
};
