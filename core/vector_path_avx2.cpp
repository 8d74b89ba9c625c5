// The vector path with four lanes. Everything between the target pragmas
// is compiled for AVX2 (never FMA: only "avx2" is named, and contraction is
// off), so this file builds with the baseline flags of any build that
// picks up the loop's sources; the path runs only after cpuid and xgetbv
// have shown that the processor and system support AVX2. The row is made
// outside the pragmas, so that building it needs no AVX2.
#include "delay_network_paths.h"
#include "processor_support.h"

#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "lanes_vector4-inl.h"
#include "kernel_choice-inl.h"

namespace {
DelayNetworkKernel runAvx2(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorKernels<Vector4Lanes>(net, s, y);
}
}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

VectorPath avx2VectorPath() {
  typedef Vector4Lanes S;
  return vectorPathRow("avx2", S::W, S::registers, KernelConfiguration<S>::sampleMostLines,
                       x86HasAvx2, runAvx2, false);
}

#endif
