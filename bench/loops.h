// The loops the benchmark times and what it asks of core about them: the
// straightforward loop, quorvane as every ordinary call asks it (the
// fastest target), and quorvane on a target row forced by name. What ran
// is always the choice the call reported, never worked out here.
#ifndef QUORVANE_BENCH_LOOPS_H
#define QUORVANE_BENCH_LOOPS_H

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_network.h"
#include "core/delay_network_on.h"
#include "core/target_table.h"

struct Loop {
  std::string name;  // "straightforward", "quorvane", "quorvane-avx2", ...
  bool straightforward;
  std::int32_t asked;  // for runDelayNetworkOn: fastestTarget or a row
};

// The straightforward loop, quorvane, and quorvane on each target named by
// --also-target=NAME, which this takes out of argv (and AVX2 unasked where
// the processor has a wider target, since many users' machines have none).
// False, with a message, for a name that is no row this processor runs.
bool loopsToTime(int *argc, char **argv, std::vector<Loop> *loops);

// One render of net, scratch from allocate and release; the straightforward
// loop reports the general kernel.
KernelChoice render(const Loop &loop, const BenchNetwork &net, double *Y, double *ysum,
                    DelayNetworkAllocate allocate, DelayNetworkRelease release);

// What ran, in words: "avx2: blocks of 64, lagged, Y streamed; 4 lanes x 16
// registers; fixed order 2".
std::string describe(const KernelChoice &choice);

// Doubles per vector of what ran: 1 for the scalar kernels.
std::int32_t lanesOf(const KernelChoice &choice);

// The widest native row this processor runs.
const Target *widestTarget();

#endif
