/*
 * Closing is posted when a player can take the message, so Execute returns without closing
 * anything itself. Without a player, or when posting fails, the request goes straight to the
 * project's owner, as for the other kinds.
 */
#include "actions/prt_act_wnd_manager.h"

#include "actions/action_host.h"

int CPrtActWndManager::Execute() {
  if (kind == WindowManagerDragArea) return 0;
  if (kind == WindowManagerClose) {
    CMenuPlayerBase* player = GetActionPlayer(*this);
    if (player && player->PostActionMessage(WM_ACTION_WNDMANAGER, slot_.GetKey())) return 1;
  }
  WindowManagerRequest request;
  GetWindowManagerRequest(request);
  if (IProjectOwner* owner = GetActionProjectOwner(*this)) owner->ManageWindow(request);
  return 1;
}

bool CPrtActWndManager::GetWindowManagerRequest(WindowManagerRequest& out) {
  out.kind = kind;
  out.origin = this;
  return true;
}
