#pragma once
// The player window: the window that shows one menu window object and its current page (or, as
// a child player, the pages of a sub-window). It creates its window from the window object's
// styles, renders the dirty part of the page through its base into the back buffer and paints
// only that buffer, routes the mouse to the page in page coordinates, drags the window by the
// caption answer of its hit test, sets the cursor the objects ask for, keeps the tooltips of
// the page's objects, hands the notifications of hosted controls to the objects that own them,
// carries out the open-page and window-manager requests of actions, scrolls pages larger than
// its client area and dresses its window (styles, opacity, title, icon, place, shape).
//
// The request messages (WM_ACTION_OPENPAGE, WM_ACTION_WNDMANAGER) carry the key of the action,
// looked up again when the message is handled: a key whose action went finds nothing, and no
// message can make the player use an address it was handed.

#include "objects/menu_player_base.h"
#include "platform/base/module_resources.h"
#include "platform/ui/icon.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "storage/map_ex.h"

#include <map>
#include <memory>
#include <vector>

class CMenuObject;
class CMenuPage;
class CMenuWindowBase;

// The point a player reports to its page while the mouse is not over its window.
inline constexpr POINT kMouseOutsidePoint{-100000, -100000};

class CMenuPlayer : public platform::WindowImpl,
                    public platform::MessageFilter,
                    public CMenuPlayerBase {
public:
  explicit CMenuPlayer(int mode = 0);
  ~CMenuPlayer() override;

  // --- Binding ------------------------------------------------------------------------------
  // Binds the window object (forgetting the current page when it is another one) and creates
  // the window when there is none.
  void AttachWindow(CMenuWindowBase* window);
  // Creates the window from the window object's styles, scroll flags and parent window.
  void CreateFromWindowObject();
  // Stores the mode (3 makes the tooltips), and gives it to every child player.
  void SetMode(int mode);
  // Shows the page with the id (a page, an object on a page, or the start target) in the
  // window; newPlayer forces the switch even to the current page. Whether the page was found
  // directly (or a sub-window accepted the id).
  bool OpenPage(const GUID& id, bool newPlayer);
  // A top-level player destroys its window and its big icon.
  void DestroyTopWindow();
  // Unbinds the child players, then the window object; answers the former window object.
  CMenuWindowBase* Detach();
  // The window object is going: nothing points at it or at its pages any more.
  void ForgetWindowObject(CMenuWindowBase* window);
  // The icon modules the window's icon (group 128) comes from, searched in order; none is no
  // error (the window keeps no icon).
  void SetIconModules(std::vector<const platform::ModuleResources*> modules) {
    iconModules_ = std::move(modules);
  }

  // --- Input, cursor, tooltips (player_input.cpp) -------------------------------------------
  // A client point into a page point; 0 without a current page (the point unchanged).
  int ClientToDesign(POINT* point);
  void CreateToolTips();
  void UpdateCursor();
  // The page sees the outside point when the cursor is not over the client area.
  void CheckMouseLeave();
  // The page's hosted windows are placed and clipped again.
  void RelayoutPage();

  // --- Rendering (player_rendering.cpp) -----------------------------------------------------
  // After a size or scroll change: buffers of the client size, the destination rectangle, the
  // window background; then the whole page.
  void ResizeBuffers();

  // --- Scrolling and sizing (player_scrolling.cpp) ------------------------------------------
  // Moves the scroll origin, kept within the page; re-lays out the page and refreshes the tips.
  void ScrollTo(int x, int y, bool onlyIfChanged);
  void UpdateScrollBars();
  // A page larger than the window starts scrolled to the part its alignment shows.
  void AlignPageScroll();
  bool TrackScrollBarChange();

  // --- Window dressing (player_dressing.cpp) ------------------------------------------------
  // The window object's rectangle, at its stored place or centred on the current one.
  void PlaceWindow(bool atStoredPlace);
  // Style, extended style, opacity (clamped to 0..100 percent) and the big icon.
  void ApplyWindowStyles();
  void UpdateTitle();
  // The window's region from the shape picture (its non-black pixels).
  void ApplyWindowShape();

  // --- Players ------------------------------------------------------------------------------
  CMenuPlayer* GetRootPlayer();
  CMenuPlayer* FindChildPlayer(const GUID& window);
  // The map owns the child from now on; the child's parent is this player.
  void AddChildPlayer(const GUID& window, std::unique_ptr<CMenuPlayer> child);
  CMenuPlayer* GetParentPlayer() const { return parent_; }

  CMenuWindowBase* GetWindowObject() const { return window_; }
  CMenuPage* GetCurrentPage() const { return page_; }

  // --- CMenuPlayerBase ----------------------------------------------------------------------
  CMenuObjectSheet* GetSheet() const override;
  CMenuPage* GetPage() const override { return page_; }
  // Page and scratch buffers of the page's size; the whole page is due.
  void SyncBufferSize() override;
  // The mouse leave check, the base update, then every child player's.
  void Update(bool whole) override;
  void PaintBackBuffer(HDC dc) override;
  HWND GetHwnd() const override { return Handle(); }
  void Redraw() override;
  void AddTool(const ObjectToolInfo& tool) override;
  void MapHwndToObject(HWND window, CMenuObject* object) override;
  void RequestRelayout() override { relayoutRequested_ = 1; }
  bool PostActionMessage(UINT message, PostedActionKey action) override;
  void ReapplyRootMode() override;

  // --- Window -------------------------------------------------------------------------------
  bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override;
  // Dialog keys move between hosted controls.
  BOOL PreTranslateMessage(MSG* message) override;

  // The last hit-test answer and whether the system keeps the cursor (for tests).
  int GetLastHitTest() const { return lastHitTest_; }
  bool LeavesCursorToSystem() const { return systemCursor_ != 0; }
  HWND GetTooltipWindow() const { return tooltip_; }

protected:
  void OnPaintingResumed() override;

private:
  void ResetState();
  // Message handlers; false leaves the message to default processing.
  bool OnPaint();
  bool OnClientMouse(UINT message, LPARAM lParam);
  LRESULT OnNcHitTest(LPARAM lParam);
  bool OnNcMouse(UINT message, LPARAM lParam, LRESULT& result);
  bool OnSetCursor(LRESULT& result);
  bool OnCommand(WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool OnNotify(LPARAM lParam, LRESULT& result);
  bool OnCtlColor(WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool OnDrawItem(LPARAM lParam);
  void OnScroll(int bar, WPARAM wParam);
  void OnMouseWheel(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize();
  void RelayToolTipEvent(UINT message, WPARAM wParam, LPARAM lParam);
  void OnActionRequest(UINT message, WPARAM key);
  // The client point of a screen point, or the outside point when it lies outside the client
  // area; then in page coordinates.
  POINT NonClientPagePoint(LPARAM lParam);
  // The object that registered the child window, or null.
  CMenuObject* ObjectOfChild(HWND window) const;
  // The page's rendered size rectangle, (0, 0, width, height).
  RECT PageSizeRect() const;
  RECT ClientRectangle() const;
  // The dirty rectangle of the page drawn into the buffer through a memory context.
  void DrawPageInto(HBITMAP buffer, const RECT& clip);
  // The window background under the area (or cleared bits) as the ground a page is drawn on.
  void PrepareBuffer(HBITMAP buffer, const RECT& area);
  platform::HICON LoadWindowIcon();

  CMenuWindowBase* window_ = nullptr;
  CMenuPage* page_ = nullptr;
  CMenuPlayer* parent_ = nullptr;
  std::map<GUID, std::unique_ptr<CMenuPlayer>> children_;
  HWND tooltip_ = nullptr;
  int allowVertScroll_ = 1;
  int allowHorzScroll_ = 1;
  int rememberedVertBar_ = -1;
  int rememberedHorzBar_ = -1;
  POINT sizingCorrection_{};
  POINT cursorCorrection_{};
  int captionPress_ = 0;
  int systemCursor_ = 0;
  int shapeBusy_ = 0;
  int wheelBusy_ = 0;
  int wheelRest_ = 0;
  int lastHitTest_ = 0;
  CMapEx<HWND, CMenuObject*> childObjects_;
  std::vector<UINT_PTR> toolIds_;
  bool filterAdded_ = false;
  std::vector<const platform::ModuleResources*> iconModules_;
};
