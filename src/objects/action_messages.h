#pragma once
// What the navigation and window actions hand to the player. An open-page or window-manager
// action that runs while its object is shown by a live player window posts one of the two
// private messages to that player, with the action's key in wParam: the key, never the action's
// address, so that a message handled after the action went (its object deleted, its project
// reloaded) finds nothing. The receiver looks the key up again when it handles the message and
// reads the action's request as it is then. Without a window to post to, the action hands its
// request to the project's owner at once.

#include "platform/base/types.h"

#include <cstdint>

class CMenuLink;

// The application's private message range starts here (the Windows WM_APP).
inline constexpr UINT kActionMessageBase = 0x8000;
// An open-page action to carry out.
inline constexpr UINT WM_ACTION_OPENPAGE = kActionMessageBase + 3;
// A window-manager action to carry out.
inline constexpr UINT WM_ACTION_WNDMANAGER = kActionMessageBase + 5;

// The key of a posted action; 0 names nothing.
using PostedActionKey = std::uint64_t;

// What an open-page action asks for (read when the request is carried out).
struct OpenPageRequest {
  GUID pageId{};       // the page (or an object on it) for navigation kind 0
  int navigationKind = 0;
  GUID targetWindowId{}; // a window, or one of the ids naming the window relative to the action
  // The action itself, from which the window and page relative to it are found; valid only
  // while the request is being carried out.
  CMenuLink* origin = nullptr;
};

// What a window-manager action asks for.
struct WindowManagerRequest {
  int kind = 0;
  CMenuLink* origin = nullptr; // as for OpenPageRequest
};

// The side of an action that the player reads.
class IPlayerRequestSource {
public:
  virtual ~IPlayerRequestSource() = default;
  // Fill the request from the action's members as they are now; false when the action makes no
  // request of that kind.
  virtual bool GetOpenPageRequest(OpenPageRequest& out) { return false; }
  virtual bool GetWindowManagerRequest(WindowManagerRequest& out) { return false; }
};

// Gives an action a key for the span of its life: the key is found again until the slot (the
// action holding it) is destroyed, and never handed out again afterwards.
class CPostedActionSlot {
public:
  explicit CPostedActionSlot(IPlayerRequestSource& action);
  ~CPostedActionSlot();
  CPostedActionSlot(const CPostedActionSlot&) = delete;
  CPostedActionSlot& operator=(const CPostedActionSlot&) = delete;

  PostedActionKey GetKey() const { return key_; }

private:
  PostedActionKey key_;
};

// The action a key names, or null when it is gone (or the key never named one).
IPlayerRequestSource* FindPostedAction(PostedActionKey key);
// The request of the action a key names, read now; false when the action is gone or makes no
// such request. The receiver of WM_ACTION_OPENPAGE and WM_ACTION_WNDMANAGER calls these with
// the message's wParam.
bool ResolvePostedOpenPage(PostedActionKey key, OpenPageRequest& out);
bool ResolvePostedWindowManager(PostedActionKey key, WindowManagerRequest& out);
