#pragma once
// The work area of the screen and placing rectangles and windows on it.
//
// Windows are opaque handles here; the window layer lends its geometry through
// SetWindowGeometryFunctions. Until it does, the window operations change nothing. Window
// frames are drawn by the window manager outside a window's rectangle, so adjusting a rectangle
// for a window style leaves it as it is.

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <cstdint>
#include <functional>

namespace platform {

// The work area of the primary screen (the screen less panels and docks), as the platform
// integration answers it; without one {0, 0, screen width, screen height} (zero without a
// display) and the answer 0.
BOOL GetWorkArea(RECT* out);
// A rectangle of the size centred on the work area: left = work left + (work width - width + 1)
// / 2, right = left + width - 1, and the same for top and bottom.
void CenterRectInWorkArea(RECT* out, int width, int height);
// Swaps left and right, top and bottom where they are reversed.
void NormalizeRect(RECT* rect);
// A style's frame around a client rectangle: none, the window manager draws frames outside.
void AdjustWindowRectForStyle(RECT* rect, DWORD style);

// Where a window of the rectangle goes when it is centred over the parent rectangle (the work
// area when there is none or it is empty) and then moved back inside the work area.
POINT CenteredWindowPosition(const RECT& window, const RECT* parent, const RECT& work);
// The top-left corner of a rectangle moved inside the work area.
POINT KeptInWorkAreaPosition(const RECT& window, const RECT& work);
// Edges within distance of the work area's edges moved onto them (the frame of the style taken
// into account); the new top-left corner.
POINT SnappedToWorkAreaPosition(const RECT& rect, int distance, DWORD style, const RECT& work);

// What the window layer lends: a window's rectangle and its client rectangle in screen
// coordinates, and moving a window without changing its size or its Z order.
struct WindowGeometryFunctions {
  std::function<bool(HWND, RECT*)> getWindowRect;
  std::function<bool(HWND, RECT*)> getClientRectOnScreen;
  std::function<bool(HWND, int x, int y)> moveWindow;
};
// Sets the functions (empty functions restore the default, which knows no window).
void SetWindowGeometryFunctions(WindowGeometryFunctions functions);

// Centres the window over the parent's window rectangle, or over the work area when there is no
// parent or its rectangle is empty, then moves it back inside the work area; the window is moved
// only when its position changes.
void CenterWindow(HWND window, HWND parent);
// Centres the window horizontally in the parent's client area; the vertical position stays.
void CenterWindowHorizontally(HWND window, HWND parent);
// Moves the window so that it lies inside the work area.
void KeepWindowInWorkArea(HWND window, DWORD style);
// The rectangle's snapped top-left corner packed as two 32-bit values (x low, y high).
std::int64_t SnapRectToWorkArea(const RECT& rect, int distance, DWORD style);

} // namespace platform
