/*
 * Turns a Unix signal into an ordinary function call by way of a pipe. The handler may do only
 * async-signal-safe work, so it sets a flag and writes one byte; a notifier on the read end later
 * drains the pipe and calls the stored function. The flag and the write end are globals because a
 * handler gets no context of its own.
 */
#include "platform/base/quit_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler, read by the event loop; -1 while no instance is installed.
std::atomic<int> g_writeEnd{-1};
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int number) {
  // write may change errno, and the interrupted code may be about to read its own.
  const int saved = errno;
  g_received = 1;
  const int fd = g_writeEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a wake-up: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

} // namespace

struct QuitSignals::State {
  std::function<void(int)> onSignal;
  std::array<int, 2> pipe{-1, -1};
  std::array<struct sigaction, kSignals.size()> previous{};
  std::unique_ptr<QSocketNotifier> notifier;
};

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : state_(std::make_unique<State>()) {
  state_->onSignal = std::move(onSignal);
  g_received = 0;
  // Without a pipe the handlers are still installed, and Received() alone reports a signal.
  // Non-blocking ends keep the handler from hanging on a full pipe and let the drain loop stop at
  // an empty one.
  if (::pipe2(state_->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) state_->pipe = {-1, -1};
  if (state_->pipe[0] >= 0) {
    state_->notifier =
        std::make_unique<QSocketNotifier>(state_->pipe[0], QSocketNotifier::Read);
    State* state = state_.get();
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [state] {
      unsigned char bytes[64];
      ssize_t count = 0;
      while ((count = ::read(state->pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
          if (state->onSignal) state->onSignal(bytes[i]);
        }
      }
    });
  }
  // Published before the handlers go in, so a signal that arrives at once finds the pipe.
  g_writeEnd.store(state_->pipe[1], std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &state_->previous[i]);
  }
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &state_->previous[i], nullptr);
  }
  g_writeEnd.store(-1, std::memory_order_relaxed);
  state_->notifier.reset();
  for (int fd : state_->pipe) {
    if (fd >= 0) ::close(fd);
  }
}

bool QuitSignals::Received() {
  return g_received != 0;
}

} // namespace platform
