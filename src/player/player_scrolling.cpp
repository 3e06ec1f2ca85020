// Scrolling a page larger than the client area (scroll bars, wheel), and keeping the client
// area steady while the window is resized and scroll bars come and go.

#include "player/menu_player.h"

#include "model/prt_window.h"
#include "player/child_window_at.h"
#include "player/menu_page.h"
#include "player/menu_window_base.h"
#include "platform/ui/cursor.h"
#include "platform/ui/scroll_bar.h"

namespace {

// Pixels per wheel notch.
constexpr int kWheelStep = 40;
// Pixels per line step of a scroll bar.
constexpr int kLineStep = 10;

// The origin on one axis: the requested one while the client still lies within the page, else
// the page's end; never below 0.
int ClampedOrigin(long long requested, long long client, long long page) {
  const long long origin = client + requested < page ? requested : page - client;
  return origin < 0 ? 0 : static_cast<int>(origin);
}

} // namespace

void CMenuPlayer::ScrollTo(int x, int y, bool onlyIfChanged) {
  using namespace platform;
  if (!page_) return;
  const RECT client = ClientRectangle();
  if (client.left < 0 || client.top < 0 || client.Width() <= 0 || client.Height() <= 0) return;
  const RECT page = PageSizeRect();
  const POINT next{ClampedOrigin(x, client.Width(), page.Width()),
                   ClampedOrigin(y, client.Height(), page.Height())};
  const bool changed = next.x != origin_.x || next.y != origin_.y;
  origin_ = next;
  if (!onlyIfChanged || changed) UpdateScrollBars();
  RelayoutPage();
  CreateToolTips();
  // The objects under the cursor take their hover state at the new place.
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(Handle(), &cursor);
  SendMessage(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
}

void CMenuPlayer::UpdateScrollBars() {
  using namespace platform;
  const RECT client = ClientRectangle();
  const RECT page = PageSizeRect();
  auto setBar = [&](int bar, bool allowed, LONG pageExtent, LONG clientExtent, int origin) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = allowed ? pageExtent : clientExtent;
    info.nPage = static_cast<UINT>(clientExtent + 1);
    info.nPos = allowed ? origin : 0;
    SetScrollInfo(Handle(), bar, &info, TRUE);
  };
  setBar(SB_HORZ, allowHorzScroll_ != 0, page.Width(), client.Width(), origin_.x);
  setBar(SB_VERT, allowVertScroll_ != 0, page.Height(), client.Height(), origin_.y);
  ResizeBuffers();
}

void CMenuPlayer::AlignPageScroll() {
  if (!window_ || window_->IsSizedToPage() || !page_) return;
  const CPrtPageSize* size = page_->GetPageSize();
  const RECT placed = size ? size->PlaceInWindow(ClientRectangle()) : PageSizeRect();
  ScrollTo(placed.left < 0 ? -placed.left : 0, placed.top < 0 ? -placed.top : 0, false);
}

void CMenuPlayer::OnScroll(int bar, WPARAM wParam) {
  using namespace platform;
  const int code = LOWORD(wParam);
  if (code > SB_BOTTOM) return;
  const bool horizontal = bar == SB_HORZ;
  const RECT client = ClientRectangle();
  const int position = horizontal ? origin_.x : origin_.y;
  const int extent = horizontal ? client.Width() : client.Height();
  int next = position;
  switch (code) {
  case SB_LINEUP:
    next = position - kLineStep;
    break;
  case SB_LINEDOWN:
    next = position + kLineStep;
    break;
  case SB_PAGEUP:
    next = position - extent;
    break;
  case SB_PAGEDOWN:
    next = position + extent;
    break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK: {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Handle(), bar, &info);
    next = info.nTrackPos;
    break;
  }
  case SB_TOP:
    next = 0;
    break;
  case SB_BOTTOM: {
    // The far end of the page, whatever its size; ScrollTo keeps the client inside the page.
    const RECT page = PageSizeRect();
    next = horizontal ? page.Width() : page.Height();
    break;
  }
  default:
    break;
  }
  ScrollTo(horizontal ? next : origin_.x, horizontal ? origin_.y : next, true);
}

void CMenuPlayer::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  using namespace platform;
  if (wheelBusy_) return;
  const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (const HWND child = ChildWindowAt(Handle(), screen)) {
    // A hosted control under the mouse scrolls itself.
    wheelBusy_ = 1;
    SendMessage(child, WM_MOUSEWHEEL, wParam, lParam);
    wheelBusy_ = 0;
    return;
  }
  // Deltas below a notch add up until they make one; a turn the other way starts afresh.
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  if ((wheelRest_ > 0 && delta < 0) || (wheelRest_ < 0 && delta > 0)) wheelRest_ = 0;
  wheelRest_ += delta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  wheelRest_ -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  const int step = notches * kWheelStep;
  if (LOWORD(wParam) & MK_SHIFT) {
    ScrollTo(origin_.x - step, origin_.y, true);
  } else {
    ScrollTo(origin_.x, origin_.y - step, true);
  }
}

LRESULT CMenuPlayer::OnSize() {
  if (shapeBusy_ || (window_ && window_->IsSizedToPage())) return 1;
  if (!page_) return 0;
  const bool changed = TrackScrollBarChange();
  if (changed && (cursorCorrection_.x != 0 || cursorCorrection_.y != 0)) {
    POINT cursor{};
    platform::GetCursorPos(&cursor);
    platform::SetCursorPos(cursor.x + cursorCorrection_.x, cursor.y + cursorCorrection_.y);
    cursorCorrection_ = POINT{};
  }
  if (!changed) ScrollTo(origin_.x, origin_.y, false);
  return 1;
}

bool CMenuPlayer::TrackScrollBarChange() {
  using namespace platform;
  const LONG style = GetWindowLong(Handle(), GWL_STYLE);
  const int vertical = (static_cast<DWORD>(style) & WS_VSCROLL) != 0 ? 1 : 0;
  const int horizontal = (static_cast<DWORD>(style) & WS_HSCROLL) != 0 ? 1 : 0;
  bool changed = false;
  if (rememberedVertBar_ >= 0 && rememberedHorzBar_ >= 0 &&
      (vertical != rememberedVertBar_ || horizontal != rememberedHorzBar_)) {
    // The border being dragged decides whether the cursor or the sizing rectangle makes up for
    // the bar that came or went.
    if (vertical != rememberedVertBar_) {
      const int shift = (vertical ? 1 : -1) * GetSystemMetrics(SM_CXVSCROLL);
      switch (lastHitTest_) {
      case 0:
        break;
      case HTLEFT:
      case HTTOPLEFT:
      case HTBOTTOMLEFT:
        cursorCorrection_.x -= shift;
        break;
      case HTRIGHT:
      case HTTOPRIGHT:
      case HTBOTTOMRIGHT:
        cursorCorrection_.x += shift;
        break;
      default:
        sizingCorrection_.x += shift;
        break;
      }
    }
    if (horizontal != rememberedHorzBar_) {
      const int shift = (horizontal ? 1 : -1) * GetSystemMetrics(SM_CYHSCROLL);
      switch (lastHitTest_) {
      case 0:
        break;
      case HTTOP:
      case HTTOPLEFT:
      case HTTOPRIGHT:
        cursorCorrection_.y -= shift;
        break;
      case HTBOTTOM:
      case HTBOTTOMLEFT:
      case HTBOTTOMRIGHT:
        cursorCorrection_.y += shift;
        break;
      default:
        sizingCorrection_.y += shift;
        break;
      }
    }
    changed = true;
  }
  rememberedVertBar_ = vertical;
  rememberedHorzBar_ = horizontal;
  return changed;
}
