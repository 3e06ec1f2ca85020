#pragma once
// A menu window (type 16): the object of the project tree that becomes one top-level window
// while the project runs. Beyond what it shares with sub-windows it answers the player its
// styles, caption, opacity, size and position (from its general, main-style, size and position
// records), and it is the sheet of the window when no page is shown.
//
// Window record (numeric keys):
//   100  nested: the window-base record (the multi-storage record under its own key 100)
//   101  nested: the sheet record (written empty, ignored when loading)

#include "objects/menu_object_sheet.h"
#include "player/menu_window_base.h"

#include <memory>
#include <string>

class CMenuWindow : public CMenuWindowBase, public CMenuObjectSheet {
public:
  CMenuWindow();

  // --- The object interface -----------------------------------------------------------------
  // The storage's run mode, then the window is placed (size and position).
  void SetRunMode(int mode, int propagate) override;
  // As the base; the caption variable (300) also renews the player's title.
  void ApplyInnerVariable(int id) override;
  std::unique_ptr<CMenuObject> Clone() override;
  // A window is never drawn: nothing is invalidated.
  void Invalidate() override {}
  // Update notification 6 with the window.
  void Redraw() override;
  // Nothing is active without a live player window; the window itself is; the rest only while
  // the player's window is visible.
  int IsObjectActive(const GUID& id) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;
  // The window rectangle (screen pixels).
  void GetPaintRect(RECT* rect) override { *rect = windowRect_; }
  void GetRect(RECT* rect) override { *rect = windowRect_; }
  void SetRect(int left, int top, int right, int bottom) override {}
  void Relayout() override {}
  int IsHidden() const override { return 0; }
  void DeclareStateProperties(CObjectStateBase& state) override;
  // From the live main-style record: the caption bar with its system menu and minimise box,
  // resizable or bordered (GWL_STYLE); no extended style.
  DWORD GetWindowStyle(int which) override;
  int HasHorzScrollBar() override;
  int HasVertScrollBar() override;

  // --- Window-host operations ---------------------------------------------------------------
  int IsSizedToPage() override;
  // Size mode 1 covers the desktop; mode 2 takes the given size (scaled with the desktop where
  // asked) and is placed; other modes change nothing.
  void ApplyWindowSize() override;
  // In size mode 0 the page's scaled rectangle becomes the client rectangle, then the window
  // is placed.
  void SizeToPage(CMenuPage* page) override;
  int GetOpacity() override;
  int HasTitle() override { return 1; }
  std::u16string GetCaption() override;

  // --- Sheet --------------------------------------------------------------------------------
  void GetSizeRect(RECT* out) override { *out = RECT{}; }
  void GetScaledRect(RECT* out) override { *out = RECT{}; }
  int NeedsBackdrop() override;
  void SetSheetHost(CMenuPlayerBase* host) override { SetHost(host); }
  CMenuPlayerBase* GetSheetHost() override { return GetHost(); }
  CMenuObjectSheet* AsMenuObjectSheet() override { return this; }

  // --- Own operations -----------------------------------------------------------------------
  // 1 when the window's parent storage holds more than one object.
  int HasSiblingWindows();
  // The window rectangle moved to the position record's place (centred without one); nothing
  // in size mode 1.
  void ApplyWindowPosition();
  // Sized to the default page when the window takes the page's size, else ApplyWindowSize.
  void ApplyPlacement();
  // Inserts into the window's own list; a page added unattached (mode 4) gets the window's host
  // and its page rectangle. The index, or the negative answer.
  int AddChild(std::unique_ptr<CMenuObject>& object, int index, unsigned mode);

private:
  int GetSizeMode();
};
