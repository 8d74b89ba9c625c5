// The per-sample kernel's state during one call (see sample_kernel-inl.h):
// the call, shape and layout copied in, what each vector of lines needs
// found once a call, and the row length and filter lengths, known when
// compiled where the kernel's copy fixes them. The functions that work on
// it take it as an argument: sample_rows-inl.h (where a sample's rows lie),
// sample_tables-inl.h (the tables and the lead-in), sample_filter-inl.h
// (a filter's terms and output) and sample_group-inl.h (a group's start and
// end).
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_RUN_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_RUN_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/network.h"
#include "core/kernels/run_time_zero.h"
#include "core/kernels/sample_plan.h"

namespace {

// G: the vectors of lines, known when compiled where the steps hold them
// in registers; 0 where the row length is the plan's. InGroup: whether any
// line's delay is below W (an in-group delay: it reads inputs of its own
// group). Without such lines the signal is added at the
// group's end, a vector of samples at a time, and the history rows hold
// the feedback sums alone. Order: Nb = Na = Order when above 0, the
// network's own lengths otherwise.
template <class S, int G, bool InGroup, int Order>
struct SampleRun {
  typedef S Lanes;
  typedef typename S::V V;
  static const int W = S::W;
  static const int fixedVectors = G;
  static const std::int32_t unrolledTerms = 6;
  static const int mostVectors = G > 0 ? G : sampleKernelMostLines / S::W;
  static const bool anyInGroup = InGroup;

  // Copies, not references: see SampleKernel::run().
  const NetworkCall call;
  const NetworkShape shape;
  const SamplePlan plan;
  const std::size_t L, N;
  // The plan's, beside the other fields: the ring's rows and those of its
  // rows repeated before row 0.
  const std::int32_t ringRows, repeatedRows;
  std::int32_t delay[sampleKernelMostLines];
  // Per vector of lines, bit e set when one of its lines has delay e < W.
  unsigned inGroupDelays[mostVectors];
  // Per vector of lines, whether every line's a(j, 0) is a power of two
  // (padding lanes divide by 1): those vectors multiply by the reciprocals
  // instead, the same bits (exact_reciprocal.h) in less time.
  bool multiplies[mostVectors];
  // Where the recursion sums start: a +0 the compiler cannot see
  // (run_time_zero.h), so that Na = 1 still subtracts it.
  const double recursionStart;

  SampleRun(const NetworkCall &c, const NetworkShape &n, const SamplePlan &layout)
      : call(c), shape(n), plan(layout), L(static_cast<std::size_t>(n.L)),
        N(static_cast<std::size_t>(n.N)), ringRows(layout.ringRows),
        repeatedRows(layout.repeatedRows), recursionStart(runTimeZero()) {
    for (int g = 0; g < mostVectors; ++g) {
      inGroupDelays[g] = 0;
      multiplies[g] = true;
    }
    for (std::size_t j = 0; j < L; ++j) {
      delay[j] = shape.d[j];
      if (delay[j] < W) inGroupDelays[j / W] |= 1u << delay[j];
      if (!hasExactReciprocal(call.a[j])) multiplies[j / W] = false;
    }
  }

  // The row length (lines rounded up to W) and the vectors of lines in it,
  // known when compiled for the register kernels.
  QUORVANE_INLINE std::size_t lp() const {
    return G > 0 ? static_cast<std::size_t>(G) * W : static_cast<std::size_t>(plan.Lp);
  }
  QUORVANE_INLINE int vectorCount() const { return G > 0 ? G : plan.Lp / W; }

  // The filter lengths, fixed when compiled for the usual equal orders
  // (Order > 0), so that their loops need no tests.
  QUORVANE_INLINE std::int32_t numeratorLength() const { return Order > 0 ? Order : shape.Nb; }
  QUORVANE_INLINE std::int32_t denominatorLength() const { return Order > 0 ? Order : shape.Na; }
};

}  // namespace

#endif
