/*
 * Carries messages from PostMessage to their windows through Qt's event queue. Each post becomes a
 * PostedEvent for one Receiver, whose event() runs on a later turn of the loop and passes the
 * message to Deliver. A message that arrives while its window must wait goes into the shared
 * Queue. ReleaseHeldMessages then posts empty wake-up events, so that one event is on its way for
 * every held message.
 */
#include "platform/ui/message_queue.h"

#include "platform/ui/message_queue_p.h"
#include "platform/ui/window.h"
#include "platform/ui/window_pump_p.h"
#include "platform/ui/window_table_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <optional>

namespace platform {

namespace {

const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A posted message, or (without one) a wake-up for a message that was held back.
class PostedEvent : public QEvent {
public:
  PostedEvent() : QEvent(kPostedType) {}
  explicit PostedEvent(const MSG& message) : QEvent(kPostedType), message_(message) {}
  const std::optional<MSG>& Message() const { return message_; }

private:
  std::optional<MSG> message_;
};

struct Queue {
  // Goes up once when a message is posted or held back and down once in Deliver; moving a message
  // into held leaves it alone.
  std::size_t pending = 0; // posted and neither delivered nor dropped (held ones included)
  // Messages that waited while a window was served, in their order, and the wake-ups in the
  // event queue that will deliver them.
  std::deque<MSG> held;
  // Lets ReleaseHeldMessages post just the missing wake-ups when it is called again before the
  // earlier ones arrived.
  std::size_t wakes = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void Deliver(MSG message) {
  // Counted down before any handler runs, so a handler that asks for the pending count no longer
  // sees its own message.
  --TheQueue().pending;
  if (message.message == WM_QUIT) {
    QuitInnermostLoop(static_cast<int>(message.wParam));
    return;
  }
  if (message.hwnd && !IsWindow(message.hwnd)) return; // gone: dropped
  if (!message.hwnd) {
    RunMessageFilters(message);
    return;
  }
  DeliverMessage(message);
}

class Receiver : public QObject {
public:
  bool event(QEvent* event) override {
    if (event->type() != kPostedType) return QObject::event(event);
    Queue& queue = TheQueue();
    const std::optional<MSG>& incoming = static_cast<PostedEvent*>(event)->Message();
    // A wake-up is used up even if serving has begun again and it delivers nothing; the next
    // release replaces it.
    if (!incoming) --queue.wakes;
    if (incoming && IsHeldBack(incoming->hwnd)) {
      queue.held.push_back(*incoming);
      return true;
    }
    // What waited goes before anything posted later.
    if (!IsServingWindow() && !queue.held.empty()) {
      // One event delivers one message. With A and B held and two wake-ups queued, a new C joins
      // the end and A goes out; the wake-ups then deliver B and C.
      if (incoming) queue.held.push_back(*incoming);
      const MSG first = queue.held.front();
      // Removed before delivery, because the handler may run a nested loop that enters this method
      // again.
      queue.held.pop_front();
      Deliver(first);
      return true;
    }
    if (incoming) Deliver(*incoming);
    return true;
  }
};

Receiver*& TheReceiver() {
  static Receiver* receiver = nullptr;
  return receiver;
}

} // namespace

void EnsureMessageQueue() {
  Receiver*& receiver = TheReceiver();
  // Without an application object nothing is created, and a later call tries again.
  if (receiver || !QCoreApplication::instance()) return;
  receiver = new Receiver;
  receiver->setParent(QCoreApplication::instance());
}

void PostQueueMessage(const MSG& message) {
  EnsureMessageQueue();
  if (!TheReceiver()) return;
  ++TheQueue().pending;
  QCoreApplication::postEvent(TheReceiver(), new PostedEvent(message));
}

void HoldBackMessage(const MSG& message) {
  Queue& queue = TheQueue();
  ++queue.pending;
  queue.held.push_back(message);
}

void ReleaseHeldMessages() {
  Queue& queue = TheQueue();
  if (!TheReceiver()) return;
  for (; queue.wakes < queue.held.size(); ++queue.wakes)
    QCoreApplication::postEvent(TheReceiver(), new PostedEvent);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  PostQueueMessage(MessageOf(hwnd, message, wParam, lParam));
  return TRUE;
}

std::size_t PendingPostedMessages() {
  return TheQueue().pending;
}

} // namespace platform
