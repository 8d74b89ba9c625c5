// Peak resident memory of one render, in a process of its own so that
// nothing else this program has touched counts: this program started
// afresh as `quorvane_bench --peak-memory-of=CASE,LOOP`, which builds the
// network, creates zeroed outputs as the host hands them over, renders
// once with heap scratch, and reports its address space's high-water mark
// (a new program's own, whatever its parent had touched).
#ifndef QUORVANE_BENCH_PEAK_MEMORY_H
#define QUORVANE_BENCH_PEAK_MEMORY_H

#include "bench/loops.h"

struct PeakMemory {
  double baselineBytes;  // the child before building anything
  double peakBytes;      // the child at its highest
  bool ok;               // the child ran and reported
};

// c is one of renderCases().
PeakMemory measurePeakMemory(const BenchCase &c, const Loop &loop);

// Whether argv is the child's; if so, runs it and sets its exit status.
bool runAsPeakMemoryChild(int argc, char **argv, int *status);

#endif
