// The floors in eight lanes, for processors and systems with AVX-512F.
#include <cstdint>

#include "bench/floors/floor_set.h"
#include "core/targets/target_pragmas.h"

#if defined(__x86_64__) || defined(__i386__)

QUORVANE_TARGET_BEGIN("avx512f")
#include "core/targets/lanes_vector8-inl.h"
#include "bench/floors/floor_loops-inl.h"
namespace {
// False for an Na outside 2 to 8, with run.last left unwritten.
bool recursion8(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<Vector8Lanes>(r, Na);
}
void peak8(const PeakRun &r) { multiplyAddPeak<Vector8Lanes>(r); }
// One store fills a streamed 64-byte line; samples short of a full vector are copied singly.
void memory8(const MemoryRun &r) { copyInBlocks<Vector8Lanes>(r); }
}  // namespace
// avx512Floors lies outside the region, so building the set runs none of its loops.
QUORVANE_TARGET_END

FloorSet avx512Floors() { return {8, PeakChains<Vector8Lanes>::value, recursion8, peak8, memory8}; }

#endif
