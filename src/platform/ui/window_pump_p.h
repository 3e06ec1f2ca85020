#pragma once
// What the rest of the room asks of a serving in progress (window_pump.h). Inside the ui room
// only.

#include "platform/base/window_handle.h"

namespace platform {

// Whether a window is being served.
bool IsServingWindow();
// True while a window is served and hwnd (null: a thread message) is neither it nor one of its
// children: what would reach hwnd's handler from the event queue must wait.
bool IsHeldBack(HWND hwnd);
// A window whose repaint, size or move report waited; it gets them once the serving ends.
void NoteHeldBackWindow(HWND hwnd);

} // namespace platform
