// The region an entry's code is compiled in, for every body an entry
// compiles: QUORVANE_ENTRY_BEGIN and QUORVANE_ENTRY_END around it, and
// inside, QUORVANE_ENTRY_LANES_INCLUDE for its lane type,
// QUORVANE_ENTRY_LANE_TYPE. For an entry, its target pragma (none at the
// baseline) and its own lanes; for a stand-in (QUORVANE_STAND_IN,
// core/targets/stand_ins/), the baseline and portable lanes of the entry's
// width.
//
// Everything of the entry's instruction set lies between BEGIN and END:
// the lane header and the kernels, whose order there does not matter (the
// kernels are templates over the lanes, each header including what it
// uses, instantiated by the entry's run function after both).
#ifndef QUORVANE_CORE_TARGETS_ENTRY_REGION_H
#define QUORVANE_CORE_TARGETS_ENTRY_REGION_H

#include "core/targets/target_pragmas.h"

#if defined(QUORVANE_STAND_IN)
#define QUORVANE_ENTRY_BEGIN
#define QUORVANE_ENTRY_END
#define QUORVANE_ENTRY_LANES_INCLUDE "core/targets/lanes_portable-inl.h"
#define QUORVANE_ENTRY_LANE_TYPE PortableLanes<Entry::lanes>
#elif defined(QUORVANE_ENTRY_ISA)
#define QUORVANE_ENTRY_BEGIN QUORVANE_TARGET_BEGIN(QUORVANE_ENTRY_ISA)
#define QUORVANE_ENTRY_END QUORVANE_TARGET_END
#define QUORVANE_ENTRY_LANES_INCLUDE QUORVANE_ENTRY_LANES_HEADER
#define QUORVANE_ENTRY_LANE_TYPE QUORVANE_ENTRY_LANES
#else
#define QUORVANE_ENTRY_BEGIN
#define QUORVANE_ENTRY_END
#define QUORVANE_ENTRY_LANES_INCLUDE QUORVANE_ENTRY_LANES_HEADER
#define QUORVANE_ENTRY_LANE_TYPE QUORVANE_ENTRY_LANES
#endif

#endif
