#pragma once
// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP), turned into a call on the
// event loop: the handler only writes the signal's number into a pipe, and the read end of that
// pipe wakes the event loop, which calls the program's function. Code that runs before the
// event loop turns can ask Received() between its steps.

#include <functional>
#include <memory>

namespace platform {

class QuitSignals {
public:
  // Installs the handlers; onSignal runs on the event loop's thread with the signal's number,
  // once per signal received. One instance at a time.
  explicit QuitSignals(std::function<void(int)> onSignal);
  // Restores the handlers that were there before.
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Whether one of the signals arrived since the handlers were installed.
  static bool Received();

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace platform
