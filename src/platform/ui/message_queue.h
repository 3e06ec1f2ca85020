#pragma once
// Posted messages: delivered in this process on a later turn of the event loop, through the
// message filters of the running loop to the window. A message posted to a window that is gone
// by then is dropped. What is posted carries values and handles only: the receiver never
// dereferences a pointer from a posted message, since its sender may be gone.

#include "platform/ui/messages.h"

namespace platform {

// FALSE for a dead window. A null window posts a message for the message filters alone.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Messages posted and not yet delivered (for tests).
std::size_t PendingPostedMessages();

} // namespace platform
