#pragma once
// The horizontal and vertical scroll bars of a window with the SCROLLINFO rules: a range, a page
// and a position kept within min .. max - (page - 1); a bar shows while its page is smaller than
// the range (WS_HSCROLL and WS_VSCROLL follow, and the client area gives up the bar's room).
// The user's actions on a bar arrive as WM_HSCROLL and WM_VSCROLL (the code in the low word, the
// track position in the high word for SB_THUMBTRACK and SB_THUMBPOSITION); the bar keeps the
// position the program set until the program sets another, except while its thumb is dragged.

#include "platform/ui/messages.h"

namespace platform {

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// Sets what the mask names; answers the new position (0 for a dead window).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
// Fills what the mask names; FALSE for a dead window.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);

// Turns a user action on a bar into the message of its window (for the bar widgets and tests):
// the action as QAbstractSlider names it.
void ScrollBarAction(HWND hwnd, int bar, int sliderAction);

} // namespace platform

using platform::SCROLLINFO;
