#pragma once
// Serving one window while the program is busy outside a message loop (a long task on the GUI
// thread that wants its progress window to stay alive): what waits for that window and its
// children is handled now, as a PeekMessage loop for that one window would.

#include "platform/ui/window.h"

namespace platform {

// Handles what is waiting for the window and its children: showing and exposure by the window
// system, repaints (the window's own WM_PAINT), size and move reports, and the messages posted
// to them, each through the window's own handler. Everything for other windows waits, in its
// order: their posted messages and thread messages (WM_QUIT among them) are delivered after
// the serving and before anything posted later, their repaints, size reports and close requests
// come after it. Input (mouse, keys) and timers of every window stay queued; Qt's own queued
// calls of other objects may run. FALSE for a dead window or while a window is already being
// served (a serving does not nest).
BOOL PumpWindowMessages(HWND hwnd);

} // namespace platform
