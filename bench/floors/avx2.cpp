// The floors in four lanes, for processors and systems with AVX2.
#include <cstdint>

#include "bench/floors/floor_set.h"
#include "core/targets/target_pragmas.h"

#if defined(__x86_64__) || defined(__i386__)

// Standard and shared headers stay above this, outside the AVX2 region; the loops' templates must
// be inside it.
QUORVANE_TARGET_BEGIN("avx2")
#include "core/targets/lanes_vector4-inl.h"
#include "bench/floors/floor_loops-inl.h"
namespace {
bool recursion4(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<Vector4Lanes>(r, Na);
}
void peak4(const PeakRun &r) { multiplyAddPeak<Vector4Lanes>(r); }
void memory4(const MemoryRun &r) { copyInBlocks<Vector4Lanes>(r); }
}  // namespace
// Closed before avx2Floors, which only fills in pointers and a constant; the functions behind them
// need the processor's AVX2.
QUORVANE_TARGET_END

FloorSet avx2Floors() { return {4, PeakChains<Vector4Lanes>::value, recursion4, peak4, memory4}; }

#endif
