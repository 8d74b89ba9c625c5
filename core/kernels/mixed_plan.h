// The mixed kernel's share of the network: which lines run per sample.
//
// A network whose delays are all long except a few runs in blocks as long
// as its long lines' shortest delay allows, while its short lines (those
// whose delay is below the choice's shortBelow) run per sample inside each
// block: their filters and their rows of the feedback, each sum still in
// its order. Only a short line's own chain (its output, the rest of its
// feedback sum, its numerator, its division) then waits from one sample
// to the next; the long lines' work runs around it.
#ifndef QUORVANE_CORE_KERNELS_MIXED_PLAN_H
#define QUORVANE_CORE_KERNELS_MIXED_PLAN_H

#include <cstdint>

#include "core/kernels/network.h"

// The most short lines the kernel takes: each costs a scalar pass through
// all L feedback terms a sample, so past a few the per-sample kernel's
// lanes win.
const std::int32_t mixedKernelMostShortLines = 4;

// The lines whose delay is below shortBelow, in increasing index, and the
// smallest delay of the others (the one their blocks must keep within);
// count is 0 when no line or every line is short.
struct MixedSplit {
  std::int32_t count;
  std::int32_t line[mixedKernelMostShortLines];
  std::int32_t longDelayMin;
};

// The split, or a count of 0 when there are more short lines than the
// kernel takes, none, or no long line.
MixedSplit splitShortLines(const NetworkShape &shape, std::int32_t shortBelow);

#endif
