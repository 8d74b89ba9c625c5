// A group's start and end in the per-sample kernel (see
// sample_kernel-inl.h): its signal samples turned into rows, and its rows
// turned into outputs, sums and the inputs scattered to the ring rows their
// delays read them from.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_GROUP_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_GROUP_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/loop_hints.h"
#include "core/kernels/sample_rows-inl.h"
#include "core/kernels/sample_run-inl.h"

namespace {

// Each function takes the run its kernel's copy works on; a whole group's
// functions are inlined into the groups' loop, the last, shorter group's
// are not (it runs once a call).
template <class Run>
struct SampleGroup {
  // The vectors of lines when known at compile time (0 through rows).
  static const int G = Run::fixedVectors;
  static const int W = Run::W;
  typedef typename Run::Lanes S;
  typedef typename Run::V V;

  // The signal samples of the `count` samples from i0 as rows, lanes across
  // lines (a whole group through the transposes, a last shorter one lane
  // by lane); padding lanes hold +0.
  static QUORVANE_INLINE void loadSignalRows(const Run &run, std::int32_t i0, int count) {
    const std::size_t n0 = static_cast<std::size_t>(i0 - run.shape.P);
    if (count == W) {
      if constexpr (G > 0) {
        QUORVANE_FIXED_LOOP
        for (int g = 0; g < G; ++g) loadSignalVector(run, g, n0);
      } else {
        for (int g = 0; g < run.vectorCount(); ++g) loadSignalVector(run, g, n0);
      }
      return;
    }
    for (int r = 0; r < count; ++r)
      for (std::size_t j = 0; j < run.lp(); ++j)
        run.plan.signalRows[r * run.lp() + j] = j < run.L ? run.call.x[n0 + r + j * run.N] : 0.0;
  }

  // Vector g of lines' signal samples for a whole group from sample n0.
  static QUORVANE_INLINE void loadSignalVector(const Run &run, int g, std::size_t n0) {
    V x[W];
    QUORVANE_FIXED_LOOP
    for (int l = 0; l < W; ++l) {
      const std::size_t j = static_cast<std::size_t>(g) * W + l;
      x[l] = j < run.L ? S::load(run.call.x + n0 + j * run.N) : S::zero();
    }
    S::transpose(x);
    QUORVANE_FIXED_LOOP
    for (int r = 0; r < W; ++r) S::store(run.plan.signalRows + r * run.lp() + g * W, x[r]);
  }

  // Line j's inputs for the `count` samples from i0, into the rows its
  // delay reads them from; a row among the ring's last is also written to
  // its repeat before row 0.
  static QUORVANE_INLINE void storeInput(const Run &run, std::size_t j, std::int32_t i0,
                                         const double *values, int count) {
    const std::int32_t first = (i0 - run.shape.P + run.delay[j]) & run.plan.ringMask;
    double *row = run.plan.inputRows + static_cast<std::size_t>(first) * run.lp() + j;
    if (first + count <= run.ringRows - run.repeatedRows) {
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r)
        if (r < count) row[r * run.lp()] = values[r];
      return;
    }
    for (int r = 0; r < count; ++r) {
      const std::int32_t q = (first + r) & run.plan.ringMask;
      run.plan.inputRows[static_cast<std::size_t>(q) * run.lp() + j] = values[r];
      if (q >= run.ringRows - run.repeatedRows)
        (run.plan.inputRows - static_cast<std::size_t>(run.ringRows - q) * run.lp())[j] = values[r];
    }
  }

  // The same for a whole group, the values straight from their register.
  static QUORVANE_INLINE void storeInputs(const Run &run, std::size_t j, std::int32_t i0,
                                          V values) {
    const std::int32_t first = (i0 - run.shape.P + run.delay[j]) & run.plan.ringMask;
    if (first + W <= run.ringRows - run.repeatedRows) {
      double *row = run.plan.inputRows + static_cast<std::size_t>(first) * run.lp() + j;
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r) row[r * run.lp()] = S::at(values, r);
      return;
    }
    double spread[W];
    S::store(spread, values);
    storeInput(run, j, i0, spread, W);
  }

  // The end of a whole group from i0: outputs, sums and the long lines' new
  // inputs a vector of samples at a time.
  static QUORVANE_INLINE void finishGroup(const Run &run, std::int32_t i0) {
    const std::size_t n0 = static_cast<std::size_t>(i0 - run.shape.P);
    V sum = run.call.ysum ? S::load(run.call.ysum + n0) : S::zero();
    if constexpr (G > 0) {
      QUORVANE_FIXED_LOOP
      for (int g = 0; g < G; ++g) finishVector(run, g, i0, sum);
    } else {
      for (int g = 0; g < run.vectorCount(); ++g) finishVector(run, g, i0, sum);
    }
    if (run.call.ysum) S::store(run.call.ysum + n0, sum);
    keepHistory(run, W);
  }

  // Vector g of lines at the end of the group from i0: its outputs and its
  // long lines' new inputs, its outputs also onto the samples' sums.
  static QUORVANE_INLINE void finishVector(const Run &run, int g, std::int32_t i0, V &sum) {
    const std::size_t n0 = static_cast<std::size_t>(i0 - run.shape.P);
    double *Y = run.call.Y + n0;
    V y[W], in[W];
    QUORVANE_FIXED_LOOP
    for (int r = 0; r < W; ++r) {
      y[r] = S::load(SampleRows<Run>::outputRow(run, run.denominatorLength() - 1 + r) + g * W);
      in[r] = S::load(SampleRows<Run>::historyRow(run, i0) + r * run.lp() + g * W);
    }
    S::transpose(y);
    S::transpose(in);
    QUORVANE_FIXED_LOOP
    for (int l = 0; l < W; ++l) {
      const std::size_t j = static_cast<std::size_t>(g) * W + l;
      if (j >= run.L) break;
      S::store(Y + j * run.N, y[l]);
      sum = S::add(sum, y[l]);
      if constexpr (Run::anyInGroup) {
        if (run.delay[j] >= W) storeInputs(run, j, i0, in[l]);
      } else {
        storeInputs(run, j, i0, S::add(in[l], S::load(run.call.x + n0 + j * run.N)));
      }
    }
  }

  // The same for the last, shorter group, one sample at a time (no sample
  // follows to read its inputs).
  static void finishPartialGroup(const Run &run, std::int32_t i0, int count) {
    for (std::size_t j = 0; j < run.L; ++j)
      for (int r = 0; r < count; ++r) {
        const std::size_t n = static_cast<std::size_t>(i0 - run.shape.P + r);
        run.call.Y[n + j * run.N] =
            SampleRows<Run>::outputRow(run, run.denominatorLength() - 1 + r)[j];
      }
    if (run.call.ysum) {
      for (int r = 0; r < count; ++r) {
        const std::size_t n = static_cast<std::size_t>(i0 - run.shape.P + r);
        double sum = run.call.ysum[n];
        for (std::size_t j = 0; j < run.L; ++j)
          sum = sum + SampleRows<Run>::outputRow(run, run.denominatorLength() - 1 + r)[j];
        run.call.ysum[n] = sum;
      }
    }
  }

  // The group's last Na-1 outputs become the next group's history.
  static QUORVANE_INLINE void keepHistory(const Run &run, int count) {
    for (std::int32_t h = 0; h < run.denominatorLength() - 1; ++h) {
      double *to = SampleRows<Run>::outputRow(run, h);
      const double *from = SampleRows<Run>::outputRow(run, h + count);
      if constexpr (G > 0) {
        QUORVANE_FIXED_LOOP
        for (int g = 0; g < G; ++g) S::store(to + g * W, S::load(from + g * W));
      } else {
        for (int g = 0; g < run.vectorCount(); ++g) S::store(to + g * W, S::load(from + g * W));
      }
    }
  }
};

}  // namespace

#endif
