#pragma once
// The fixed ids and codes by which navigation and window actions name what they ask the player
// for: the target windows relative to the action, the navigation kinds of an open-page request
// and the kinds of a window-manager request. Both the actions and the player read them.

#include "platform/base/types.h"

// The window that contains the action's object.
inline constexpr GUID GUID_ACTION_WINDOW{
    0xEFEFEFEF, 0x2222, 0x4B8E, {0x95, 0x52, 0x6C, 0x41, 0x94, 0x03, 0x38, 0x6D}};
// The window that holds the page containing the action's object.
inline constexpr GUID GUID_ACTION_PAGE_WINDOW{
    0xEFEFEFEF, 0x1111, 0x4B8E, {0x95, 0x52, 0x6C, 0x41, 0x94, 0x03, 0x38, 0x6D}};

enum OpenPageNavigationKind : int {
  OpenPageById = 0,
  OpenPageNext = 1,
  OpenPagePrevious = 2,
  OpenPageFirst = 3,
  OpenPageLast = 4,
  OpenPageHistoryForward = 5,
  OpenPageHistoryBack = 6,
};

enum WindowManagerKind : int {
  WindowManagerClose = 1,
  WindowManagerDragArea = 2,
  WindowManagerMinimize = 3,
  WindowManagerRestore = 4,
  WindowManagerToggleMinimized = 5,
  WindowManagerHide = 6,
  WindowManagerShow = 7,
  WindowManagerToggleHidden = 8,
};
