// What bounds each benchmark case on this machine: three floors under the
// loop's time per sample, each the time one kind of the loop's work would
// take on its own, measured in the vectors and with the stores the loop
// uses for that case here, each the best of several short runs.
//
//   recursion   one vector of lines' filter recursion, as the loop must
//               compute it: y = (num - rec) / a0 with
//               rec = ((+0 + a1*y[i-1]) + a2*y[i-2]) + ..., every operation
//               rounded on its own. Each output waits for the one before;
//               the other vectors of lines run their chains side by side,
//               so one chain's time per sample is the floor for any L.
//   arithmetic  the case's multiply-add pairs per sample at this machine's
//               peak rate of separate vector multiplies and adds.
//   memory      reading x and writing Y once, a block of samples of each
//               line at a time, as the loop's kernel for the case does.
#ifndef QUORVANE_BENCH_LIMITS_H
#define QUORVANE_BENCH_LIMITS_H

#include <string>

#include "bench_network.h"

// How many runs each floor is the best of.
const int limitRuns = 5;

struct CaseLimits {
  std::string path;          // the loop's path here: "AVX-512", "AVX2", ...
  std::string kernel;        // and its kernel: "per sample", "blocks of 64", ...
  int lanes;                 // doubles per vector on that path
  double peakPairsPerSecond; // measured, per lane summed over the vector
  // Floors in ns per sample; NaN where one could not be measured.
  double recursionNs, arithmeticNs, memoryNs;
};

// The name of the largest floor ("recursion", "arithmetic", "memory") and
// its value.
const char *largestLimit(const CaseLimits &limits);
double largestLimitNs(const CaseLimits &limits);

// Measures the three floors of net's case, reading net's own x. Takes well
// under a second even for the 64-line networks.
CaseLimits measureLimits(const BenchNetwork &net);

#endif
