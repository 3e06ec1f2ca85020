#pragma once
// The notification records of hosted controls that the player routes to the objects owning
// them: the header of WM_NOTIFY and the link notification of rich text; the window layer does
// not define them.

#include "platform/ui/messages.h"

// The notification code of WM_COMMAND for a changed edit control.
inline constexpr int kEditChange = 0x300;
// The WM_NOTIFY code of a link clicked in rich text.
inline constexpr UINT kEditLinkNotification = 0x70B;

// The header every WM_NOTIFY record starts with.
struct ControlNotifyHeader {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

// The link notification: the mouse or key message that hit the link.
struct ControlLinkNotify {
  ControlNotifyHeader header;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LONG firstChar = 0;
  LONG lastChar = 0;
};
