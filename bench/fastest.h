// What every benchmark here shares: real time (the loop is one thread, and
// fresh pages are the system's time), and a "fastest" statistic beside the
// mean and median of the repetitions, since a shared machine only ever
// slows a run down. Every counter is one that is better smaller (times per
// sample, per page, per pair), so that statistic applies to them too.
#ifndef QUORVANE_BENCH_FASTEST_H
#define QUORVANE_BENCH_FASTEST_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline benchmark::internal::Benchmark *timedAsHere(benchmark::internal::Benchmark *b,
                                                   benchmark::TimeUnit unit) {
  return b->Unit(unit)->UseRealTime()->ComputeStatistics(
      "fastest",
      [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

// Seconds per one of the `count` things each iteration does, as a counter
// (shown as "per_sample=7.8ns").
inline benchmark::Counter timePer(double count) {
  return benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#endif
