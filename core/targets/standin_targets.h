// The portable stand-ins for the wider targets, for the tests alone: they
// are built into the test programs, never into a module or the Octave
// package (core/CMakeLists.txt builds them as a library of their own).
#ifndef QUORVANE_CORE_TARGETS_STANDIN_TARGETS_H
#define QUORVANE_CORE_TARGETS_STANDIN_TARGETS_H

#include "core/target_table.h"

// natives with each stand-in placed after the native row of its width
// (before the first narrower row), so that a forced stand-in gives way to
// the next stand-in as its native row gives way to the next native one.
TargetTable withStandIns(const TargetTable &natives);

#endif
