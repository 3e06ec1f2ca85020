#pragma once
// Waiting in tests on the Qt event loop: never by time alone.

#include <functional>

namespace test_common {

// Runs the event loop until done() holds or a generous bound passes; answers done().
bool RunEventLoopUntil(const std::function<bool()>& done, int boundMs = 10000);

// Lets the event loop run for a while, for events that must not come.
void RunEventLoopFor(int ms);

} // namespace test_common
