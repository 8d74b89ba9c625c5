// The table of targets: every instruction set the loop has kernels for,
// widest first, a native row before its portable stand-in of the same
// width. The kernel chooser, the forced-target tests and the benchmark all
// read this table and nothing else.
#ifndef QUORVANE_CORE_TARGET_TABLE_H
#define QUORVANE_CORE_TARGET_TABLE_H

#include <cstdint>

#include "core/targets/target.h"

const std::int32_t mostTargets = 8;
struct TargetTable {
  Target rows[mostTargets];
  std::int32_t count;
};

// The rows built for this architecture. Made afresh for each call (a few
// stores): the module keeps no state.
TargetTable targetTable();

// Asks for the first native row the processor has, whatever the table holds.
const std::int32_t fastestTarget = -2;

// A row's index by name, or noTarget.
std::int32_t findTarget(const TargetTable &table, const char *name);

#endif
