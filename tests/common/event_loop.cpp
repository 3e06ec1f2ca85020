/*
 * Spins a nested Qt event loop, so timers and events are delivered while the test waits.
 */
#include "common/event_loop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace test_common {

bool RunEventLoopUntil(const std::function<bool()>& done, int boundMs) {
  if (done()) return true;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (done() || clock.elapsed() > boundMs) loop.quit();
  });
  tick.start();
  loop.exec();
  // The loop may have quit on the bound alone, so the condition is asked again.
  return done();
}

void RunEventLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

} // namespace test_common
