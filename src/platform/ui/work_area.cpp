/*
 * Places rectangles and windows on the primary screen's work area. The corner calculations work on
 * plain rectangles and touch no window. CenterWindow and KeepWindowInWorkArea fetch the window's
 * rectangle and the work area, run those calculations and move the window if its corner changes.
 * Horizontal centring works from the parent's client area instead, and SnapRectToWorkArea hands
 * back a packed corner without moving a window.
 */
#include "platform/ui/work_area.h"

#include "platform/base/integration.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

bool GetWindowRectOf(HWND window, RECT* rect) {
  return window && GetWindowRect(window, rect);
}

// Moves the window without changing its size or its Z order.
bool MoveWindowTo(HWND window, int x, int y) {
  return SetWindowPos(window, nullptr, x, y, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}
bool IsEmptyRect(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

// --- Work area and placement ------------------------------------------------------------------

BOOL GetWorkArea(RECT* out) {
  return GetIntegration().GetWorkArea(out);
}

void CenterRectInWorkArea(RECT* out, int width, int height) {
  if (!out) return;
  RECT work{};
  GetWorkArea(&work);
  // Right and bottom come out as the last pixel inside, not one past it: 300 wide on a work area
  // from 0 to 1000 gives left 350 and right 649, so Width() of the result is 299.
  out->left = work.left + (Width(work) - width + 1) / 2;
  out->right = out->left + width - 1;
  out->top = work.top + (Height(work) - height + 1) / 2;
  out->bottom = out->top + height - 1;
}

void NormalizeRect(RECT* rect) {
  if (!rect) return;
  if (rect->left > rect->right) std::swap(rect->left, rect->right);
  if (rect->top > rect->bottom) std::swap(rect->top, rect->bottom);
}

POINT KeptInWorkAreaPosition(const RECT& window, const RECT& work) {
  POINT at{window.left, window.top};
  // The far edges are handled first so that the near edges win for an oversized window: 1200 wide
  // on a work area from 0 to 1000 goes to x = -200 here, then back to 0, which keeps its top-left
  // corner visible.
  if (at.x + Width(window) > work.right) at.x = work.right - Width(window);
  if (at.y + Height(window) > work.bottom) at.y = work.bottom - Height(window);
  if (at.x < work.left) at.x = work.left;
  if (at.y < work.top) at.y = work.top;
  return at;
}

POINT CenteredWindowPosition(const RECT& window, const RECT* parent, const RECT& work) {
  const RECT& base = parent && !IsEmptyRect(*parent) ? *parent : work;
  RECT placed = window;
  placed.left = base.left + (Width(base) - Width(window)) / 2;
  placed.top = base.top + (Height(base) - Height(window)) / 2;
  placed.right = placed.left + Width(window);
  placed.bottom = placed.top + Height(window);
  // Centring over a parent near the edge can leave the work area. With a parent from 900 to 1100,
  // a 400 wide window and a work area ending at 1000, x is 800 and is then pulled back to 600.
  return KeptInWorkAreaPosition(placed, work);
}

POINT SnappedToWorkAreaPosition(const RECT& rect, int distance, DWORD style, const RECT& work) {
  RECT frame = work;
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  POINT at{rect.left, rect.top};
  // The left edge is tested first and wins when both edges are within the distance. The size never
  // changes: a snap to the right edge still moves the left one.
  if (std::abs(rect.left - frame.left) <= distance) {
    at.x = frame.left;
  } else if (std::abs(rect.right - frame.right) <= distance) {
    at.x = frame.right - Width(rect);
  }
  if (std::abs(rect.top - frame.top) <= distance) {
    at.y = frame.top;
  } else if (std::abs(rect.bottom - work.bottom) <= distance) {
    at.y = work.bottom - Height(rect);
  }
  return at;
}

void CenterWindow(HWND window, HWND parent) {
  RECT rect{};
  if (!GetWindowRectOf(window, &rect)) return;
  RECT work{};
  GetWorkArea(&work);
  RECT parentRect{};
  const bool hasParent = GetWindowRectOf(parent, &parentRect);
  const POINT at = CenteredWindowPosition(rect, hasParent ? &parentRect : nullptr, work);
  if (at.x != rect.left || at.y != rect.top) MoveWindowTo(window, at.x, at.y);
}

void CenterWindowHorizontally(HWND window, HWND parent) {
  RECT rect{};
  RECT client{};
  POINT origin{0, 0};
  // A failure in one of these calls leaves the window where it is. ClientToScreen supplies the
  // offset that brings the client rectangle, which starts at 0, into the screen coordinates of the
  // window rectangle.
  if (!GetWindowRectOf(window, &rect) || !parent || !GetClientRect(parent, &client) ||
      !ClientToScreen(parent, &origin))
    return;
  client.left += origin.x;
  client.right += origin.x;
  const int x = client.left + (Width(client) - Width(rect)) / 2;
  if (x != rect.left) MoveWindowTo(window, x, rect.top);
}

void KeepWindowInWorkArea(HWND window, DWORD style) {
  RECT rect{};
  if (!GetWindowRectOf(window, &rect)) return;
  RECT work{};
  GetWorkArea(&work);
  // Growing the work area by the style's frame lets the frame stick out past the edge while the
  // client area stays inside.
  AdjustWindowRectEx(&work, style, FALSE, 0);
  const POINT at = KeptInWorkAreaPosition(rect, work);
  if (at.x != rect.left || at.y != rect.top) MoveWindowTo(window, at.x, at.y);
}

std::int64_t SnapRectToWorkArea(const RECT& rect, int distance, DWORD style) {
  RECT work{};
  GetWorkArea(&work);
  const POINT at = SnappedToWorkAreaPosition(rect, distance, style, work);
  // The step through 32 unsigned bits stops a negative x from spreading its sign into the y half:
  // x = -1, y = 2 packs to 0x00000002FFFFFFFF.
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(at.x)) |
         (static_cast<std::int64_t>(static_cast<std::uint32_t>(at.y)) << 32);
}


} // namespace platform
