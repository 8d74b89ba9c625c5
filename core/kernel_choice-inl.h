// Which kernel a vector path runs, and in what configuration, from its lane
// type alone (a path's table row reads the configuration's constants, never
// its functions, which are compiled for the path's instruction set): the lane count and the register budget the lanes carry pick
// the groups of lines, the feedback tiles and whether the feedback runs
// between recursion steps. A portable lane type with the same width and
// budget as a native one therefore runs exactly the native configuration.
//
// Re-included once per instruction set (see lanes_scalar-inl.h); the lane
// header for S comes first.
#ifndef QUORVANE_CORE_KERNEL_CHOICE_INL_H
#define QUORVANE_CORE_KERNEL_CHOICE_INL_H

#include "blocked_kernel-inl.h"
#include "delay_network_paths.h"
#include "sample_kernel-inl.h"

namespace {

// What was measured on x86 (8 vector registers), x86-64 (16) and AVX-512
// on x86-64 (32):
//  - narrow networks run per sample in up to four vectors of lines (two in
//    8 registers), as far as sampleReach allows for their delays, and wider
//    ones with a delay below sampleRowsBelowDelay through rows; eight
//    lanes have no per-sample kernel, since a narrow network would leave
//    most of each vector idle and zmm division is slower than ymm division
//    on several processors;
//  - the block kernel's feedback tile is two vectors of samples by four
//    lines (two in 8 registers), and in eight lanes one vector of samples
//    by eight lines (four in 8 registers), whose gains are then broadcast
//    straight from memory into each multiply: 15 to 25 % faster at 16 and
//    64 lines than tiles of two or four vectors of samples;
//  - up to four vectors of lines run their recursion side by side (two in
//    8 registers);
//  - with 32 registers and eight lanes a tile's sums and the recursion's
//    state fit the registers together, so a lagged block's tiles run
//    between the next block's recursion steps (see FeedbackSweep): about
//    5 % faster at 16 lines and 2 % at 64; with 16 registers they spilled
//    and ran slower than one stage after the other.
template <class S>
struct KernelConfiguration {
  static const bool wide = S::W >= 8;
  static const int sampleGroups = wide ? 0 : S::registers >= 16 ? 4 : 2;
  static const int tileVectors = wide ? 1 : 2;
  static const int tileLines = wide ? (S::registers >= 32 ? 8 : 4) : (S::registers >= 16 ? 4 : 2);
  static const int recursionVectors = S::registers >= 16 ? 4 : 2;
  static const bool spreadFeedback = wide && S::registers >= 32;
  // The most lines the per-sample kernel holds in registers; 0 when there
  // is no per-sample kernel.
  static const int sampleMostLines = sampleGroups * S::W;
};

// Narrow networks and those with very short delays run per sample, the
// others in blocks; the kernel that ran, or delayNetworkScalarKernel,
// having written nothing but scratch, when the network suits neither.
template <class S>
DelayNetworkKernel runVectorKernels(const NetworkShapeArgs &net, double *s, double *y) {
  typedef KernelConfiguration<S> K;
  // A single line is one recursion chain, which lanes would not shorten.
  if (runSingleLinePath(net, s, y)) return delayNetworkLineKernel;
  if constexpr (K::sampleGroups > 0) {
    if (runsPerSample(K::sampleMostLines, net.L, net.dMin) &&
        runSamplePath<S, K::sampleGroups>(net, s, y))
      return delayNetworkSampleKernel;
  }
  if (runBlocked<S, K::tileVectors, K::tileLines, K::recursionVectors, K::spreadFeedback>(net, s, y))
    return delayNetworkBlockKernel;
  return delayNetworkScalarKernel;
}

}  // namespace

#endif
