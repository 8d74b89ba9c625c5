// Peak resident memory of one render, measured in a child process of its
// own so that nothing else this program has touched counts: the child
// builds the network, creates zeroed outputs as the host does, runs the
// loop once with the benchmark's scratch (scratch.h), and exits; its
// kernel-reported maximum resident set size is the figure.
#ifndef QUORVANE_BENCH_PEAK_MEMORY_H
#define QUORVANE_BENCH_PEAK_MEMORY_H

#include "bench_network.h"

struct PeakMemory {
  double baselineBytes;  // the child before building anything
  double peakBytes;      // the whole child at its highest
  bool ok;               // the child ran and reported
};

// One render of net into outputs of +0, scratch from allocateScratch.
typedef void (*Render)(const BenchNetwork &net, double *Y, double *ysum);

// Call before the process has allocated much: the child starts as a copy.
PeakMemory measurePeakMemory(const BenchCase &c, Render render);

#endif
