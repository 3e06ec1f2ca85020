/*
 * Finds the visible direct child of a window that covers a screen point by testing each sibling's
 * window rectangle.
 */
#include "player/child_window_at.h"

#include "platform/ui/window.h"

HWND ChildWindowAt(HWND parent, POINT screen) {
  using namespace platform;
  HWND found = nullptr;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    if (!IsWindowVisible(child) || !GetWindowRect(child, &rect)) continue;
    if (screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top &&
        screen.y < rect.bottom) {
      // The walk goes on after a match, so a later sibling replaces an earlier one.
      found = child;
    }
  }
  return found;
}
