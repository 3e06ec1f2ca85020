/*
 * Defines window style bits as typed constants to be combined with bitwise or, then lifts them
 * into the global namespace so that callers can write them unqualified. Ordinary and extended
 * styles are two separate words: the same bit means different things in each, so a WS_EX_ value
 * must never be mixed into a plain style.
 */
#pragma once
// The window style and extended style bits, with the Windows values that stored projects and
// the code composing styles share. The window layer maps them onto its windows (window.h).

#include "platform/base/types.h"

namespace platform {

// Zero, so it cannot be tested with a bitwise and; a window is overlapped when neither WS_POPUP
// nor WS_CHILD is set.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000u;
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_MINIMIZE = 0x20000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000u;
// Two bits, 0x00800000 | 0x00400000, so a test must compare the masked value with the whole
// constant; a nonzero result may be WS_BORDER alone.
inline constexpr DWORD WS_CAPTION = 0x00C00000u; // border and dialog frame
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_DLGFRAME = 0x00400000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_HSCROLL = 0x00100000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_GROUP = 0x00020000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
// Same bits as WS_GROUP and WS_TABSTOP above: controls read them as those, windows with a caption
// as the two boxes.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020u;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000u;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000u;

} // namespace platform

using platform::WS_BORDER;
using platform::WS_CAPTION;
using platform::WS_CHILD;
using platform::WS_CLIPCHILDREN;
using platform::WS_CLIPSIBLINGS;
using platform::WS_DISABLED;
using platform::WS_DLGFRAME;
using platform::WS_EX_CLIENTEDGE;
using platform::WS_EX_DLGMODALFRAME;
using platform::WS_EX_LAYERED;
using platform::WS_EX_STATICEDGE;
using platform::WS_EX_TOOLWINDOW;
using platform::WS_EX_TOPMOST;
using platform::WS_EX_TRANSPARENT;
using platform::WS_GROUP;
using platform::WS_HSCROLL;
using platform::WS_MAXIMIZE;
using platform::WS_MAXIMIZEBOX;
using platform::WS_MINIMIZE;
using platform::WS_MINIMIZEBOX;
using platform::WS_OVERLAPPED;
using platform::WS_POPUP;
using platform::WS_SYSMENU;
using platform::WS_TABSTOP;
using platform::WS_THICKFRAME;
using platform::WS_VISIBLE;
using platform::WS_VSCROLL;
