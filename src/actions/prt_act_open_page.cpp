/*
 * Posts just a key when the player accepts the message, and otherwise builds the request and opens
 * the page directly.
 */
#include "actions/prt_act_open_page.h"

#include "actions/action_host.h"

int CPrtActOpenPage::Execute() {
  CMenuPlayerBase* player = GetActionPlayer(*this);
  if (player && player->PostActionMessage(WM_ACTION_OPENPAGE, slot_.GetKey())) return 1;
  OpenPageRequest request;
  GetOpenPageRequest(request);
  if (IProjectOwner* owner = GetActionProjectOwner(*this)) owner->OpenPage(request);
  return 1;
}

bool CPrtActOpenPage::GetOpenPageRequest(OpenPageRequest& out) {
  out.pageId = pageId;
  out.navigationKind = navigationKind;
  out.targetWindowId = targetWindowId;
  // The request points back at this action, which must therefore outlive it.
  out.origin = this;
  return true;
}
