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
#include "vector_path_choice.h"
}  // namespace

std::int32_t sampleKernelAvx2MostLines() { return sampleGroups * Avx2Lanes::W; }

DelayNetworkKernel runVectorAvx2(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorPath<Avx2Lanes>(net, s, y);
}
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
