// The table of targets: a row for every entry of core/targets/target_list.h
// built for this architecture, in the list's order (widest first). The
// kernel chooser, the forced-target tests and the benchmark all read this
// table and nothing else. The tests read it with
// the portable stand-ins added (core/targets/standin_targets.h), each after
// the native row of its width; those are never built into a module.
#ifndef QUORVANE_CORE_TARGET_TABLE_H
#define QUORVANE_CORE_TARGET_TABLE_H

#include <cstdint>

#include "core/targets/target.h"

const std::int32_t mostTargets = 8;
struct TargetTable {
  Target rows[mostTargets];
  std::int32_t count;
};

// The native rows built for this architecture. Made afresh for each call
// (a few stores): the module keeps no state.
TargetTable targetTable();

// Asks for the first native row the processor has, whatever the table holds.
const std::int32_t fastestTarget = -2;

// A row's index by name, or noTarget.
std::int32_t findTarget(const TargetTable &table, const char *name);

#endif
