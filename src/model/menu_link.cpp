/*
 * Each search climbs the parent chain, asks every link one virtual As... question and stops at the
 * first answer that is not null, so the nearest match wins. The loops end only at a null parent,
 * so a chain must never lead back to itself.
 */
#include "model/menu_link.h"

CMenuLink::~CMenuLink() = default;

CMenuObjectSheet* CMenuLink::GetSheet(bool includeSelf) {
  for (CMenuLink* link = includeSelf ? this : parent_; link; link = link->parent_) {
    if (CMenuObjectSheet* sheet = link->AsMenuObjectSheet()) return sheet;
  }
  return nullptr;
}

CMenuObject* CMenuLink::GetParentObject(bool onlyOwners, bool includeSelf) {
  // An owner test that fails does not end the walk; the search goes on above the rejected object.
  for (CMenuLink* link = includeSelf ? this : parent_; link; link = link->parent_) {
    CMenuObject* object = link->AsMenuObject();
    if (object && (!onlyOwners || link->IsOwnerLink())) return object;
  }
  return nullptr;
}

CMenuPage* CMenuLink::GetPage(bool includeSelf) {
  for (CMenuLink* link = includeSelf ? this : parent_; link; link = link->parent_) {
    if (CMenuPage* page = link->AsMenuPage()) return page;
  }
  return nullptr;
}

CMenuWindowBase* CMenuLink::GetWindow(bool includeSelf) {
  for (CMenuLink* link = includeSelf ? this : parent_; link; link = link->parent_) {
    if (CMenuWindowBase* window = link->AsMenuWindowBase()) return window;
  }
  return nullptr;
}

CMenuLink* CMenuLink::GetRoot() {
  CMenuLink* link = this;
  while (link->parent_) link = link->parent_;
  return link;
}

CProject* CMenuLink::GetProject() {
  return GetRoot()->AsProject();
}

CMenuObject* CMenuLink::GetProjectObject() {
  return GetRoot()->AsProjectObject();
}

std::weak_ptr<const void> CMenuLink::WatchLifetime() const {
  // The token is made on the first request and shared by later handles. Callers get only weak
  // references, so it dies with this link.
  if (!lifetime_) lifetime_ = std::make_shared<const char>(0);
  return std::weak_ptr<const void>(std::static_pointer_cast<const void>(lifetime_));
}
