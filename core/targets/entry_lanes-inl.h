// An entry's lanes, EntryLanes, with the region compiled for its
// instruction set opened; QUORVANE_ENTRY_END closes it. For a stand-in
// (QUORVANE_STAND_IN, core/targets/stand_ins/) portable lanes of the
// entry's width, at the baseline. Every body an entry compiles starts here.
//
// Once per file, like the -inl.h headers it includes: the lane header and
// the kernels written over it both lie inside the region, and their order
// there does not matter (the kernels are templates, instantiated where the
// entry's run function names them, after both).
#ifndef QUORVANE_CORE_TARGETS_ENTRY_LANES_INL_H
#define QUORVANE_CORE_TARGETS_ENTRY_LANES_INL_H

#include <cstdint>

#include "core/targets/target_pragmas.h"

#if defined(QUORVANE_STAND_IN)
#include "core/targets/lanes_portable-inl.h"
namespace {
typedef PortableLanes<Entry::lanes> EntryLanes;
}  // namespace
#define QUORVANE_ENTRY_END
#else
#if defined(QUORVANE_ENTRY_ISA)
QUORVANE_TARGET_BEGIN(QUORVANE_ENTRY_ISA)
#define QUORVANE_ENTRY_END QUORVANE_TARGET_END
#else
#define QUORVANE_ENTRY_END
#endif
#include QUORVANE_ENTRY_LANES_HEADER
namespace {
typedef QUORVANE_ENTRY_LANES EntryLanes;
static_assert(EntryLanes::W == Entry::lanes, "the entry's lanes are its lane type's");
}  // namespace
#endif

#endif
