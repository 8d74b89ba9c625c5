// The floors in scalars, as the general and line kernels run, and the
// chain floor, which is scalar whatever ran; compiled for the baseline.
#include <cstdint>

#include "bench/floors/floor_loops-inl.h"
#include "bench/floors/floor_set.h"
#include "core/kernels/lanes_scalar-inl.h"

namespace {
bool recursion1(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<ScalarLanes>(r, Na);
}
bool peak1(const PeakRun &r) { return peakOf<ScalarLanes>(r); }
void memory1(const MemoryRun &r) { copyOnce<ScalarLanes>(r); }
// The baseline's vector registers: x86-64's 16 (the benchmark runs on
// native builds only, and on x86 only).
const std::int32_t scalarRegisters = 16;
}  // namespace

FloorSet scalarFloors() { return {"scalar", 1, scalarRegisters, recursion1, peak1, memory1}; }

void chainFloor(const ChainRun &run) {
  switch (run.divisor) {
    case Divisor::dropped: feedbackChain<ScalarLanes, Divisor::dropped>(run); break;
    case Divisor::multiplies: feedbackChain<ScalarLanes, Divisor::multiplies>(run); break;
    default: feedbackChain<ScalarLanes, Divisor::divides>(run);
  }
}
