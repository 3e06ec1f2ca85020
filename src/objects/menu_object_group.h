#pragma once
// A group (type 33): a container that reacts to the mouse itself (its enter, leave, press,
// release and click events) and then lets every member react as well, so that each member
// keeps its own behaviour. It lets the mouse through to the objects below, and has no visual
// states of its own.

#include "objects/menu_object_container.h"

#include <memory>

class CMenuObjectGroup : public CMenuObjectContainer {
public:
  CMenuObjectGroup();

  // The events of a rectangular object, then the timer tick when the action type allows it.
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  std::unique_ptr<CMenuObject> Clone() override;
  int IsGroup() const override { return 1; }
  // The group's own mouse events, then every member with the same point.
  int OnLButtonDown(POINT* point) override;
  int OnLButtonUp(POINT* point) override;
  int OnMouseMove(POINT* point) override;
  int PassesMouseThrough() const override { return 1; }
  void DeclareStateProperties(CObjectStateBase& state) override {}
};

// The event types of a rectangular object, then the timer tick when the action type allows it;
// groups and unions list these.
int ListContainerEventTypes(CMenuObjectRect& container, CVectorEx<int>& out, int actionType);
