// What the kernel chooser (core/kernel_chooser.h) decided for one call, in
// full: the kernels carry it out and refuse nothing, and the call reports
// it, so that tests and the benchmark read what ran instead of working it
// out again.
#ifndef QUORVANE_CORE_KERNELS_KERNEL_CHOICE_H
#define QUORVANE_CORE_KERNELS_KERNEL_CHOICE_H

#include <cstdint>

// The algorithms. Every one computes the same bits; they differ in how
// they order the work and use the two scratch blocks.
enum Kernel {
  generalKernel,  // the recursion exactly as written, in scalars
  lineKernel,     // a single line, in scalars
  sampleKernel,   // per sample, lanes across lines: narrow networks, delays below the lanes
  blockKernel,    // blocks of samples, lanes across samples: wide networks
  mixedKernel,    // blocks for long lines, a few short lines per sample inside them
};

// No row of the target table: the scalar kernels, which need none.
const std::int32_t noTarget = -1;

struct KernelChoice {
  Kernel kernel;
  std::int32_t target;  // the row of the target table that runs it, or noTarget
  // Per-sample kernel: the vectors of lines held in registers from one
  // sample to the next (1 to 4), or 0 when the lines go through rows.
  std::int32_t lineVectors;
  // Per-sample kernel: some line's delay is below the lane width, so its
  // numerator reads this group's inputs from the history rows (and a
  // delay-0 line its plain signal sample) rather than from the ring alone.
  bool inGroupDelays;
  // The copy with the filter lengths compiled in, or 0: the per-sample
  // kernel's for Nb = Na = fixedOrder, the block kernel's recursion for
  // Na = fixedOrder.
  std::int32_t fixedOrder;
  // Block and mixed kernels: samples per block; whether block b's
  // recursion runs before block b-1's outputs and feedback (blocks of at
  // most half the smallest delay, the long lines' in the mixed kernel,
  // which is always lagged); whether Y is written in whole 64-byte cache lines, and
  // whether those are streamed past the cache.
  std::int32_t blockLength;
  bool lagged;
  bool wholeCacheLines;
  bool streamOutputs;
  // Mixed kernel: the lines whose delay is below this run per sample (see
  // core/kernels/mixed_plan.h); 0 for the other kernels.
  std::int32_t shortBelow;
  // Whether the processor was asked what it supports (at most once a call).
  bool askedProcessor;
};

#endif
