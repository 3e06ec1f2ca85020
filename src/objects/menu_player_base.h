#pragma once
// The player that shows an object, as far as objects call it. The player completes it.
//
// The base maps between the sheet's design coordinates and the window's client pixels (scroll
// origin, destination rectangle and the sheet's factors), and collects what has to be drawn
// again (the dirty state: nothing, the whole page, or the union of object rectangles). It holds
// the buffers a player renders through: the back buffer and the window background of the
// client size, the page buffer and the scratch buffer of the page size. Rendering itself
// (Redraw, SyncBufferSize, PaintBackBuffer) is the player's.

#include "graphics/lx_dib.h"
#include "objects/action_messages.h"
#include "platform/base/types.h"
#include "platform/base/window_handle.h"
#include "platform/gdi/gdi_object.h"

#include <climits>
#include <memory>
#include <string>

class CMenuObject;
class CMenuObjectSheet;
class CMenuPage;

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

// What the next redraw covers.
enum PlayerDirtyMode : int {
  PlayerDirtyNone = 0,
  PlayerDirtyPage = 1, // the whole page
  PlayerDirtyRect = 2, // the dirty rectangle
};

// The dirty rectangle of a new player: everything.
inline constexpr RECT kPlayerDirtyEverything{0, 0, INT_MAX, INT_MAX};

class CMenuPlayerBase {
public:
  CMenuPlayerBase() = default;
  CMenuPlayerBase(const CMenuPlayerBase&) = delete;
  CMenuPlayerBase& operator=(const CMenuPlayerBase&) = delete;
  virtual ~CMenuPlayerBase() = default;

  // --- Scale and mapping ------------------------------------------------------------------
  // Sets both factors of the sheet; nothing without one.
  virtual void SetZoom(double zoom);
  // The larger factor; 1.0 without a sheet.
  virtual double GetMaxScale() const;
  virtual double GetScaleX() const;
  virtual double GetScaleY() const;
  // Turns a page rectangle into the player window's client pixels, in place.
  virtual void MapRect(RECT* rect) const;
  // Turns a page point into a client point, in place.
  virtual void MapPoint(POINT* point) const;
  // The sheet the base maps with; the player answers its current page.
  virtual CMenuObjectSheet* GetSheet() const { return sheet_; }
  // The page shown; null in the base.
  virtual CMenuPage* GetPage() const { return nullptr; }

  // --- Dirty state and rendering ------------------------------------------------------------
  // Unites the object's paint rectangle into what the next update redraws; null asks for the
  // whole page. Nothing while the whole page is due.
  virtual void AddDirtyRect(CMenuObject* object);
  // With whole, the whole page is due; then Redraw unless nothing is.
  virtual void Update(bool whole);
  // Renders what is dirty into the back buffer and invalidates the window; nothing here.
  virtual void Redraw() {}
  // Makes the page-sized buffers fit the page; nothing here.
  virtual void SyncBufferSize() {}
  // Copies the back buffer to the context; nothing here.
  virtual void PaintBackBuffer(HDC dc) {}

  // --- The window and what objects register with it -----------------------------------------
  // The player's window, or null.
  virtual HWND GetHwnd() const { return nullptr; }
  // Registers a tooltip with the player's tooltip control.
  virtual void AddTool(const ObjectToolInfo& tool) {}
  // Records the object that owns a child window, so that the window's notifications reach it.
  virtual void MapHwndToObject(HWND window, CMenuObject* object) {}
  // Asks for the page's hosted windows to be laid out again before the next redraw.
  virtual void RequestRelayout() {}
  // Posts an action message (WM_ACTION_OPENPAGE, WM_ACTION_WNDMANAGER) with the action's key to
  // the player's window; false, and nothing posted, when the player has no live window.
  virtual bool PostActionMessage(UINT message, PostedActionKey action) { return false; }
  // The top-level player of this one sets the mode it holds again, which passes it to every
  // child player (after a language switch).
  virtual void ReapplyRootMode() {}

  // A client point of the window into a page point, in place; 1.
  int ScreenToDesign(POINT* point) const;
  // Two page points into screen points of the window, in place; 1.
  int DesignToScreenRect(POINT* first, POINT* second) const;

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

  // --- State --------------------------------------------------------------------------------
  int GetPlayerMode() const { return playerMode_; }
  POINT GetOrigin() const { return origin_; }
  const RECT& GetDestination() const { return destination_; }
  int GetDirtyMode() const { return dirtyMode_; }
  const RECT& GetDirtyRect() const { return dirtyRect_; }
  int GetLastMouseAnswer() const { return lastMouseAnswer_; }
  HBITMAP GetBackBuffer() const { return backBuffer_.GetHandle(); }
  HBITMAP GetWindowBackground() const { return windowBackground_.GetHandle(); }
  HBITMAP GetPageBuffer() const { return pageBuffer_.GetHandle(); }
  HBITMAP GetScratchBuffer() const { return scratchBuffer_.GetHandle(); }
  void SetSheet(CMenuObjectSheet* sheet) { sheet_ = sheet; }

protected:
  // Called when the last suspension ended.
  virtual void OnPaintingResumed() {}

  // Nothing is due any more.
  void ClearDirtyState() {
    dirtyMode_ = PlayerDirtyNone;
    dirtyRect_ = RECT{};
  }
  void SetDirtyMode(int mode) { dirtyMode_ = mode; }

  int playerMode_ = 0;
  POINT origin_{};
  CLxDib backBuffer_;
  CLxDib windowBackground_;
  CLxDib pageBuffer_;
  CLxDib scratchBuffer_;
  RECT dirtyRect_ = kPlayerDirtyEverything;
  int lastMouseAnswer_ = 0;
  int dirtyMode_ = PlayerDirtyPage;
  RECT destination_{};
  CMenuObjectSheet* sheet_ = nullptr;
  int relayoutRequested_ = 0;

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
