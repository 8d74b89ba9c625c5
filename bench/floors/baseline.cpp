// The floors in two lanes (SSE2 on x86, NEON on arm64: every processor of
// either has them) and in scalars, as the general and line kernels run, and
// the chain floor, which is scalar whatever ran.
#include <cstdint>

#include "bench/floors/floor_set.h"
#include "core/kernels/lanes_scalar-inl.h"
#include "core/targets/lanes_vector2-inl.h"
#include "bench/floors/floor_loops-inl.h"

namespace {
bool recursion2(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<Vector2Lanes>(r, Na);
}
void peak2(const PeakRun &r) { multiplyAddPeak<Vector2Lanes>(r); }
void memory2(const MemoryRun &r) { copyInBlocks<Vector2Lanes>(r); }
bool recursion1(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<ScalarLanes>(r, Na);
}
void peak1(const PeakRun &r) { multiplyAddPeak<ScalarLanes>(r); }
void memory1(const MemoryRun &r) { copyInBlocks<ScalarLanes>(r); }
}  // namespace

FloorSet vector2Floors() {
  return {2, PeakChains<Vector2Lanes>::value, recursion2, peak2, memory2};
}
FloorSet scalarFloors() { return {1, PeakChains<ScalarLanes>::value, recursion1, peak1, memory1}; }

void chainFloor(const ChainRun &run) {
  if (run.multiplies) feedbackChain<ScalarLanes, true>(run);
  else feedbackChain<ScalarLanes, false>(run);
}
