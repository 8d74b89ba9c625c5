// The vector path with four lanes. Everything below the target pragma is
// compiled for AVX2 (never FMA: only "avx2" is named, and contraction is
// off), so this file builds with the baseline flags of any build that picks
// up the loop's sources; runDelayNetworkOn calls it only after cpuid and
// xgetbv have shown that the processor and system support AVX2.
#include "blocked_plan.h"
#include "delay_network_paths.h"
#include "sample_plan.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {
#include "lanes_scalar.h"
#include "lanes_avx2.h"
#include "blocked_kernel.h"
#include "sample_kernel.h"

// Narrow networks run per sample, wide ones in blocks. x86 has 8 vector
// registers, x86-64 16: the groups of lines and the feedback tiles are
// sized to fit.
#if defined(__x86_64__)
const int sampleGroups = 3;
#else
const int sampleGroups = 2;
#endif
}  // namespace

std::int32_t sampleKernelAvx2MostLines() { return sampleGroups * Avx2Lanes::W; }

DelayNetworkKernel runVectorAvx2(const NetworkShapeArgs &net, double *s, double *y) {
  if (net.L <= sampleGroups * Avx2Lanes::W && runSamplePath<Avx2Lanes, sampleGroups>(net, s, y))
    return delayNetworkSampleKernel;
#if defined(__x86_64__)
  if (runBlocked<Avx2Lanes, 2, 4, 4>(net, s, y)) return delayNetworkBlockKernel;
#else
  if (runBlocked<Avx2Lanes, 2, 2, 2>(net, s, y)) return delayNetworkBlockKernel;
#endif
  return delayNetworkScalarKernel;
}
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
