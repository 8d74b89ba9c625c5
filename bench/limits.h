// What bounds each benchmark case on this machine: three floors under the
// loop's time per sample, each the time one kind of the loop's work would
// take on its own, each the best of several short runs.
//
//   recursion   one vector of lines' filter recursion, as the loop must
//               compute it: y = (num - rec) / a0 with
//               rec = ((+0 + a1*y[i-1]) + a2*y[i-2]) + ..., every operation
//               rounded on its own. Each output waits for the one before;
//               the other vectors of lines run their chains side by side,
//               so one chain's time per sample is the floor for any L.
//   arithmetic  the case's multiply-add pairs per sample at this machine's
//               peak rate of separate vector multiplies and adds, in the
//               widest vectors the loop uses here.
//   memory      reading x and writing Y once, a block of samples of each
//               line at a time, with the stores the loop's kernel for the
//               case uses.
// The recursion and the memory floor run in the vectors the loop runs the
// case in.
#ifndef QUORVANE_BENCH_LIMITS_H
#define QUORVANE_BENCH_LIMITS_H

#include <string>

#include "bench_network.h"
#include "loop_paths.h"

// How many runs each floor is the best of; the arithmetic peak, measured
// once for every case and only a few milliseconds a run, takes more.
const int limitRuns = 5;
const int peakRuns = 25;

struct ArithmeticPeak {
  std::string path;       // the widest path the processor runs, as the loop names it
  double pairsPerSecond;  // multiply-add pairs, lanes counted singly
};

struct CaseLimits {
  std::string path;    // the path the loop ran the case on
  std::string kernel;  // and its kernel: "per sample", "blocks of 64", ...
  // Floors in ns per sample; NaN where one could not be measured (the
  // recursion when Na = 1: there is none).
  double recursionNs, arithmeticNs, memoryNs;
};

// Measured once for all cases.
ArithmeticPeak measureArithmeticPeak();

// The name of the largest floor ("recursion", "arithmetic", "memory") and
// its value.
const char *largestLimit(const CaseLimits &limits);
double largestLimitNs(const CaseLimits &limits);

// Measures the floors of case c, whose network is net, as the loop ran it
// (ran: the path and kernel of a timed render), reading net's own x. Takes
// well under a second even for the 64-line networks.
CaseLimits measureLimits(const BenchCase &c, const BenchNetwork &net, const LoopRun &ran,
                         const ArithmeticPeak &peak);

#endif
