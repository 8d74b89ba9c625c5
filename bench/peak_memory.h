// Peak resident memory of one render, measured in a child process of its
// own so that nothing else this program has touched counts: the child
// builds the network, creates zeroed outputs as the host does, runs the
// loop once with malloc/free as its scratch allocator, and exits; its
// kernel-reported maximum resident set size is the figure.
#ifndef QUORVANE_BENCH_PEAK_MEMORY_H
#define QUORVANE_BENCH_PEAK_MEMORY_H

#include "bench_network.h"
#include "delay_network.h"

struct PeakMemory {
  double baselineBytes;  // the child before building anything
  double peakBytes;      // the whole child at its highest
  bool ok;               // the child ran and reported
};

// Call before the process has allocated much: the child starts as a copy.
PeakMemory measurePeakMemory(const BenchCase &c,
                             void (*loop)(const double *, std::int32_t, std::int32_t,
                                          const std::int32_t *, const double *,
                                          std::int32_t, const double *, std::int32_t,
                                          const double *, double *, double *,
                                          DelayNetworkAllocate, DelayNetworkRelease));

#endif
