/*
 * Raises real signals in the test process and checks that QuitSignals passes them to its callback
 * in order, from the event loop, and puts the earlier handler back when destroyed.
 */
#include "platform/base/quit_signals.h"

#include "common/event_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

TEST(QuitSignals, EachSignalReachesTheEventLoopOnceAndTheOldHandlersComeBack) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  std::vector<int> seen;
  {
    // Must exist before the first raise: the default action of these three signals ends the
    // process.
    platform::QuitSignals signals([&seen](int number) { seen.push_back(number); });
    EXPECT_FALSE(platform::QuitSignals::Received());
    std::raise(SIGTERM);
    // The handler only notes it: the call comes from the event loop.
    EXPECT_TRUE(platform::QuitSignals::Received());
    EXPECT_TRUE(seen.empty());
    std::raise(SIGHUP);
    std::raise(SIGINT);
    ASSERT_TRUE(test_common::RunEventLoopUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
