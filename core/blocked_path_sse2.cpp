// The blocked path with two lanes: SSE2 is part of every processor this
// module is built for, so this file needs no run-time check.
#include "blocked_plan.h"
#include "delay_network_paths.h"

namespace {
#include "lanes_scalar.h"
#include "lanes_sse2.h"
#include "blocked_kernel.h"
}  // namespace

// x86 has 8 vector registers, x86-64 16: the tiles are sized to fit.
bool runBlockedSse2(const NetworkShapeArgs &net, double *s, double *y) {
#if defined(__x86_64__)
  return runBlocked<Sse2Lanes, 2, 4, 4>(net, s, y);
#else
  return runBlocked<Sse2Lanes, 2, 2, 2>(net, s, y);
#endif
}
