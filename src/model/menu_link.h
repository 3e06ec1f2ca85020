#pragma once
// The link tree: every item of a project (objects, pages, windows, the project, visual states,
// property records, events, actions and text members) holds one plain back pointer to the item
// that holds it, and walks along it to find its object, page, sheet, window and project.
//
// The classes of the tree live in several libraries, so a walk cannot test them by cast: each
// class answers for itself through the As... operations, which its class overrides. An item
// that is of several classes (a window is also an object) answers for each of them.

#include <memory>

class CMenuObject;
class CMenuObjectSheet;
class CMenuPage;
class CMenuWindowBase;
class CObjectStateBase;
class CProject;

class CMenuLink {
public:
  CMenuLink() = default;
  // A copy starts with the same parent and a lifetime of its own.
  CMenuLink(const CMenuLink& other) : parent_(other.parent_) {}
  CMenuLink& operator=(const CMenuLink& other) {
    parent_ = other.parent_;
    return *this;
  }
  virtual ~CMenuLink();

  virtual void SetParent(CMenuLink* link) { parent_ = link; }
  // The nearest sheet (page or window) up the chain, starting at this link when includeSelf.
  virtual CMenuObjectSheet* GetSheet(bool includeSelf);
  // The nearest object up the chain; with onlyOwners, objects that are no owner objects (the
  // typed sub-storages) are passed over.
  virtual CMenuObject* GetParentObject(bool onlyOwners, bool includeSelf);

  CMenuLink* GetParent() const { return parent_; }
  CMenuPage* GetPage(bool includeSelf);
  CMenuWindowBase* GetWindow(bool includeSelf);
  // The root of the chain when it is a project, else null.
  CProject* GetProject();
  // The object part of that project, or null.
  CMenuObject* GetProjectObject();
  // The root of the chain (this link when it has no parent).
  CMenuLink* GetRoot();

  // A handle that expires when this item is destroyed. Code that calls out while it holds a
  // plain pointer to the item (an event running its actions) checks it afterwards.
  std::weak_ptr<const void> WatchLifetime() const;

  // --- What each class of the tree answers for itself --------------------------------------
  virtual CMenuObject* AsMenuObject() { return nullptr; }
  // Whether an only-owners walk may stop at this object (the object's IsOwnerObject).
  virtual bool IsOwnerLink() { return true; }
  virtual CMenuObjectSheet* AsMenuObjectSheet() { return nullptr; }
  virtual CMenuPage* AsMenuPage() { return nullptr; }
  virtual CMenuWindowBase* AsMenuWindowBase() { return nullptr; }
  virtual CProject* AsProject() { return nullptr; }
  virtual CObjectStateBase* AsObjectState() { return nullptr; }
  // The object part of a project root; null for everything else.
  virtual CMenuObject* AsProjectObject() { return nullptr; }

private:
  CMenuLink* parent_ = nullptr;
  mutable std::shared_ptr<const char> lifetime_;
};
