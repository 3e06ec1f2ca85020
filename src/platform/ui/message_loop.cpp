/*
 * Runs message loops on Qt event loops, with a new QEventLoop for each Run, so that loops can
 * nest. Shared static lists hold the registered and the running loops as plain pointers they do
 * not own, without a lock. Messages are offered to the filters of the innermost running loop, and
 * a quit ends the innermost event loop. A quit that comes while none runs is stored for the next
 * Run.
 */
#include "platform/ui/message_loop.h"

#include "platform/ui/message_queue.h"
#include "platform/ui/message_queue_p.h"
#include "platform/ui/window_table_p.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

struct Loops {
  std::vector<MessageLoop*> registered;
  std::vector<MessageLoop*> running; // innermost last
  std::vector<QEventLoop*> eventLoops;
  // Optional, so that a stored quit with code 0 differs from no quit at all.
  std::optional<int> pendingQuit;
};

Loops& State() {
  static Loops loops;
  return loops;
}

// Removes every occurrence, so a filter or handler added twice is gone after one call.
template <class T> void Remove(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// Without this the shared lists would keep a pointer to a destroyed loop.
MessageLoop::~MessageLoop() {
  RemoveMessageLoop(this);
}

void MessageLoop::AddMessageFilter(MessageFilter* filter) {
  if (filter) filters_.push_back(filter);
}

void MessageLoop::RemoveMessageFilter(MessageFilter* filter) {
  Remove(filters_, filter);
}

void MessageLoop::AddIdleHandler(IdleHandler* handler) {
  if (handler) idle_.push_back(handler);
}

void MessageLoop::RemoveIdleHandler(IdleHandler* handler) {
  Remove(idle_, handler);
}

bool MessageLoop::PreTranslate(MSG& message) {
  // A filter may remove itself or others while it runs.
  const std::vector<MessageFilter*> filters = filters_;
  for (MessageFilter* filter : filters) {
    // An earlier filter may have removed this one, and perhaps deleted it, so membership is
    // checked before the call. Filters added meanwhile wait for the next message.
    if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) continue;
    if (filter->PreTranslateMessage(&message)) return true;
  }
  return false;
}

void MessageLoop::RunIdleHandlers() {
  // Only the innermost loop idles: a modal loop above it keeps it waiting. Some event dispatchers
  // announce every wait, also one with events ready: idle time needs the layer's queue empty.
  if (QThread::currentThread()->loopLevel() != level_ || PendingPostedMessages() != 0) return;
  const std::vector<IdleHandler*> handlers = idle_;
  for (IdleHandler* handler : handlers) {
    if (std::find(idle_.begin(), idle_.end(), handler) != idle_.end()) handler->OnIdle();
  }
}

int MessageLoop::Run() {
  Loops& loops = State();
  // Reading the code also clears it, so one early quit ends just one Run.
  if (loops.pendingQuit) {
    const int code = *loops.pendingQuit;
    loops.pendingQuit.reset();
    return code;
  }
  EnsureMessageQueue();
  QEventLoop loop;
  // This is the level that loopLevel reports inside the exec below: 1 for an outermost loop. A
  // modal loop above it raises the level to 2, and the comparison in RunIdleHandlers then fails.
  level_ = QThread::currentThread()->loopLevel() + 1;
  QMetaObject::Connection idle;
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop,
                            [this] { RunIdleHandlers(); });
  running_ = true;
  eventLoop_ = &loop;
  loops.running.push_back(this);
  loops.eventLoops.push_back(&loop);
  // Blocks until the event loop is told to exit; the lines after it undo the registration, as loop
  // is a local object.
  const int code = loop.exec();
  Remove(loops.running, this);
  Remove(loops.eventLoops, &loop);
  running_ = false;
  eventLoop_ = nullptr;
  QObject::disconnect(idle);
  return code;
}

void MessageLoop::Exit(int code) {
  // Outside Run the pointer is null and the call has no effect.
  if (eventLoop_) eventLoop_->exit(code);
}

void AddMessageLoop(MessageLoop* loop) {
  if (loop) State().registered.push_back(loop);
}

void RemoveMessageLoop(MessageLoop* loop) {
  Loops& loops = State();
  Remove(loops.registered, loop);
  Remove(loops.running, loop);
}

MessageLoop* GetMessageLoop() {
  const Loops& loops = State();
  return loops.registered.empty() ? nullptr : loops.registered.back();
}

bool RunMessageFilters(MSG& message) {
  const Loops& loops = State();
  // With no loop running there are no filters to ask, and false lets the message go on.
  if (loops.running.empty()) return false;
  return loops.running.back()->PreTranslate(message);
}

void QuitInnermostLoop(int code) {
  Loops& loops = State();
  // A call with 3 before any loop runs makes the next Run return 3 without processing events.
  if (loops.eventLoops.empty()) {
    loops.pendingQuit = code;
    return;
  }
  loops.eventLoops.back()->exit(code);
}

void PostQuitMessage(int code) {
  // The exit code travels in wParam of a message that belongs to no window.
  PostQueueMessage(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, 0, POINT{}});
}

} // namespace platform
