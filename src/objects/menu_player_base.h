#pragma once
// The player that shows an object, as far as objects call it. The player completes it.

#include "objects/action_messages.h"
#include "platform/base/types.h"

class CMenuPlayerBase {
public:
  virtual ~CMenuPlayerBase() = default;
  // Turns a page rectangle into the player window's client pixels, in place.
  virtual void MapRect(RECT* rect) const = 0;
  // Posts an action message (WM_ACTION_OPENPAGE, WM_ACTION_WNDMANAGER) with the action's key to
  // the player's window; false, and nothing posted, when the player has no live window.
  virtual bool PostActionMessage(UINT message, PostedActionKey action) { return false; }
  // The top-level player of this one sets the mode it holds again, which passes it to every
  // child player (after a language switch).
  virtual void ReapplyRootMode() {}
};
