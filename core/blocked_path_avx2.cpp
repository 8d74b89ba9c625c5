// The blocked path with four lanes. Everything below the target pragma is
// compiled for AVX2 (never FMA: only "avx2" is named, and contraction is
// off), so this file builds with the baseline flags of any build that picks
// up the loop's sources; runDelayNetworkOn calls it only after cpuid and
// xgetbv have shown that the processor and system support AVX2.
#include "blocked_plan.h"
#include "delay_network_paths.h"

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
}  // namespace

// x86 has 8 vector registers, x86-64 16: the tiles are sized to fit.
bool runBlockedAvx2(const NetworkShapeArgs &net, double *s, double *y) {
#if defined(__x86_64__)
  return runBlocked<Avx2Lanes, 2, 4, 4>(net, s, y);
#else
  return runBlocked<Avx2Lanes, 2, 2, 2>(net, s, y);
#endif
}
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
