#pragma once
// Two jobs timed in turns, each on its own, the order alternating: on a shared machine both see
// the same load, so the ratio of their total times holds steadier than two benchmarks run apart.
// The iteration time given to the benchmark is the first job's.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

// Runs the benchmark's iterations; each runs measured() and peer() once. Either may answer false
// to end the run early. Answers the total time of measured() over that of peer() (0 when peer()
// took no time).
template <class Measured, class Peer>
double RunInTurns(benchmark::State& state, Measured measured, Peer peer) {
  using Clock = std::chrono::steady_clock;
  Clock::duration first{}, second{};
  bool measuredFirst = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!(measuredFirst ? measured() : peer())) break;
    const auto t1 = Clock::now();
    if (!(measuredFirst ? peer() : measured())) break;
    const auto t2 = Clock::now();
    const auto measuredTime = measuredFirst ? t1 - t0 : t2 - t1;
    first += measuredTime;
    second += measuredFirst ? t2 - t1 : t1 - t0;
    state.SetIterationTime(std::chrono::duration<double>(measuredTime).count());
    measuredFirst = !measuredFirst;
  }
  if (second.count() <= 0) return 0;
  return std::chrono::duration<double>(first).count() / std::chrono::duration<double>(second).count();
}

} // namespace bench_support
