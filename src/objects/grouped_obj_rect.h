#pragma once
// The owner of a list of objects that shows them as part of itself (groups, unions and pages):
// a multi-storage whose object list (its first sub-storage) holds its members, and which passes
// the host, hosted windows, activation, hit tests, the mouse, tooltips and cursors on to them.
//
// "Children" below are the members in the object list; "all children" are the children of every
// sub-storage (objects, variables, timers, ...), taken from the last sub-storage to the first.

#include "objects/menu_object_visual.h"
#include "objects/multi_storage.h"

#include <vector>

template <class T> class CGroupedObjRect : public CMultiStorage<T> {
public:
  CGroupedObjRect() = default;

  // The host stored, then handed to every sub-storage and every child.
  void SetHost(CMenuPlayerBase* host) override {
    CMenuObject::SetHost(host);
    for (int i = this->GetCount() - 1; i >= 0; --i) {
      CMenuObject* sub = this->GetAt(i);
      if (!sub) continue;
      sub->SetHost(host);
      CObjectStorageBase* list = sub->GetStorage();
      for (int j = list ? list->GetCount() - 1 : -1; j >= 0; --j) {
        if (CMenuObject* child = list->GetAt(j)) child->SetHost(host);
      }
    }
  }
  int ConnectHost(const GUID& pageId) override {
    int any = 0;
    ForAllChildren([&](CMenuObject& child) { any |= child.ConnectHost(pageId); });
    return any;
  }
  void Activate() override {
    T::Activate();
    ForAllChildren([](CMenuObject& child) { child.Activate(); });
  }
  void Deactivate() override {
    T::Deactivate();
    ForAllChildren([](CMenuObject& child) { child.Deactivate(); });
  }
  int IsPointOverHostedWindow(POINT point) const override {
    for (CMenuObject* child : ChildrenLastFirst()) {
      if (child->IsPointOverHostedWindow(point)) return 1;
    }
    return 0;
  }
  // The OR of the children's hit bits; 0 without children.
  int HitTest(POINT* point, int argument) override {
    int hits = 0;
    for (CMenuObject* child : Children()) hits |= child->HitTest(point, argument);
    return hits;
  }
  int OnLButtonDown(POINT* point) override {
    ForEachChild([point](CMenuObject& child) { child.OnLButtonDown(point); });
    return 0;
  }
  int OnLButtonUp(POINT* point) override {
    ForEachChild([point](CMenuObject& child) { child.OnLButtonUp(point); });
    return 0;
  }
  int OnMouseMove(POINT* point) override {
    ForEachChild([point](CMenuObject& child) { child.OnMouseMove(point); });
    return 0;
  }
  int OnLButtonDblClk(POINT* point) override {
    ForEachChild([point](CMenuObject& child) { child.OnLButtonDblClk(point); });
    return 0;
  }
  void OnRadioChecked(CMenuObject* sender, int groupId) override {
    for (CMenuObject* child : ChildrenLastFirst()) child->OnRadioChecked(sender, groupId);
  }
  // The owner's own cursor, else the first child's that is not 0.
  int GetCursorKind(POINT* point) override {
    if (const int own = T::GetCursorKind(point)) return own;
    for (CMenuObject* child : Children()) {
      if (const int kind = child->GetCursorKind(point)) return kind;
    }
    return 0;
  }
  void UpdateWindowPlacement() override {
    ForEachChildLastFirst([](CMenuObject& child) {
      if (auto* visual = dynamic_cast<CMenuObjectVisual*>(&child)) visual->UpdateWindowPlacement();
    });
  }
  void RegisterTooltip() override {
    T::RegisterTooltip();
    ForEachChildLastFirst([](CMenuObject& child) {
      if (auto* visual = dynamic_cast<CMenuObjectVisual*>(&child)) visual->RegisterTooltip();
    });
  }

protected:
  // The children now, in index order (a snapshot: what the calls do to the list does not disturb
  // the walk).
  std::vector<CMenuObject*> Children() const {
    std::vector<CMenuObject*> children;
    // Storages hand out their children for change; a walk for a query changes nothing.
    if (CObjectStorageBase* list = const_cast<CGroupedObjRect*>(this)->GetObjectList()) {
      for (int i = 0; i < list->GetCount(); ++i) {
        if (CMenuObject* child = list->GetAt(i)) children.push_back(child);
      }
    }
    return children;
  }
  std::vector<CMenuObject*> ChildrenLastFirst() const {
    std::vector<CMenuObject*> children = Children();
    return std::vector<CMenuObject*>(children.rbegin(), children.rend());
  }
  // Calls the function for each child in index order while the owner and the child are alive.
  template <class F> void ForEachChild(F&& function) { Walk(Children(), function); }
  template <class F> void ForEachChildLastFirst(F&& function) {
    Walk(ChildrenLastFirst(), function);
  }
  // Every child of every sub-storage, the sub-storages from the last to the first, each one's
  // children from the last to the first (or in index order).
  template <class F> void ForAllChildren(F&& function, bool childrenLastFirst = true) {
    std::vector<CMenuObject*> all;
    for (int i = this->GetCount() - 1; i >= 0; --i) {
      CMenuObject* sub = this->GetAt(i);
      CObjectStorageBase* list = sub ? sub->GetStorage() : nullptr;
      const int count = list ? list->GetCount() : 0;
      for (int k = 0; k < count; ++k) {
        if (CMenuObject* child = list->GetAt(childrenLastFirst ? count - 1 - k : k)) {
          all.push_back(child);
        }
      }
    }
    Walk(all, function);
  }

private:
  // Children may run actions that delete the owner or other children: each one is called only
  // while it and the owner are still there.
  template <class F> void Walk(const std::vector<CMenuObject*>& children, F& function) {
    const std::weak_ptr<const void> self = this->WatchLifetime();
    std::vector<std::weak_ptr<const void>> alive;
    alive.reserve(children.size());
    for (CMenuObject* child : children) alive.push_back(child->WatchLifetime());
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (self.expired()) return;
      if (!alive[i].expired()) function(*children[i]);
    }
  }
};
