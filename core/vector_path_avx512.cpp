// The vector path with eight lanes, for wide networks. Everything between
// the target pragmas is compiled for AVX-512F, and only "avx512f" is named:
// that instruction set has fused multiply-add forms of its own (EVEX
// vfmadd*, for zmm and for scalars), and what keeps them out is
// contraction being off for the whole build, so this file must never be
// compiled with it on. It builds with the baseline flags of any build that
// picks up the loop's sources; the path runs only after cpuid and xgetbv
// have shown that the processor and system support AVX-512F, and only for
// networks wider than the four-lane per-sample kernel takes (see
// kernel_choice-inl.h for the configuration eight lanes get). The row is
// made outside the pragmas, so that building it needs no AVX-512.
#include "delay_network_paths.h"
#include "processor_support.h"

#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

#include "lanes_vector8-inl.h"
#include "kernel_choice-inl.h"

namespace {
DelayNetworkKernel runAvx512(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorKernels<Vector8Lanes>(net, s, y);
}
}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

VectorPath avx512VectorPath() {
  typedef Vector8Lanes S;
  return vectorPathRow("avx512", S::W, S::registers, KernelConfiguration<S>::sampleMostLines,
                       x86HasAvx512, runAvx512, false);
}

#endif
