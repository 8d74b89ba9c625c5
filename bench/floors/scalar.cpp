// The floors in scalars, as the general and line kernels run, and the
// chain floor, which is scalar whatever ran; compiled for the baseline.
#include <cstdint>

#include "bench/floors/floor_loops-inl.h"
#include "bench/floors/floor_set.h"
#include "core/kernels/lanes_scalar-inl.h"

namespace {
// Sized to the 8 vector registers every target has at least.
const int scalarPeakChains = peakChains(8);
bool recursion1(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<ScalarLanes>(r, Na);
}
void peak1(const PeakRun &r) { multiplyAddPeak<ScalarLanes, scalarPeakChains>(r); }
void memory1(const MemoryRun &r) { copyInBlocks<ScalarLanes>(r); }
}  // namespace

FloorSet scalarFloors() { return {"scalar", 1, scalarPeakChains, recursion1, peak1, memory1}; }

void chainFloor(const ChainRun &run) {
  if (run.multiplies) feedbackChain<ScalarLanes, true>(run);
  else feedbackChain<ScalarLanes, false>(run);
}
