#pragma once
// The handle of a player window as code outside the window layer sees it: an opaque pointer that
// only the window layer can look into. The main window is the platform integration's answer
// (integration.h); until the player's first window exists it is null.

namespace platform {

struct HWND__;
using HWND = HWND__*;

// The player's current main window, or null before the first player window exists.
HWND GetMainWindowHandle();

} // namespace platform

using platform::HWND;
