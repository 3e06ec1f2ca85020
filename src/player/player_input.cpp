// The player's mouse: client messages to the page in page coordinates, the caption drag by hit
// test, the cursor the objects ask for, the tooltips of the page's objects and the mouse leaving
// the window.

#include "player/menu_player.h"

#include "player/menu_page.h"
#include "player/menu_window_base.h"
#include "platform/ui/cursor.h"
#include "platform/ui/tooltip.h"

namespace {

// The right and bottom edges are exclusive: a rectangle from 0 to 100 holds 99 but not 100. An
// empty rectangle holds no point, so without a client area the mouse counts as outside.
bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The standard cursor of a cursor kind.
int CursorOfKind(int kind) {
  switch (kind) {
  case 1:
    return platform::IDC_HAND;
  case 2:
    return platform::IDC_IBEAM;
  case 3:
    return platform::IDC_CROSS;
  case 4:
    return platform::IDC_HELP;
  case 5:
    return platform::IDC_WAIT;
  case 6:
    return platform::IDC_NO;
  // Kind 0, which UpdateCursor uses when there is no page, also ends here.
  default:
    return platform::IDC_ARROW;
  }
}

} // namespace

// Converts the point in place. Callers pass client coordinates, so screen points go through the
// system's ScreenToClient first. On 0 the point is left as it was.
int CMenuPlayer::ClientToDesign(POINT* point) {
  if (!page_ || !point) return 0;
  ScreenToDesign(point);
  return 1;
}

bool CMenuPlayer::OnClientMouse(UINT message, LPARAM lParam) {
  using namespace platform;
  if (!page_) return false;
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Ends a pending caption press here, so that the next WM_NCMOUSEMOVE does not send the page a
  // second release.
  if (message == WM_LBUTTONUP) captionPress_ = 0;
  ClientToDesign(&point);
  if (message == WM_LBUTTONDOWN) SetFocus(Handle());
  // SetFocus sends its focus messages before it returns, and their handlers may let the page go,
  // so it is tested again before use.
  if (!page_) return false;
  CMenuObject& page = *page_;
  switch (message) {
  case WM_MOUSEMOVE:
    lastMouseAnswer_ = page.OnMouseMove(&point);
    break;
  case WM_LBUTTONDOWN:
    lastMouseAnswer_ = page.OnLButtonDown(&point);
    break;
  case WM_LBUTTONUP:
    lastMouseAnswer_ = page.OnLButtonUp(&point);
    break;
  case WM_RBUTTONDOWN:
    lastMouseAnswer_ = page.OnRButtonDown(&point);
    break;
  case WM_RBUTTONUP:
    lastMouseAnswer_ = page.OnRButtonUp(&point);
    break;
  case WM_LBUTTONDBLCLK:
    lastMouseAnswer_ = page.OnLButtonDblClk(&point);
    break;
  default:
    break;
  }
  return true;
}

// Windows sends no WM_MOUSEMOVE once the cursor is outside, so Update polls here. The page then
// gets a move to a point outside it, which lets the objects drop their hover state.
void CMenuPlayer::CheckMouseLeave() {
  if (!page_ || !platform::IsWindow(Handle())) return;
  POINT cursor{};
  platform::GetCursorPos(&cursor);
  platform::ScreenToClient(Handle(), &cursor);
  if (Contains(ClientRectangle(), cursor)) return;
  POINT outside = kMouseOutsidePoint;
  static_cast<CMenuObject*>(page_)->OnMouseMove(&outside);
}

// --- Caption drags ---------------------------------------------------------------------------

LRESULT CMenuPlayer::OnNcHitTest(LPARAM lParam) {
  using namespace platform;
  const HWND hwnd = Handle();
  auto byDefault = [&] {
    // Hands the cursor choice back to the page, and keeps the hit code because
    // TrackScrollBarChange reads it to learn which border is being dragged.
    systemCursor_ = 0;
    lastHitTest_ = static_cast<int>(DefWindowProc(hwnd, WM_NCHITTEST, 0, lParam));
    return static_cast<LRESULT>(lastHitTest_);
  };
  if (!page_) return DefWindowProc(hwnd, WM_NCHITTEST, 0, lParam);
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(hwnd, &point);
  lastHitTest_ = 0;
  if (!Contains(ClientRectangle(), point)) return byDefault();
  ClientToDesign(&point);
  CMenuObjectList objects;
  page_->CollectObjectsAt(&point, 0, 1, objects);
  // From the topmost object down: the first hit-test code of a click action decides; an object
  // that stops the mouse without one ends the search.
  bool stopped = false;
  for (int i = objects.GetCount() - 1; i >= 0; --i) {
    CMenuObject* object = objects.GetAt(i);
    if (!object) continue;
    if (const int code = object->HasClickActions()) {
      // HTCAPTION itself leaves the cursor to the objects, while other codes give it to the
      // system. A negative code does both: -1 sets systemCursor_ to 1 and is answered as
      // HTCAPTION.
      systemCursor_ = code != HTCAPTION ? 1 : 0;
      lastHitTest_ = code > 0 ? code : HTCAPTION;
      return lastHitTest_;
    }
    if (!object->PassesMouseThrough()) {
      stopped = true;
      break;
    }
  }
  // Reached with stopped false only when no object under the mouse claimed or blocked it, so the
  // bare background can drag the window.
  if (!stopped && window_ && window_->AllowsBackgroundDrag()) {
    systemCursor_ = 1;
    lastHitTest_ = HTCAPTION;
    return lastHitTest_;
  }
  return byDefault();
}

// Non-client messages carry screen coordinates, unlike those OnClientMouse gets, hence the extra
// conversion. A point over the frame becomes kMouseOutsidePoint, so it hits no object.
POINT CMenuPlayer::NonClientPagePoint(LPARAM lParam) {
  POINT point{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
  platform::ScreenToClient(Handle(), &point);
  if (!Contains(ClientRectangle(), point)) return kMouseOutsidePoint;
  ClientToDesign(&point);
  return point;
}

bool CMenuPlayer::OnNcMouse(UINT message, LPARAM lParam, LRESULT& result) {
  using namespace platform;
  result = 0;
  if (!page_) return true;
  POINT point = NonClientPagePoint(lParam);
  CMenuObject& page = *page_;
  if (message == WM_NCLBUTTONDOWN) {
    lastMouseAnswer_ = page.OnLButtonDown(&point);
    // The system's move loop usually swallows the button release. This mark lets a later
    // WM_NCMOUSEMOVE notice that and make up the release for the page.
    captionPress_ = 1;
  } else if (message == WM_NCMOUSEMOVE) {
    // GetKeyState is negative while the button is down, so a value of 0 or more means it is up.
    if (captionPress_ && GetKeyState(VK_LBUTTON) >= 0) {
      // The drag ended without a release reaching the window.
      captionPress_ = 0;
      lastMouseAnswer_ = page.OnLButtonUp(&point);
    } else {
      lastMouseAnswer_ = page.OnMouseMove(&point);
    }
  } else {
    lastMouseAnswer_ = page.OnLButtonUp(&point);
  }
  // The system moves the window.
  return false;
}

// --- Cursor ----------------------------------------------------------------------------------

bool CMenuPlayer::OnSetCursor(LRESULT& result) {
  POINT cursor{};
  platform::GetCursorPos(&cursor);
  platform::ScreenToClient(Handle(), &cursor);
  // False leaves the cursor to the system: over the frame, or where the last hit test chose a
  // system cursor.
  if (!Contains(ClientRectangle(), cursor) || systemCursor_) return false;
  POINT point = cursor;
  ClientToDesign(&point);
  if (page_ && page_->IsPointOverHostedWindow(point)) return false;
  UpdateCursor();
  // A non-zero answer to WM_SETCURSOR stops further processing, which would otherwise replace the
  // cursor just set.
  result = 1;
  return true;
}

void CMenuPlayer::UpdateCursor() {
  if (systemCursor_) return;
  POINT point{};
  platform::GetCursorPos(&point);
  platform::ScreenToClient(Handle(), &point);
  int kind = 0;
  if (ClientToDesign(&point)) kind = page_->GetCursorKind(&point);
  platform::SetCursor(platform::LoadCursor(nullptr, CursorOfKind(kind)));
}

// --- Tooltips --------------------------------------------------------------------------------

void CMenuPlayer::CreateToolTips() {
  using namespace platform;
  // A living tooltip window is kept and only its tools are removed. ScrollTo comes here after each
  // move because tool rectangles are fixed client coordinates that go stale when the origin
  // changes.
  if (tooltip_ && IsWindow(tooltip_)) {
    for (UINT_PTR id : toolIds_) {
      TOOLINFOW info;
      info.hwnd = Handle();
      info.uId = id;
      SendMessage(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    toolIds_.clear();
  } else {
    tooltip_ = CreateTooltipWindow(Handle(), TTS_NOPREFIX | TTS_ALWAYSTIP);
    // The old ids belonged to a window that no longer exists.
    toolIds_.clear();
    if (!tooltip_) return;
    SetWindowPos(tooltip_, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    // Setting a maximum width also makes the control break long texts into several lines.
    SendMessage(tooltip_, TTM_SETMAXTIPWIDTH, 0, 300);
  }
  if (page_) page_->RegisterTooltip();
}

void CMenuPlayer::AddTool(const ObjectToolInfo& tool) {
  using namespace platform;
  if (!tooltip_ || !IsWindow(tooltip_)) return;
  // Turns page pixels into client pixels: with destination_.left 0 and origin_.x 50, page pixel
  // 120 lies at client pixel 70.
  const LONG dx = destination_.left - origin_.x, dy = destination_.top - origin_.y;
  TOOLINFOW info;
  info.uFlags = tool.flags;
  info.hwnd = Handle();
  // The list grows only by accepted tools and is cleared as a whole, so the ids run 1, 2, 3
  // without clashes, and a refused tool's id is used again.
  info.uId = toolIds_.size() + 1;
  info.rect = RECT{tool.rect.left + dx, tool.rect.top + dy, tool.rect.right + dx,
                   tool.rect.bottom + dy};
  info.lpszText = tool.text.c_str();
  info.lParam = tool.param;
  if (SendMessage(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
    toolIds_.push_back(info.uId);
  }
}

// The tooltip control times its showing and hiding by the mouse messages passed on here.
void CMenuPlayer::RelayToolTipEvent(UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace platform;
  if (!tooltip_ || !IsWindow(tooltip_)) return;
  MSG msg;
  msg.hwnd = Handle();
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendMessage(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The windows are placed first, because clipping has to work on their new positions.
void CMenuPlayer::RelayoutPage() {
  if (!page_) return;
  page_->UpdateWindowPlacement();
  page_->ClipChildWindows();
}
