#pragma once
// A union (type 34): a container that reacts to the mouse as one object and sends every event
// it fires (but the timer tick) on to all of its members, so that they light up and act
// together. Its members are hit where any of them is; unless it lets the mouse through (style
// flag 8) a hit hides the point from the objects below. Its mouse-over and pressed states carry
// no condition: they hold the cursor, tooltip and sounds the union shows.

#include "objects/menu_object_container.h"

#include <memory>

class CMenuObjectUnion : public CMenuObjectContainer {
public:
  CMenuObjectUnion();

  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  std::unique_ptr<CMenuObject> Clone() override;
  int IsUnion() const override { return 1; }
  // The union's own mouse events only; 1.
  int OnLButtonDown(POINT* point) override;
  int OnLButtonUp(POINT* point) override;
  int OnMouseMove(POINT* point) override;
  // The union's own event, then (unless it is a timer tick, or the union is already passing an
  // event on) the same event on every child of every sub-storage, with the host's painting
  // suspended meanwhile.
  void FireEvent(int type, void* parameter) override;
  // The cursor, sound and tooltip in the mouse-over state, the sound in the pressed state.
  void DeclareStateProperties(CObjectStateBase& state) override;

  int IsForwarding() const { return forwarding_; }

private:
  int forwarding_ = 0;
};
