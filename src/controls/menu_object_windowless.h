#pragma once
// The base of the objects without a look of their own that belong to an owner (a page, a
// window, a group or the project): sounds and timers. They follow their owner: its activation,
// its window being shown and the project's start make them start (OnOwnerActive), the opposite
// events make them stop (OnOwnerInactive); then the object's own event records run. Their record
// holds the id under key 1 and the object record under key 1000.

#include "objects/menu_object.h"

class CMenuObjectWindowless : public CMenuObject {
public:
  // Fire the activation (11) and deactivation (12) events with the owner as parameter.
  void Activate() override;
  void Deactivate() override;
  // Types 11, 15 and 17 with the owner as parameter call OnOwnerActive, types 12, 16 and 18 with
  // the owner call OnOwnerInactive; then the object's event records run. The parameter of these
  // events is the owner as a CMenuObject pointer.
  void FireEvent(int type, void* parameter) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;

  // The owner object: the nearest owner above this object.
  CMenuObject* GetOwner() { return GetParentObject(true, false); }

protected:
  CMenuObjectWindowless() = default;
  virtual void OnOwnerActive() = 0;
  virtual void OnOwnerInactive() = 0;

  // A new object of the kind with this object's data.
  template <class Kind> std::unique_ptr<CMenuObject> CloneAs() {
    auto copy = std::make_unique<Kind>();
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
};
