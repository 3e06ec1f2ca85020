#pragma once
// The work area of the screen and placing rectangles and windows on it. Window frames are the
// window manager's: a style's frame is the one AdjustWindowRectEx gives (window.h).

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <cstdint>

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
// Where a window of the rectangle goes when it is centred over the parent rectangle (the work
// area when there is none or it is empty) and then moved back inside the work area.
POINT CenteredWindowPosition(const RECT& window, const RECT* parent, const RECT& work);
// The top-left corner of a rectangle moved inside the work area.
POINT KeptInWorkAreaPosition(const RECT& window, const RECT& work);
// Edges within distance of the work area's edges moved onto them (the frame of the style taken
// into account); the new top-left corner.
POINT SnappedToWorkAreaPosition(const RECT& rect, int distance, DWORD style, const RECT& work);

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
