// What every entry (core/targets/NAME.cpp, see entry.h) compiles: its
// kernels for its instruction set and its row, the row made by code
// compiled for the baseline, which may run on any processor. With
// QUORVANE_STAND_IN, the same numbers on portable lanes, built into the
// tests alone: a stand-in runs its entry's configuration by construction.
// A build that names another body (QUORVANE_TARGET_BODY) gets that one.
#ifndef QUORVANE_CORE_TARGETS_TARGET_BODY_INL_H
#define QUORVANE_CORE_TARGETS_TARGET_BODY_INL_H

#if defined(QUORVANE_TARGET_BODY)
#include QUORVANE_TARGET_BODY
#else

#include "core/targets/entry_region.h"
#include "core/targets/target.h"

namespace {

// The entry's numbers as built here.
struct BuiltEntry : Entry {
#if defined(QUORVANE_STAND_IN)
  // No per-sample copies for fixed filter orders: they are the run-time
  // order kernel with two constants, the native rows' tests run them, and
  // here they would double the slowest file's compile.
  static const bool sampleFixedOrders = false;
#endif
};

}  // namespace

QUORVANE_ENTRY_BEGIN
#include QUORVANE_ENTRY_LANES_INCLUDE
#include "core/kernels/target_kernels-inl.h"
namespace {
typedef QUORVANE_ENTRY_LANE_TYPE EntryLanes;
static_assert(EntryLanes::W == Entry::lanes, "the entry's lanes are its lane type's");
void runEntry(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
              double *s, double *y) {
  runTargetKernels<EntryLanes, BuiltEntry>(call, shape, choice, s, y);
}
}  // namespace
QUORVANE_ENTRY_END

#if defined(QUORVANE_STAND_IN)
Target QUORVANE_ENTRY_FUNCTION(QUORVANE_ENTRY, StandIn)() {
  const char *name = QUORVANE_STAND_IN;
  const unsigned needs = 0;
  const bool standIn = true;
#else
Target QUORVANE_ENTRY_FUNCTION(QUORVANE_ENTRY, Target)() {
  const char *name = QUORVANE_ENTRY_NAME(QUORVANE_ENTRY);
  const unsigned needs = Entry::needs;
  const bool standIn = false;
#endif
  Target row;
  row.name = name;
  row.lanes = BuiltEntry::lanes;
  row.registers = BuiltEntry::registers;
  row.needs = needs;
  row.run = runEntry;
  row.sampleMostLines = BuiltEntry::sampleVectors * BuiltEntry::lanes;
  row.sampleFixedOrders = BuiltEntry::sampleFixedOrders;
  row.blockFixedOrders = BuiltEntry::blockFixedOrders;
  row.mixedFewestLines = BuiltEntry::mixedFewestLines;
  row.standIn = standIn;
  return row;
}

#endif

#endif
