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
#include "vector_path_choice.h"
}  // namespace

std::int32_t sampleKernelSse2MostLines() { return sampleGroups * Sse2Lanes::W; }

DelayNetworkKernel runVectorSse2(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorPath<Sse2Lanes>(net, s, y);
}
