#pragma once
// The progress bar child control: a bar filled from the left in proportion to its position
// within its range, driven by its messages.

#include "platform/ui/window.h"

namespace platform {

// The class name callers create it by.
inline constexpr char16_t PROGRESS_CLASS[] = u"msctls_progress32";

// A continuous bar in place of segments (the bar shows no percentage text either way).
inline constexpr DWORD PBS_SMOOTH = 0x01;

// lParam: the minimum in the low word, the maximum in the high word; answers the previous range
// packed the same way. A maximum below the minimum is taken as the minimum.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
// wParam: the position, held inside the range; answers the previous position.
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// Creates the bar as a child of parent at rect (parent client coordinates), with range 0..100
// and position 0. The style keeps WS_VISIBLE (shown only with it), WS_DISABLED and PBS_SMOOTH.
// Null for a dead parent.
HWND CreateProgressBar(HWND parent, const RECT& rect, DWORD style, UINT_PTR id = 0);

} // namespace platform

using platform::PBM_GETPOS;
using platform::PBM_SETPOS;
using platform::PBM_SETRANGE;
using platform::PBS_SMOOTH;
