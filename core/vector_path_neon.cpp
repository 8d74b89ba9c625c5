// The vector path with two lanes on arm64: NEON is part of every arm64
// processor, so it needs no run-time check. The same kernels as on x86
// over the same two-lane type: the same sums in the same order, and so the
// same bits.
#include "delay_network_paths.h"
#include "processor_support.h"

#if defined(__aarch64__)

#include "lanes_vector2-inl.h"
#include "kernel_choice-inl.h"

namespace {
DelayNetworkKernel runNeon(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorKernels<Vector2Lanes>(net, s, y);
}
}  // namespace

VectorPath neonVectorPath() {
  typedef Vector2Lanes S;
  return vectorPathRow("neon", S::W, S::registers, KernelConfiguration<S>::sampleMostLines,
                       alwaysSupported, runNeon, false);
}

#endif
