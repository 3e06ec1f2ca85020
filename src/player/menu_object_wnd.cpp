/*
 * Keeps a hosted child window in step with its menu object and feeds the child's mouse input back
 * to the page. Coordinates travel both ways: the object's rectangle is mapped to device units to
 * place and clip the window, and mouse points go from the child through the screen to design
 * units. Placement, clipping and repainting do nothing without a live window. The handle is set
 * from outside through SetChildWindow.
 */
#include "player/menu_object_wnd.h"

#include "model/property_type_id.h"
#include "model/prt_window.h"
#include "model/inner_variable_id.h"
#include "objects/menu_player_base.h"
#include "objects/variable_base.h"
#include "player/menu_page.h"
#include "player/region_offset.h"
#include "platform/ui/window.h"

// The cast also gives null for a record of another type, so callers must be ready for null; the
// ones here fall back to defaults.
CPrtBaseWndStyle* CMenuObjectWnd::GetBaseWndStyle() {
  return dynamic_cast<CPrtBaseWndStyle*>(GetLiveSet().GetProperty(PropertyTypeBaseWndStyle));
}

DWORD CMenuObjectWnd::GetWindowStyle(int which) {
  CPrtBaseWndStyle* frame = GetBaseWndStyle();
  if (which == platform::GWL_STYLE) {
    return frame ? frame->GetControlStyle() : (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  }
  if (which == platform::GWL_EXSTYLE) return frame ? frame->GetExStyle() : 0;
  return 0;
}

int CMenuObjectWnd::HasHorzScrollBar() {
  CPrtBaseWndStyle* frame = GetBaseWndStyle();
  return frame ? frame->horizontalScrollBar : 0;
}

int CMenuObjectWnd::HasVertScrollBar() {
  CPrtBaseWndStyle* frame = GetBaseWndStyle();
  return frame ? frame->verticalScrollBar : 0;
}

void CMenuObjectWnd::ApplyInnerVariable(int id) {
  CMenuObjectRect::ApplyInnerVariable(id);
  // The variable says disabled while EnableWindow expects enabled, hence the swapped TRUE and
  // FALSE.
  if (id == InnerVariableDisable && childWindow_) {
    platform::EnableWindow(childWindow_, IsVariableTrue(GetInnerVariable(id)) ? platform::FALSE : platform::TRUE);
  } else if (id == InnerVariableVisible && platform::IsWindow(childWindow_)) {
    // Visibility follows IsHidden, not the raw variable, and is read after the base class has
    // handled the change.
    platform::ShowWindow(childWindow_, IsHidden() ? platform::SW_HIDE : platform::SW_SHOW);
  }
}

void CMenuObjectWnd::GetPaintRect(RECT* rect) {
  GetRect(rect);
}

void CMenuObjectWnd::UpdateWindowPlacement() {
  if (!childWindow_ || !platform::IsWindow(childWindow_)) return;
  RECT rect;
  GetRect(&rect);
  MapRectToDevice(&rect);
  // SWP_NOZORDER makes the null insert-after handle irrelevant, so the stacking order stays.
  // SWP_FRAMECHANGED has the frame worked out again even when the size is the same.
  platform::SetWindowPos(childWindow_, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                         platform::SWP_FRAMECHANGED | platform::SWP_NOZORDER);
}

int CMenuObjectWnd::CombineRegion(HRGN covering) {
  if (!childWindow_ || !platform::IsWindow(childWindow_)) return 0;
  OwnedRegion own = GetRegion();
  if (!own) return 0;
  if (covering) {
    // The order matters: the window's region loses what lies above it, then the rest joins the
    // covering region for the objects below. With 0 to 50 covered and the object at 30 to 100, the
    // window keeps 50 to 100 and the covering grows to 0 to 100.
    platform::CombineRgn(own.get(), own.get(), covering, platform::RGN_DIFF);
    platform::CombineRgn(covering, covering, own.get(), platform::RGN_OR);
  }
  RECT device;
  GetRect(&device);
  MapRectToDevice(&device);
  // SetWindowRgn expects coordinates relative to the window's top-left corner, while the region is
  // still in device units: with the window at left 200, an edge at 210 becomes 10.
  OffsetRegion(own.get(), -device.left, -device.top);
  // The window owns the region from here on.
  if (platform::SetWindowRgn(childWindow_, own.get(), platform::TRUE)) own.release();
  return 0;
}

void CMenuObjectWnd::RepaintControl() {
  if (!childWindow_ || !platform::IsWindow(childWindow_)) return;
  // The background is not erased first, and UpdateWindow paints at once instead of waiting for the
  // message queue.
  platform::InvalidateRect(childWindow_, nullptr, platform::FALSE);
  platform::UpdateWindow(childWindow_);
}

void CMenuObjectWnd::Deactivate() {
  CMenuObjectRect::Deactivate();
  if (platform::IsWindow(childWindow_)) platform::ShowWindow(childWindow_, platform::SW_HIDE);
}

// --- Mouse messages of the child window -------------------------------------------------------

void CMenuObjectWnd::MapScreenToDesign(POINT* point) {
  CMenuPlayerBase* host = GetHost();
  if (!point || !host) return;
  POINT origin{0, 0};
  // Client point (0, 0) in screen units is the offset to take away: with the client area at (100,
  // 50), screen point (130, 70) becomes (30, 20). The host's ScreenToDesign therefore receives a
  // client point. Without a host the point stays as it was.
  platform::ClientToScreen(host->GetHwnd(), &origin);
  point->x -= origin.x;
  point->y -= origin.y;
  host->ScreenToDesign(point);
}

int CMenuObjectWnd::ForwardChildMouse(LPARAM lParam, bool clientPoint, ChildMouse kind) {
  CMenuPlayerBase* host = GetHost();
  CMenuPage* page = host ? host->GetPage() : nullptr;
  if (!page) return 0;
  // The GET_ macros read signed words, which keeps negative coordinates intact, such as those left
  // of or above the child while it has the mouse captured.
  POINT point{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
  // Client messages are brought to screen units first, so that both sorts share the mapping below;
  // non-client points already are in screen units.
  if (clientPoint) platform::ClientToScreen(childWindow_, &point);
  MapScreenToDesign(&point);
  CMenuObject& target = *page;
  switch (kind) {
  case ChildMouse::Move:
    return target.OnMouseMove(&point);
  case ChildMouse::Down:
    return target.OnLButtonDown(&point);
  case ChildMouse::Up:
    return target.OnLButtonUp(&point);
  }
  return 0;
}

int CMenuObjectWnd::OnChildMouseMove(LPARAM lParam) {
  return ForwardChildMouse(lParam, true, ChildMouse::Move);
}
int CMenuObjectWnd::OnChildLButtonDown(LPARAM lParam) {
  return ForwardChildMouse(lParam, true, ChildMouse::Down);
}
int CMenuObjectWnd::OnChildLButtonUp(LPARAM lParam) {
  return ForwardChildMouse(lParam, true, ChildMouse::Up);
}
int CMenuObjectWnd::OnChildNcMouseMove(LPARAM lParam) {
  return ForwardChildMouse(lParam, false, ChildMouse::Move);
}
int CMenuObjectWnd::OnChildNcLButtonDown(LPARAM lParam) {
  return ForwardChildMouse(lParam, false, ChildMouse::Down);
}
int CMenuObjectWnd::OnChildNcLButtonUp(LPARAM lParam) {
  return ForwardChildMouse(lParam, false, ChildMouse::Up);
}
