// The per-sample kernel's tables and its lead-in (see sample_kernel-inl.h),
// filled before the first sample.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_TABLES_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_TABLES_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/network_history.h"
#include "core/kernels/run_time_zero.h"
#include "core/kernels/sample_group-inl.h"
#include "core/kernels/sample_rows-inl.h"
#include "core/kernels/sample_run-inl.h"

namespace {

template <class Run>
struct SampleTables {
  static const int W = Run::W;

  // The tables, with the lead-in between them and the delay masks: filled
  // apart, GCC 12 laid out the kernel's spills differently. A padding lane
  // (line j >= L) reads only its own lane: an input of +0 (no input is ever
  // stored there), numerator coefficients of +0 and a divisor of 1. The
  // register steps add the padding lines' terms to the feedback sums (see
  // RegisterSteps::step), each its gain of -0 times its output, which must
  // leave every sum's bits as they are in the caller's rounding mode. So a
  // padding lane's output is made z = +0 - (+0) in that mode at every
  // sample: its numerator is +0, its recursion coefficients and its silent
  // outputs before the signal are z, so each recursion product z * z is +0
  // and the sum +0, and its output is (+0 - (+0)) / 1 = z. Each padding
  // term is then -0 * z = -z: -0, which adds as nothing to any x, or +0
  // rounding toward minus infinity, where +0 adds as nothing instead.
  static void fill(const Run &run) {
    const std::int32_t Nb = run.numeratorLength(), Na = run.denominatorLength();
    const double padding = zeroDifference();
    for (std::size_t k = 0; k < static_cast<std::size_t>(Nb); ++k)
      for (std::size_t j = 0; j < run.lp(); ++j)
        run.plan.bRows[k * run.lp() + j] = j < run.L ? run.call.b[j + run.L * k] : 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Na); ++k)
      for (std::size_t j = 0; j < run.lp(); ++j)
        run.plan.aRows[k * run.lp() + j] =
            j < run.L ? run.call.a[j + run.L * k] : (k == 0 ? 1.0 : padding);
    // Row 0 holds the reciprocals where a vector multiplies.
    for (std::size_t j = 0; j < run.L; ++j)
      if (run.multiplies[j / W]) run.plan.aRows[j] = exactReciprocal(run.call.a[j]);
    for (std::size_t k = 0; k < run.lp(); ++k)
      for (std::size_t j = 0; j < run.lp(); ++j)
        run.plan.gainRows[k * run.lp() + j] = k >= run.L  ? -0.0
                                              : j < run.L ? run.call.A[j + run.L * k]
                                                          : 0.0;
    leadIn(run, padding);
    // Row e: every bit set in lane j when line j's delay is e.
    for (std::size_t e = 0; e < static_cast<std::size_t>(W); ++e)
      for (std::size_t j = 0; j < run.lp(); ++j)
        run.plan.delayMasks[e * run.lp() + j] =
            j < run.L && run.delay[j] == static_cast<std::int32_t>(e) ? ~std::uint64_t(0) : 0;
  }

  // The lead-in, the silence before the signal: every input row (with the
  // repeated ones), every output before the first group, the padding lanes'
  // outputs z (see fill), and the history. The register steps take their
  // first carried values from these rows (RegisterSteps::start).
  static QUORVANE_INLINE void leadIn(const Run &run, double padding) {
    const std::int32_t Na = run.denominatorLength();
    double *first = run.plan.inputRows - static_cast<std::size_t>(run.repeatedRows) * run.lp();
    const std::size_t inputs = static_cast<std::size_t>(run.repeatedRows + run.ringRows) * run.lp();
    for (std::size_t q = 0; q < inputs; ++q) first[q] = 0.0;
    const std::size_t outputs = static_cast<std::size_t>(Na - 1 + W) * run.lp();
    for (std::size_t q = 0; q < outputs; ++q)
      run.plan.outputRows[q] = q % run.lp() < run.L ? 0.0 : padding;
    const std::size_t history = static_cast<std::size_t>(run.plan.historyMask + 1) * run.lp();
    for (std::size_t q = 0; q < history; ++q) run.plan.historyRows[q] = 0.0;
    if (run.call.historyIn) carriedLeadIn(run);
  }

  // A carried history (network_history.h) ends the lead-in: each line's
  // inputs go to the ring rows its delay reads them from (with their
  // repeats), an in-group line's to the history rows it reads instead, and
  // the outputs to the output rows before the first group. Every position
  // a history needs lies in the ring: it spans more than D + Nb rows, the
  // history rows more than W + Nb.
  static void carriedLeadIn(const Run &run) {
    const std::int32_t Nb = run.numeratorLength(), Na = run.denominatorLength(), P = run.shape.P;
    const double *from = run.call.historyIn;
    for (std::size_t j = 0; j < run.L; ++j) {
      const std::int32_t count = inputHistoryLength(run.delay[j], Nb);
      if (inGroup(run, j)) {
        for (std::int32_t q = 0; q < count; ++q)
          SampleRows<Run>::historyRow(run, P - count + q)[j] = from[q];
      } else {
        for (std::int32_t q = 0; q < count; q += W)
          SampleGroup<Run>::storeInput(run, j, P - count + q, from + q,
                                       count - q < W ? count - q : W);
      }
      from += count;
    }
    for (std::size_t j = 0; j < run.L; ++j)
      for (std::int32_t q = 0; q + 1 < Na; ++q)
        SampleRows<Run>::outputRow(run, q)[j] = from[j * static_cast<std::size_t>(Na - 1) + q];
  }

  // Line j reads its inputs from the history rows rather than the ring.
  static QUORVANE_INLINE bool inGroup(const Run &run, std::size_t j) {
    return Run::anyInGroup && run.delay[j] < W;
  }

  // The input part of the history handed out, after the last sample: each
  // line's last inputs. An in-group line's are in the history rows, which
  // hold more than its history, before the signal too. Another line's are
  // in the ring, those before the signal since the lead-in and the others
  // since their group's end scattered them, but for the last, shorter
  // group's: those only in the history rows, the signal added only where
  // some line is in-group.
  static void handOutHistory(const Run &run) {
    const std::int32_t Nb = run.numeratorLength(), N = run.shape.N, P = run.shape.P;
    const std::int32_t scattered = N - N % W;
    double *to = run.call.historyOut;
    for (std::size_t j = 0; j < run.L; ++j) {
      const std::int32_t count = inputHistoryLength(run.delay[j], Nb);
      for (std::int32_t q = 0; q < count; ++q) {
        const std::int32_t t = N - count + q;
        const double *newest = SampleRows<Run>::historyRow(run, P + t) + j;
        if (inGroup(run, j)) {
          to[q] = *newest;
        } else if (t >= scattered) {
          to[q] = Run::anyInGroup ? *newest
                                  : *newest + run.call.x[static_cast<std::size_t>(t) + j * run.N];
        } else {
          to[q] = SampleRows<Run>::inputRow(run, P + t + run.delay[j])[j];
        }
      }
      to += count;
    }
  }
};

}  // namespace

#endif
