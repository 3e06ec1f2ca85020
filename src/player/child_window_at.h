#pragma once
// The child window under a screen point: the window layer answers only top-level windows there.

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

// The visible child of parent (not a grandchild) whose rectangle holds the screen point; the
// child created last wins where children overlap. Null for none.
HWND ChildWindowAt(HWND parent, POINT screen);
