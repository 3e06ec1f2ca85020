#pragma once
// The handle of a player window as code outside the window layer sees it: an opaque pointer that
// only the window layer can look into. The main window is the platform integration's answer
// (integration.h); until the player's first window exists it is null.

#include <functional>

namespace platform {

struct HWND__;
using HWND = HWND__*;

// The player's current main window, or null before the first player window exists.
HWND GetMainWindowHandle();

// Sets the function that enables or disables a window for input (an empty function restores the
// default, which does nothing: without a window layer there is nothing to disable).
void SetWindowEnableFunction(std::function<void(HWND, bool)> function);
// Enables or disables a window through that function; a null window is left alone.
void EnableWindowHandle(HWND window, bool enable);

// Disables a window for its lifetime and enables it again when it goes (null: nothing).
class ScopedWindowDisabler {
public:
  explicit ScopedWindowDisabler(HWND window) : window_(window) {
    EnableWindowHandle(window_, false);
  }
  ~ScopedWindowDisabler() { EnableWindowHandle(window_, true); }
  ScopedWindowDisabler(const ScopedWindowDisabler&) = delete;
  ScopedWindowDisabler& operator=(const ScopedWindowDisabler&) = delete;

private:
  HWND window_;
};

} // namespace platform

using platform::HWND;
