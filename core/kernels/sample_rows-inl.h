// Where the per-sample kernel's samples find their rows (see
// sample_plan.h for the layout and sample_run-inl.h for the state).
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_ROWS_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_ROWS_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/loop_hints.h"
#include "core/kernels/sample_run-inl.h"

namespace {

template <class Run>
struct SampleRows {
  // Rows count time from the signal's start, so that a group (which starts
  // a whole number of groups after it) never wraps in the ring or the
  // history: a sample's rows are its group's first plus its row in the
  // group, known when compiled, which spares the address arithmetic of
  // every sample.
  static QUORVANE_INLINE double *inputRow(const Run &run, std::int32_t i) {
    return run.plan.inputRows +
           static_cast<std::size_t>((i - run.shape.P) & run.plan.ringMask) * run.lp();
  }
  // Row h of the output rows: Na-1 rows of history, then the group.
  static QUORVANE_INLINE double *outputRow(const Run &run, std::int32_t h) {
    return run.plan.outputRows + static_cast<std::size_t>(h) * run.lp();
  }
  // Every line's input at time t.
  static QUORVANE_INLINE double *historyRow(const Run &run, std::int32_t t) {
    return run.plan.historyRows +
           static_cast<std::size_t>((t - run.shape.P) & run.plan.historyMask) * run.lp();
  }
};

}  // namespace

#endif
