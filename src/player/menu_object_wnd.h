#pragma once
// The base of the objects that are not drawn into the page but live in a child window of the
// player window (edit, combo and list boxes, rich text, web and Flash hosts, media players,
// plug-in objects, sub-windows) and of the menu windows. It keeps the child window's handle,
// computes the window styles from the object's frame record, places the window over the
// object's device rectangle, cuts the window's region where objects above it overlap it, shows,
// hides and enables the window from the object's inner variables, and hands the child's mouse
// messages back to the page, so that hosted controls take part in the page's mouse logic like
// drawn objects. The kinds create their windows when they are first activated.

#include "objects/menu_object_rect.h"
#include "platform/ui/messages.h"

class CPrtBaseWndStyle;

// How a hosted window hands its mouse messages to its object; each takes the message's lParam
// (x in the signed low word, y in the signed high word). The client twins carry client points
// of the child window, the non-client twins screen points.
class IWndObjectMouseEvents {
public:
  virtual ~IWndObjectMouseEvents() = default;
  virtual int OnChildMouseMove(LPARAM lParam) = 0;
  virtual int OnChildLButtonDown(LPARAM lParam) = 0;
  virtual int OnChildLButtonUp(LPARAM lParam) = 0;
  virtual int OnChildNcMouseMove(LPARAM lParam) = 0;
  virtual int OnChildNcLButtonDown(LPARAM lParam) = 0;
  virtual int OnChildNcLButtonUp(LPARAM lParam) = 0;
};

class CMenuObjectWnd : public CMenuObjectRect, public IWndObjectMouseEvents {
public:
  CMenuObjectWnd() = default;

  // --- Operations added to the table ------------------------------------------------------
  // GWL_STYLE: WS_CHILD, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, and WS_TABSTOP with the tab stop;
  // GWL_EXSTYLE: the border's extended style; any other value 0.
  virtual DWORD GetWindowStyle(int which);
  // The scroll-bar flags of the frame record (0 without one).
  virtual int HasHorzScrollBar();
  virtual int HasVertScrollBar();
  // The border of the authoring views; nothing in the player.
  virtual void DrawBorder(HDC dc, RECT* rect, int giveInner) {}
  virtual void AdjustBorderRect(RECT* rect, int shrink) {}

  // --- Overrides ----------------------------------------------------------------------------
  // The visual layer's handling, then: Disable enables or disables the window, Visible shows or
  // hides it.
  void ApplyInnerVariable(int id) override;
  // The object's rectangle, without border or shadow margins.
  void GetPaintRect(RECT* rect) override;
  int RedrawsOnStateChange() override { return 0; }
  void DeclareStateProperties(CObjectStateBase& state) override {}
  // Moves the window onto the object's device rectangle.
  void UpdateWindowPlacement() override;
  // The child window paints itself.
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override {}
  // The window's region becomes the object's device rectangle less what covers it (the region
  // of everything above the object), moved into the window's coordinates; the covering region
  // then also covers this object. Nothing without a live window, or while the object is hidden.
  // Answers 0.
  int CombineRegion(HRGN covering) override;
  void RepaintControl() override;
  // Hides the window; it is kept for the next activation.
  void Deactivate() override;

  // --- Mouse messages of the child window ---------------------------------------------------
  int OnChildMouseMove(LPARAM lParam) override;
  int OnChildLButtonDown(LPARAM lParam) override;
  int OnChildLButtonUp(LPARAM lParam) override;
  int OnChildNcMouseMove(LPARAM lParam) override;
  int OnChildNcLButtonDown(LPARAM lParam) override;
  int OnChildNcLButtonUp(LPARAM lParam) override;

  // A screen point into a design point of the host's page, in place.
  void MapScreenToDesign(POINT* point);
  // The frame record of the live set, or null.
  CPrtBaseWndStyle* GetBaseWndStyle();
  HWND GetChildWindow() const { return childWindow_; }
  void SetChildWindow(HWND window) { childWindow_ = window; }

private:
  enum class ChildMouse { Move, Down, Up };
  // Hands a child's mouse message to the host's page as if the player window had it.
  int ForwardChildMouse(LPARAM lParam, bool clientPoint, ChildMouse kind);

  HWND childWindow_ = nullptr;
};
