// The floors an entry of core/targets/ compiles when the benchmark builds
// it (QUORVANE_TARGET_BODY, bench/CMakeLists.txt): the floors' loops over
// its lanes, in its instruction set, and NAMEFloors, the set the
// benchmark picks by the row a call reported.
#ifndef QUORVANE_BENCH_FLOORS_FLOOR_BODY_INL_H
#define QUORVANE_BENCH_FLOORS_FLOOR_BODY_INL_H

#include "bench/floors/floor_set.h"
#include "core/targets/entry_region.h"

QUORVANE_ENTRY_BEGIN
#include QUORVANE_ENTRY_LANES_INCLUDE
#include "bench/floors/floor_loops-inl.h"
namespace {
typedef QUORVANE_ENTRY_LANE_TYPE EntryLanes;
bool entryRecursion(const RecursionRun &r, std::int32_t Na) {
  return recursionFloor<EntryLanes>(r, Na);
}
bool entryPeak(const PeakRun &r) { return peakOf<EntryLanes>(r); }
void entryMemory(const MemoryRun &r) { copyOnce<EntryLanes>(r); }
}  // namespace
QUORVANE_ENTRY_END

FloorSet QUORVANE_ENTRY_FUNCTION(QUORVANE_ENTRY, Floors)() {
  return {QUORVANE_ENTRY_NAME(QUORVANE_ENTRY),
          Entry::lanes,
          Entry::registers,
          entryRecursion,
          entryPeak,
          entryMemory};
}

#endif
