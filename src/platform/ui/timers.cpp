/*
 * Starts and stops QTimers whose ticks reach a window as WM_TIMER or call a procedure directly. A
 * window's timers sit in its WindowRecord and thread timers in a table of their own, and each tick
 * looks its entry up again before it goes through Fire, so a tick for a killed timer or a dead
 * window does nothing. Setting a live timer again reuses its QTimer with a new connection.
 */
#include "platform/ui/timers.h"

#include "platform/base/handle_table.h"
#include "platform/ui/window.h"
#include "platform/ui/window_pump_p.h"
#include "platform/ui/window_table_p.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

int IntervalOf(UINT elapse) {
  // QTimer takes an int, so the upper bound keeps a large UINT from turning negative; an elapse of
  // 0 becomes 10.
  return static_cast<int>(std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF));
}

// A QTimer that goes on a later turn of the loop, so that a timer may be killed from its own
// procedure.
struct ThreadTimer {
  QPointer<QTimer> timer;
  TIMERPROC proc = nullptr;
  ~ThreadTimer() {
    if (timer) {
      timer->stop();
      timer->deleteLater();
    }
  }
};

using Table = HandleTable<ThreadTimer>;

Table& ThreadTimers() {
  static Table* table = new Table(0x7000, 1);
  return *table;
}

void Fire(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  if (proc) {
    if (IsHeldBack(hwnd)) return; // a window is being served: the timer goes again later
    proc(hwnd, WM_TIMER, id, MessageTime());
    return;
  }
  DeliverMessage(MessageOf(hwnd, WM_TIMER, id, 0));
}

UINT_PTR SetThreadTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (!proc) return 0;
  Table& table = ThreadTimers();
  ThreadTimer* entry = table.Find(id);
  if (!entry) {
    auto fresh = std::make_unique<ThreadTimer>();
    fresh->timer = new QTimer;
    entry = fresh.get();
    id = table.Add(std::move(fresh));
  }
  entry->proc = proc;
  // Without this a restart would leave the earlier connection in place, and each timeout would
  // fire twice.
  QObject::disconnect(entry->timer, &QTimer::timeout, nullptr, nullptr);
  QObject::connect(entry->timer, &QTimer::timeout, [id] {
    if (ThreadTimer* live = ThreadTimers().Find(id)) Fire(nullptr, id, live->proc);
  });
  entry->timer->start(IntervalOf(elapse));
  return id;
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (!hwnd) return SetThreadTimer(id, elapse, proc);
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return 0;
  std::unique_ptr<QTimer>& timer = record->timers[id];
  if (!timer) timer = std::make_unique<QTimer>();
  QObject::disconnect(timer.get(), &QTimer::timeout, nullptr, nullptr);
  QObject::connect(timer.get(), &QTimer::timeout, [hwnd, id, proc] {
    if (WindowRecord* live = LookupWindow(hwnd); live && live->timers.count(id))
      Fire(hwnd, id, proc);
  });
  timer->start(IntervalOf(elapse));
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!hwnd) return ThreadTimers().Take(id) ? TRUE : FALSE;
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return FALSE;
  const auto it = record->timers.find(id);
  if (it == record->timers.end()) return FALSE;
  it->second->stop();
  // The timer may be the one whose timeout is running now, so it is handed to the event loop
  // rather than deleted here.
  it->second.release()->deleteLater();
  record->timers.erase(it);
  return TRUE;
}

} // namespace platform
