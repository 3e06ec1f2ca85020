#pragma once
// The layer's own messages in Qt's event queue. Inside the ui room only.

#include "platform/ui/messages.h"

namespace platform {

// Creates the object that receives posted messages (once).
void EnsureMessageQueue();
// Puts the message at the end of the event queue: a thread message (null window, WM_QUIT
// among them) or a message to a window, looked up again when it is delivered.
void PostQueueMessage(const MSG& message);
// Keeps a message that must wait while a window is served (window_pump.h), as if posted now;
// it is delivered after the serving.
void HoldBackMessage(const MSG& message);
// Once a serving ended: the messages that waited are delivered in their order before anything
// posted later.
void ReleaseHeldMessages();
// Ends the innermost running message loop with the code, or the next one run (message_loop.cpp).
void QuitInnermostLoop(int code);

} // namespace platform
