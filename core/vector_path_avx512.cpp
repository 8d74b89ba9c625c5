// The vector path with eight lanes, for wide networks. Everything below the
// target pragma is compiled for AVX-512F, and only "avx512f" is named: that
// instruction set has fused multiply-add forms of its own (EVEX vfmadd*,
// for zmm and for scalars), and what keeps them out is contraction being
// off for the whole build, so this file must never be compiled with it on.
// It builds with the baseline flags of any build that picks up the loop's
// sources; runDelayNetworkOn calls it only after cpuid and xgetbv have shown
// that the processor and system support AVX-512F, and only for networks
// wider than the AVX2 per-sample kernel takes (a narrow network in eight
// lanes would leave most of each vector idle, and zmm division is slower
// than ymm division on several processors), so it has the block kernel
// alone.
#include "blocked_plan.h"
#include "delay_network_paths.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

namespace {
#include "lanes_scalar.h"
#include "lanes_avx512.h"
#include "blocked_kernel.h"

// The feedback tile is one vector of samples by eight lines (x86-64: 32
// vector registers) or four (x86: 8), the recursion up to four or two
// vectors of lines side by side. With one vector of samples each gain is
// broadcast straight from memory into its multiply; on the benchmark's 16-
// and 64-line networks that measured 15 to 25 % faster than tiles of two or
// four vectors of samples by four to eight lines, which broadcast the gains
// into registers first. On x86 eight lines spill two accumulators and were
// no faster.
//
// On x86-64 a tile's eight sums and the recursion's state fit the
// registers together, so the tiles run between the next block's recursion
// steps (spreadFeedback; see FeedbackSweep): about 5 % faster at 16 lines
// and 2 % at 64. In x86's eight registers, and in AVX2's sixteen, they
// spilled and ran slower than one stage after the other.
#if defined(__x86_64__)
const int tileVectors = 1, tileLines = 8, recursionVectors = 4;
const bool spreadFeedback = true;
#else
const int tileVectors = 1, tileLines = 4, recursionVectors = 2;
const bool spreadFeedback = false;
#endif
}  // namespace

DelayNetworkKernel runVectorAvx512(const NetworkShapeArgs &net, double *s, double *y) {
  if (runBlocked<Avx512Lanes, tileVectors, tileLines, recursionVectors, spreadFeedback>(net, s, y))
    return delayNetworkBlockKernel;
  return delayNetworkScalarKernel;
}
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
