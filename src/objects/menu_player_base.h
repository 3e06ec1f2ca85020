#pragma once
// The player that shows an object, as far as objects call it. The player completes it.

#include "objects/action_messages.h"
#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <memory>
#include <string>

class CMenuObject;

// A tooltip an object hands to its player: the tool-info layout (48 bytes, the lParam and the
// reserved members 0), the player's window, a tool id, the object's rectangle in page units and
// the text.
struct ObjectToolInfo {
  UINT size = 48;
  UINT flags = 0;
  HWND window = nullptr;
  UINT id = 0;
  RECT rect{};
  void* instance = nullptr;
  std::u16string text;
  LPARAM param = 0;
};

class CMenuPlayerBase {
public:
  CMenuPlayerBase() = default;
  CMenuPlayerBase(const CMenuPlayerBase&) = delete;
  CMenuPlayerBase& operator=(const CMenuPlayerBase&) = delete;
  virtual ~CMenuPlayerBase() = default;
  // Turns a page rectangle into the player window's client pixels, in place.
  virtual void MapRect(RECT* rect) const = 0;
  // Unites the object's paint rectangle into what the next update redraws; null asks for the
  // whole page.
  virtual void AddDirtyRect(CMenuObject* object) {}
  // The player's window, or null.
  virtual HWND GetHwnd() const { return nullptr; }
  // Registers a tooltip with the player's tooltip control.
  virtual void AddTool(const ObjectToolInfo& tool) {}
  // Asks for the page's hosted windows to be laid out again before the next redraw.
  virtual void RequestRelayout() {}

  // Posts an action message (WM_ACTION_OPENPAGE, WM_ACTION_WNDMANAGER) with the action's key to
  // the player's window; false, and nothing posted, when the player has no live window.
  virtual bool PostActionMessage(UINT message, PostedActionKey action) { return false; }
  // The top-level player of this one sets the mode it holds again, which passes it to every
  // child player (after a language switch).
  virtual void ReapplyRootMode() {}

  // Painting is suspended (the back buffer is not copied to the window) while any suspension
  // lasts: every SuspendPainting is ended by one ResumePainting, so nested suspensions end only
  // with the outermost.
  void SuspendPainting() { ++paintingSuspended_; }
  void ResumePainting() {
    if (paintingSuspended_ > 0 && --paintingSuspended_ == 0) OnPaintingResumed();
  }
  bool IsPaintingSuspended() const { return paintingSuspended_ > 0; }

  // A handle that expires when this player is destroyed, for callers that call out while they
  // hold a pointer to it.
  std::weak_ptr<const void> WatchLifetime() const {
    if (!lifetime_) lifetime_ = std::make_shared<const char>(0);
    return std::weak_ptr<const void>(std::static_pointer_cast<const void>(lifetime_));
  }

protected:
  // Called when the last suspension ended.
  virtual void OnPaintingResumed() {}

private:
  int paintingSuspended_ = 0;
  mutable std::shared_ptr<const char> lifetime_;
};

// Suspends a player's painting for the span of a scope; the suspension ends with the scope even
// when the player went meanwhile (then nothing happens).
class PaintingSuspension {
public:
  explicit PaintingSuspension(CMenuPlayerBase* player)
      : player_(player), alive_(player ? player->WatchLifetime() : std::weak_ptr<const void>()) {
    if (player_) player_->SuspendPainting();
  }
  ~PaintingSuspension() {
    if (player_ && !alive_.expired()) player_->ResumePainting();
  }
  PaintingSuspension(const PaintingSuspension&) = delete;
  PaintingSuspension& operator=(const PaintingSuspension&) = delete;

private:
  CMenuPlayerBase* player_;
  std::weak_ptr<const void> alive_;
};
