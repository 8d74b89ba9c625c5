// A target's kernel configuration and the function that carries out a
// choice on it, from its lane type alone: the lane count and the register
// budget the lanes carry pick the groups of lines, the feedback tiles and
// whether the feedback runs between recursion steps. A portable lane type
// with the same width and budget as a native one therefore runs exactly
// the native configuration. The target's row reads the configuration's
// constants, never its functions, which are compiled for the target's
// instruction set.
//
// Re-included once per instruction set (see lanes_scalar-inl.h); the lane
// header for S comes first.
#ifndef QUORVANE_CORE_KERNELS_TARGET_KERNELS_INL_H
#define QUORVANE_CORE_KERNELS_TARGET_KERNELS_INL_H

#include "core/kernels/block_kernel-inl.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/mixed_kernel-inl.h"
#include "core/kernels/network.h"
#include "core/kernels/sample_kernel-inl.h"

namespace {

// What was measured on x86 (8 vector registers), x86-64 (16) and AVX-512
// on x86-64 (32):
//  - narrow networks run per sample in up to four vectors of lines (two in
//    8 registers); eight lanes have no per-sample kernel, since a narrow
//    network would leave most of each vector idle and zmm division is
//    slower than ymm division on several processors;
//  - the block kernel's feedback tile is two vectors of samples by four
//    lines (two in 8 registers), and in eight lanes one vector of samples
//    by eight lines (four in 8 registers), whose gains are then broadcast
//    straight from memory into each multiply;
//  - up to four vectors of lines run their recursion side by side (two in
//    8 registers);
//  - a lagged block's tiles run after the next block's recursion, not
//    between its steps: with 16 registers the two spilled; with 32 and
//    eight lanes they fit, but on a Zen 5 (AVX-512) running tiles between
//    recursion steps was still 20-35 % slower at 16 and 64 lines, first
//    and third order, with true divisions too, than one stage after the
//    other (and 3 % slower in the mixed kernel's blocks, AVX2).
// FixedOrders: whether the copies with the filter lengths compiled in are
// built (a build policy: builds that only check behaviour leave them out,
// see loop_hints.h, and so do the portable stand-ins, whose native rows'
// tests run them).
template <class S, bool FixedOrders = QUORVANE_FIXED_ORDERS>
struct KernelConfiguration {
  static const int lanes = S::W;
  static const int registers = S::registers;
  static const bool wide = S::W >= 8;
  static const int sampleGroups = wide ? 0 : S::registers >= 16 ? 4 : 2;
  static const int tileVectors = wide ? 1 : 2;
  static const int tileLines = wide ? (S::registers >= 32 ? 8 : 4) : (S::registers >= 16 ? 4 : 2);
  static const int recursionVectors = S::registers >= 16 ? 4 : 2;
  // The most lines the per-sample kernel holds in registers; 0 when there
  // is no per-sample kernel.
  static const int sampleMostLines = sampleGroups * S::W;
  static const bool sampleFixedOrders = FixedOrders && sampleGroups > 0;
  static const bool blockFixedOrders = QUORVANE_FIXED_ORDERS;

  // Carries out a choice of the per-sample, block or mixed kernel.
  static void run(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                  double *s, double *y) {
    if constexpr (sampleGroups > 0) {
      if (choice.kernel == sampleKernel)
        return runSampleKernel<S, sampleGroups, sampleFixedOrders>(call, shape, choice, s, y);
    }
    if (choice.kernel == mixedKernel)
      return runMixedKernel<S, tileVectors, tileLines, recursionVectors>(call, shape, choice, s, y);
    runBlockKernel<S, tileVectors, tileLines, recursionVectors>(call, shape, choice, s, y);
  }
};

}  // namespace

#endif
