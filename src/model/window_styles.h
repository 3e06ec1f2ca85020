#pragma once
// The window, control and text-layout style bits that the window, page and control records
// compose. They keep the Windows values, so that stored projects and the code that reads the
// styles agree; the window layer maps them onto its own windows.

#include "platform/base/types.h"
#include "platform/ui/window_styles.h" // window styles and extended window styles

// Edit box styles.
inline constexpr DWORD ES_LEFT = 0x0000u;
inline constexpr DWORD ES_CENTER = 0x0001u;
inline constexpr DWORD ES_RIGHT = 0x0002u;
inline constexpr DWORD ES_MULTILINE = 0x0004u;
inline constexpr DWORD ES_PASSWORD = 0x0020u;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040u;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080u;
inline constexpr DWORD ES_READONLY = 0x0800u;
inline constexpr DWORD ES_WANTRETURN = 0x1000u;

// Combo box styles.
inline constexpr DWORD CBS_DROPDOWN = 0x0002u;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003u;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040u;
inline constexpr DWORD CBS_SORT = 0x0100u;

// List box styles.
inline constexpr DWORD LBS_NOTIFY = 0x0001u;
inline constexpr DWORD LBS_SORT = 0x0002u;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100u;
inline constexpr DWORD LBS_MULTICOLUMN = 0x0200u;

// Text layout flags of a caption.
inline constexpr UINT DT_LEFT = 0x0000u;
inline constexpr UINT DT_CENTER = 0x0001u;
inline constexpr UINT DT_RIGHT = 0x0002u;
inline constexpr UINT DT_WORDBREAK = 0x0010u;
inline constexpr UINT DT_SINGLELINE = 0x0020u;
inline constexpr UINT DT_CALCRECT = 0x0400u;
inline constexpr UINT DT_NOPREFIX = 0x0800u;
inline constexpr UINT DT_EDITCONTROL = 0x2000u;
