#pragma once
// The message loop over the application's event loop, with message filters (a pre-translate
// step that sees every key, mouse, posted and timer message of the layer's windows before the
// window does) and idle handlers (run whenever the event queue is empty, on the event
// dispatcher's about-to-block), and quitting.

#include "platform/ui/messages.h"

#include <vector>

class QEventLoop;

namespace platform {

class MessageFilter {
public:
  virtual ~MessageFilter() = default;
  // True when the filter took the message; the window does not see it then.
  virtual BOOL PreTranslateMessage(MSG* message) = 0;
};

class IdleHandler {
public:
  virtual ~IdleHandler() = default;
  // Called each time the queue has emptied while the loop runs.
  virtual BOOL OnIdle() = 0;
};

class MessageLoop {
public:
  MessageLoop() = default;
  ~MessageLoop();
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  void AddMessageFilter(MessageFilter* filter);
  void RemoveMessageFilter(MessageFilter* filter);
  void AddIdleHandler(IdleHandler* handler);
  void RemoveIdleHandler(IdleHandler* handler);

  // Runs the event loop until WM_QUIT; answers the quit code. A quit posted before the loop runs
  // ends it at once.
  int Run();
  bool IsRunning() const { return running_; }
  // Ends this loop's Run with the code (a modal loop ends so, not through WM_QUIT).
  void Exit(int code);

  // Whether one of the filters takes the message (in the order they were added).
  bool PreTranslate(MSG& message);

private:
  void RunIdleHandlers();

  std::vector<MessageFilter*> filters_;
  std::vector<IdleHandler*> idle_;
  bool running_ = false;
  int level_ = 0;
  QEventLoop* eventLoop_ = nullptr;
};

// The loops of the thread (the program's module keeps its one loop here): the loop registered
// last, or null.
void AddMessageLoop(MessageLoop* loop);
void RemoveMessageLoop(MessageLoop* loop);
MessageLoop* GetMessageLoop();

// Posts WM_QUIT: the running loop (or the next one run) ends with the code.
void PostQuitMessage(int code);

} // namespace platform
