// Outputs as a host creates them for each call: zeroed memory on pages the
// process has never touched, so the loop's first write to each page waits
// for the system to find and clear one. Mapped afresh for every render and
// unmapped after it, and left to the system as it hands them out: how the
// host's memory is mapped is not the loop's to change.
#ifndef QUORVANE_BENCH_FRESH_OUTPUTS_H
#define QUORVANE_BENCH_FRESH_OUTPUTS_H

#include <cstddef>
#include <cstdint>

struct FreshOutputs {
  double *Y, *ysum;  // N x L and N doubles of +0; null when mapping failed
  std::size_t bytesY, bytesSum;
};

FreshOutputs createFreshOutputs(std::int32_t N, std::int32_t L);
void releaseFreshOutputs(FreshOutputs &outputs);

// The fresh-pages floor of one render's outputs, in ns per sample: the
// best of `runs` times to write one double into every page of freshly
// created outputs of N x L and N doubles, which is all the system's part
// of the loop's first touch.
double freshPagesNs(std::int32_t N, std::int32_t L, int runs);

#endif
