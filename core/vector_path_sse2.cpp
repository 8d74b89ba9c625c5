// The vector path with two lanes: SSE2 is part of every processor this
// module is built for, so this file needs no run-time check.
#include "blocked_plan.h"
#include "delay_network_paths.h"
#include "sample_plan.h"

namespace {
#include "lanes_scalar.h"
#include "lanes_sse2.h"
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

std::int32_t sampleKernelSse2MostLines() { return sampleGroups * Sse2Lanes::W; }

DelayNetworkKernel runVectorSse2(const NetworkShapeArgs &net, double *s, double *y) {
  if (net.L <= sampleGroups * Sse2Lanes::W && runSamplePath<Sse2Lanes, sampleGroups>(net, s, y))
    return delayNetworkSampleKernel;
#if defined(__x86_64__)
  if (runBlocked<Sse2Lanes, 2, 4, 4>(net, s, y)) return delayNetworkBlockKernel;
#else
  if (runBlocked<Sse2Lanes, 2, 2, 2>(net, s, y)) return delayNetworkBlockKernel;
#endif
  return delayNetworkScalarKernel;
}
