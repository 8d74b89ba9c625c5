// A filter's arithmetic in the per-sample kernel (see sample_kernel-inl.h),
// a vector of lines at a time: what a numerator term reads and its
// product, a recursion term, and the output from both sums. Each product
// and sum rounded on its own (no FMA), the output a true division or the
// multiply by an exact reciprocal (exact_reciprocal.h).
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_FILTER_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_FILTER_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/loop_hints.h"
#include "core/kernels/sample_rows-inl.h"

namespace {

template <class Run>
struct SampleFilter {
  typedef typename Run::Lanes S;
  typedef typename S::V V;
  static const int W = S::W;

  // What numerator term k of sample i reads in vector g of lines: the ring
  // row i-k, with the lanes of lines of in-group delays replaced. Line j's lane
  // takes its input of m = d(j) + k samples back: from the signal row when m
  // is 0; when m is 1, from the last sample's inputs where the steps keep
  // them in registers (prior), from the history rows otherwise; from the
  // history rows past that. The lanes replaced are disjoint, so their
  // order changes nothing; the register's comes last, as the critical path
  // ends there.
  template <bool PriorInRegisters>
  static QUORVANE_INLINE V termInputs(const Run &run, std::int32_t i, std::int32_t k, int g,
                                      const double *in, const double *signal, const V *prior) {
    const std::size_t o = static_cast<std::size_t>(g) * W;
    V v = S::load(in - k * run.lp() + o);
    if constexpr (!Run::anyInGroup) return v;
    const unsigned delays = run.inGroupDelays[g];
    if (delays == 0) return v;
    const std::int32_t fromHistory = PriorInRegisters ? 2 : 1;
    QUORVANE_FIXED_LOOP
    for (int e = W - 1; e >= 0; --e) {
      const std::int32_t m = e + k;
      if (m < fromHistory || !(delays >> e & 1u)) continue;
      v = S::select(run.plan.delayMasks + e * run.lp() + o,
                    S::load(SampleRows<Run>::historyRow(run, i - m) + o), v);
    }
    if (k == 0 && (delays & 1u)) v = S::select(run.plan.delayMasks + o, S::load(signal + o), v);
    if (PriorInRegisters && k <= 1 && (delays >> (1 - k) & 1u))
      v = S::select(run.plan.delayMasks + (1 - k) * run.lp() + o, prior[g], v);
    return v;
  }

  // Numerator term k of sample i for vector g of lines.
  template <bool PriorInRegisters>
  static QUORVANE_INLINE V numeratorProduct(const Run &run, std::int32_t i, std::int32_t k, int g,
                                            const double *in, const double *signal,
                                            const V *prior) {
    return S::mul(S::load(run.plan.bRows + k * run.lp() + g * W),
                  termInputs<PriorInRegisters>(run, i, k, g, in, signal, prior));
  }

  // Recursion term k for vector g, from the output row k samples back.
  static QUORVANE_INLINE V recursionProduct(const Run &run, std::int32_t k, int g,
                                            const double *out) {
    return S::mul(S::load(run.plan.aRows + k * run.lp() + g * W),
                  S::load(out - k * run.lp() + g * W));
  }

  // A vector's filter output from its sums, into the output row.
  static QUORVANE_INLINE V filterOutput(const Run &run, int g, V num, V rec, double *out) {
    const std::size_t o = static_cast<std::size_t>(g) * W;
    const V difference = S::sub(num, rec);
    const V divisor = S::load(run.plan.aRows + o);
    const V y = run.multiplies[g] ? S::mul(difference, divisor) : S::div(difference, divisor);
    S::store(out + o, y);
    return y;
  }
};

}  // namespace

#endif
