// The sample loop on a target asked for, for the tests that hold each row
// of the target table against the reference; it keeps the choice the call
// reported, so that a test reads what ran instead of working it out.
#ifndef QUORVANE_TESTS_CORE_FORCED_TARGET_H
#define QUORVANE_TESTS_CORE_FORCED_TARGET_H

#include <cstdint>
#include <string>

#include "core/delay_network_on.h"
#include "core/kernel_chooser.h"
#include "core/target_table.h"

// The table of targets, as the loop sees it, with the portable stand-ins.
const TargetTable &targets();

// Over the rows' own mixedFewestLines: the most, so that a network this
// wide with a few short lines runs the mixed kernel on whichever row is
// forced, and the fewest, below which no row runs it. Inline, so that both
// are set before the case tables of any file including this.
std::int32_t mixedFewestLinesOverRows(bool most);
inline const std::int32_t mixedFewestLines = mixedFewestLinesOverRows(true);
inline const std::int32_t mixedFewestLinesOnAnyRow = mixedFewestLinesOverRows(false);

// What the next runForced call asks for (a row, fastestTarget, or noTarget
// for the general kernel), and the choice its last call reported.
extern std::int32_t forcedTarget;
extern KernelChoice forcedChoice;

// runDelayNetwork's parameters, so that runCore can call it in its place.
void runForced(const double *x, std::int32_t N, std::int32_t L, const std::int32_t *d,
               const double *b, std::int32_t Nb, const double *a, std::int32_t Na, const double *A,
               double *Y, double *ysum, DelayNetworkAllocate allocate, DelayNetworkRelease release);

// A row's name, "none" or "fastest".
std::string targetName(std::int32_t target);

// The row the chooser gives a network of L lines whose smallest delay is
// dMin when `asked` is asked for, on this machine, with a signal long
// enough for every layout; noTarget when a scalar kernel runs it.
std::int32_t targetFor(std::int32_t asked, std::int32_t L, std::int32_t dMin);

#endif
