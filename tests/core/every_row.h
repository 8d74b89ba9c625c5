// Every row of the target table forced in turn on one network: the loop
// that tests of any run share, written once, so that a test states only
// what it asks of a row beyond the reference's bits.
#ifndef QUORVANE_TESTS_CORE_EVERY_ROW_H
#define QUORVANE_TESTS_CORE_EVERY_ROW_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/kernels/kernel_choice.h"
#include "reference_network.h"

// Asks for each row in turn, from `first` up to the table's last:
// fastestTarget to take the chooser's own pick in too, noTarget the
// general kernel, 0 the rows alone. `body` runs with forcedTarget set to
// the row asked and under a trace naming it; the sweep stops at the first
// fatal failure, which the caller sees through ASSERT_NO_FATAL_FAILURE.
void forEachRow(std::int32_t first, const std::function<void(std::int32_t asked)> &body);

// What a test asks of one row's run beyond the reference's bits, read from
// the call's report; ASSERT_* in it ends the sweep.
typedef std::function<void(std::int32_t asked, const KernelChoice &ran)> RowCheck;

// forEachRow with one call a row: net run through runForced with the sum
// asked and outputs aligned, `check` given the report, then the outputs
// held to the reference loop's bit for bit (the reference run once, in the
// caller's floating-point mode) and the scratch contract to its letter.
// Each failure names the row asked and what ran.
void forceEveryRow(const ReferenceNetwork &net, std::int32_t first,
                   const RowCheck &check = nullptr);

// What a call's report says ran, for failure messages: the row, the
// kernel and the lines it kept in registers.
std::string describeChoice(const KernelChoice &ran);

#endif
