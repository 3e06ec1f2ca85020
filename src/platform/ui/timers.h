#pragma once
// Window timers (WM_TIMER to the window, or the timer procedure, keyed by the window and the
// caller's id) and thread timers (the procedure, keyed by a unique id the layer gives), on
// QTimer. Intervals below 10 ms run at 10 ms. A window's timers die with it.

#include "platform/ui/messages.h"

namespace platform {

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

inline constexpr UINT USER_TIMER_MINIMUM = 10;

// With a window: starts (or restarts with the new interval) the window's timer id and answers
// id (0 for a dead window). Without a window: a thread timer that calls proc; answers its new
// unique id, or restarts the live thread timer that id names. 0 when a thread timer has no
// procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// FALSE when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

} // namespace platform

using platform::TIMERPROC;
