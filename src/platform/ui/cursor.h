#pragma once
// The standard mouse cursors and the cursor position. SetCursor gives the cursor to the window
// that took the last mouse message (the window under the mouse or the one holding the capture).

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

namespace platform {

struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_HELP = 32651;

// A standard cursor (instance null); null for another id. Standard cursors are shared and never
// destroyed.
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Answers the cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor the window shows now (for tests); null for a dead window.
HCURSOR GetWindowCursor(HWND hwnd);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

} // namespace platform

using platform::HCURSOR;
