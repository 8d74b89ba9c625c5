// The vector path with two lanes on x86: SSE2 is part of every processor
// this module is built for, so it needs no run-time check.
#include "delay_network_paths.h"
#include "processor_support.h"

#if defined(__x86_64__) || defined(__i386__)

#include "lanes_vector2-inl.h"
#include "kernel_choice-inl.h"

namespace {
DelayNetworkKernel runSse2(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorKernels<Vector2Lanes>(net, s, y);
}
}  // namespace

VectorPath sse2VectorPath() {
  typedef Vector2Lanes S;
  return vectorPathRow("sse2", S::W, S::registers, KernelConfiguration<S>::sampleMostLines,
                       alwaysSupported, runSse2, false);
}

#endif
