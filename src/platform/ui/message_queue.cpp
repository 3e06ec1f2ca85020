#include "platform/ui/message_queue.h"

#include "platform/ui/message_queue_p.h"
#include "platform/ui/window.h"
#include "platform/ui/window_table_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace platform {

namespace {

const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedEvent : public QEvent {
public:
  explicit PostedEvent(const MSG& message) : QEvent(kPostedType), message_(message) {}
  const MSG& Message() const { return message_; }

private:
  MSG message_;
};

std::size_t& Pending() {
  static std::size_t pending = 0;
  return pending;
}

class Receiver : public QObject {
public:
  bool event(QEvent* event) override {
    if (event->type() != kPostedType) return QObject::event(event);
    --Pending();
    MSG message = static_cast<PostedEvent*>(event)->Message();
    if (message.message == WM_QUIT) {
      QuitInnermostLoop(static_cast<int>(message.wParam));
      return true;
    }
    if (message.hwnd && !IsWindow(message.hwnd)) return true; // gone: dropped
    if (!message.hwnd) {
      RunMessageFilters(message);
      return true;
    }
    DeliverMessage(message);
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
  if (receiver || !QCoreApplication::instance()) return;
  receiver = new Receiver;
  receiver->setParent(QCoreApplication::instance());
}

void PostQueueMessage(const MSG& message) {
  EnsureMessageQueue();
  if (!TheReceiver()) return;
  ++Pending();
  QCoreApplication::postEvent(TheReceiver(), new PostedEvent(message));
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = MessageTime();
  PostQueueMessage(msg);
  return TRUE;
}

std::size_t PendingPostedMessages() {
  return Pending();
}

} // namespace platform
