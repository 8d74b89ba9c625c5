// The mixed kernel's per-sample stage (see mixed_plan.h): a block's
// samples for the few short lines, after the block's recursion has given
// every long line's outputs. Scalar, compiled once per instruction set
// with the kernel that calls it (see lanes_scalar-inl.h).
//
// Sample by sample: each short line's filter, its output stored in the
// block's output row in its own lane (the block recursion left a value of
// no use there, computed from a numerator it could not yet know), then
// each short line's feedback sum over that whole row, stored as its input.
// Numeric invariants as in the general kernel: each sum from +0 in
// increasing index, each product and sum rounded on its own (no FMA), a
// true division or the multiply by an exact reciprocal (exact_reciprocal.h).
// The chain that waits from sample to sample is a short line's output, the
// rest of its feedback sum, its numerator from the term that reads it, and
// its division; the long lines' terms of the sum do not wait on it.
#ifndef QUORVANE_CORE_KERNELS_SHORT_LINES_INL_H
#define QUORVANE_CORE_KERNELS_SHORT_LINES_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_plan.h"
#include "core/kernels/block_run-inl.h"
#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/mixed_plan.h"
#include "core/kernels/run_time_zero.h"

namespace {

// One short line, what its filter needs found once per call.
struct ShortLine {
  std::int32_t j, d;
  const double *x;  // its signal, x[i - P] at sample i
  bool multiplies;  // a(j, 0) a power of two: multiply by its reciprocal
  double divisor;   // a(j, 0), or its exact reciprocal
};

struct ShortLines {
  std::int32_t count;
  ShortLine line[mixedKernelMostShortLines];
  double recursionStart;  // +0, unknown to the compiler (run_time_zero.h)
};

inline ShortLines shortLinesOf(const NetworkCall &call, const NetworkShape &shape,
                               const MixedSplit &split) {
  ShortLines lines;
  lines.count = split.count;
  lines.recursionStart = runTimeZero();
  for (std::int32_t q = 0; q < split.count; ++q) {
    ShortLine &l = lines.line[q];
    l.j = split.line[q];
    l.d = shape.d[l.j];
    l.x = call.x + static_cast<std::size_t>(shape.N) * static_cast<std::size_t>(l.j);
    const double a0 = call.a[l.j];
    l.multiplies = hasExactReciprocal(a0);
    l.divisor = l.multiplies ? exactReciprocal(a0) : a0;
  }
  return lines;
}

// The short lines' part of the lead-in (the block kernel's, blockLeadIn,
// comes first): their whole input histories cleared, not only the
// positions before the signal, so that the block stages' lanes of these
// lines, whose values the short lines' own stage replaces, read only values
// this call wrote or the carried history gave.
QUORVANE_INLINE void shortLinesLeadIn(const BlockRun &run, const ShortLines &shortLines) {
  const BlockPlan &plan = *run.plan;
  for (std::int32_t q = 0; q < shortLines.count; ++q) {
    const std::int32_t j = shortLines.line[q].j;
    double *in = plan.sRing + static_cast<std::size_t>(j) * plan.sStride;
    for (std::int32_t r = 0; r < plan.sStride; ++r) in[r] = 0.0;
    if (run.call->historyIn)
      carriedInputs(run, j,
                    run.call->historyIn + inputHistoryTotal(j, run.shape->d, run.shape->Nb));
  }
}

// Samples [i0, i0 + len) of the short lines.
inline void shortLinesBlock(const BlockRun &run, const ShortLines &shortLines, std::int32_t i0,
                            std::int32_t len) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const std::size_t L = static_cast<std::size_t>(shape.L);
  const std::size_t Lp = static_cast<std::size_t>(run.plan->Lp);
  const std::int32_t Nb = shape.Nb, Na = shape.Na, P = shape.P;
  const double *b = call.b, *a = call.a, *A = call.A;
  double *row = outputRow(run, i0);
  for (std::int32_t i = i0; i < i0 + len; ++i, row += Lp) {
    for (std::int32_t q = 0; q < shortLines.count; ++q) {
      const ShortLine &l = shortLines.line[q];
      const std::size_t j = static_cast<std::size_t>(l.j);
      const std::int32_t d = l.d;
      double num = 0.0;
      for (std::int32_t k = 0; k < Nb; ++k) {
        // A delay-0 line's first term reads the plain signal sample: this
        // sample's feedback comes after the filter stage.
        const double v = d + k == 0 ? l.x[i - P] : *inputAt(run, l.j, i - d - k);
        num = num + b[j + L * k] * v;
      }
      // From a +0 the compiler cannot see, so that with Na = 1 it keeps
      // the subtraction of the empty sum: rounding toward minus infinity,
      // +0 - (+0) is -0.
      double rec = shortLines.recursionStart;
      for (std::int32_t k = 1; k < Na; ++k) rec = rec + a[j + L * k] * (row - Lp * k)[j];
      const double difference = num - rec;
      row[j] = l.multiplies ? difference * l.divisor : difference / l.divisor;
    }
    for (std::int32_t q = 0; q < shortLines.count; ++q) {
      const ShortLine &l = shortLines.line[q];
      const std::size_t j = static_cast<std::size_t>(l.j);
      double fb = 0.0;
      QUORVANE_FOUR_AT_A_TIME
      for (std::size_t k = 0; k < L; ++k) fb = fb + A[j + L * k] * row[k];
      *inputAt(run, l.j, i) = fb + l.x[i - P];
    }
  }
}

}  // namespace

#endif
