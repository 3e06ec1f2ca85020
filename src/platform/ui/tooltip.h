#pragma once
// Tooltips: a tooltip window of an owner holds tool rectangles with their texts; the owner
// relays its mouse messages to it, and the tip of the tool under the mouse shows after a short
// wait below the cursor, wrapped at the maximum width, until the mouse leaves the tool, a button
// goes down or a while has passed. Without TTS_ALWAYSTIP tips show only while the owner's
// window is active.

#include "platform/ui/window.h"

namespace platform {

inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;

inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;        // lParam: const MSG*
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;   // lParam: the width; answers the old
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;         // lParam: const TOOLINFOW*
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;         // lParam: const TOOLINFOW*

struct TOOLINFOW {
  UINT cbSize = sizeof(TOOLINFOW);
  UINT uFlags = 0;
  HWND hwnd = nullptr; // the window the rectangle lies in
  UINT_PTR uId = 0;
  RECT rect;           // client coordinates of hwnd
  void* hinst = nullptr;
  const char16_t* lpszText = nullptr;
  LPARAM lParam = 0;
};

// The tooltip window of the owner (TTS_ styles); null for a dead owner. It goes with its owner.
HWND CreateTooltipWindow(HWND owner, DWORD style);

} // namespace platform

using platform::TOOLINFOW;
