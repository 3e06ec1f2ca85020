/*
 * Packs a page or window change into a request and passes it to the owner of the origin's project,
 * whose answer is returned; without a project or an owner the answer is false.
 */
#include "player/page_requests.h"

#include "objects/navigation_ids.h"
#include "objects/project.h"

namespace {

IProjectOwner* OwnerOf(CMenuLink& origin) {
  CProject* project = origin.GetProject();
  return project ? project->GetOwner() : nullptr;
}

} // namespace

bool RequestPageById(CMenuLink& origin, const GUID& pageId) {
  IProjectOwner* owner = OwnerOf(origin);
  if (!owner) return false;
  OpenPageRequest request;
  request.pageId = pageId;
  request.navigationKind = OpenPageById;
  request.targetWindowId = GUID_ACTION_WINDOW;
  // The request carries a plain pointer to origin, not a copy.
  request.origin = &origin;
  return owner->OpenPage(request);
}

bool RequestWindowManager(CMenuLink& origin, int kind) {
  IProjectOwner* owner = OwnerOf(origin);
  if (!owner) return false;
  WindowManagerRequest request;
  request.kind = kind;
  request.origin = &origin;
  return owner->ManageWindow(request);
}
