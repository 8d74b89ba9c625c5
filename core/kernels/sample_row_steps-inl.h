// The per-sample kernel's steps for networks wider than the registers (see
// sample_kernel-inl.h): the same sums in the same order as the register
// steps', but each vector of lines goes through its filter on its own,
// and the feedback runs through the terms once for every rowChunk vectors
// of lines fed, its sums in registers. The last outputs and inputs are
// read back from the rows just stored (the loads wait on those stores: a
// few cycles a sample on the critical path, where registers would not
// hold them all). Splitting the work by vector changes no sum: each lane
// is one line's own, its terms still added in increasing k and each
// product and sum rounded on its own (no FMA, nothing reassociated).
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_ROW_STEPS_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_ROW_STEPS_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/loop_hints.h"
#include "core/kernels/sample_filter-inl.h"
#include "core/kernels/sample_rows-inl.h"
#include "core/kernels/sample_run-inl.h"

namespace {

// Any number of vectors of lines, the plan's; InGroup and Order as for the
// run, taken as an argument as by RegisterSteps.
template <class S, bool InGroup, int Order>
struct RowSteps {
  typedef SampleRun<S, 0, InGroup, Order> Run;
  typedef SampleRows<Run> Rows;
  typedef SampleFilter<Run> Filter;
  typedef typename S::V V;
  static const int W = S::W;
  // Vectors of lines whose feedback sums one pass through the terms keeps
  // in registers, beside the broadcast output and a product.
  static const int rowChunk = S::rowChunk;

  // Nothing passes from one sample to the next outside the rows.
  struct Carried {};
  static QUORVANE_INLINE void start(const Run &, Carried &) {}

  // Sample i, row r of its group: the filter outputs into their row, the
  // inputs (feedback sums plus signal) into the history.
  static QUORVANE_INLINE void step(const Run &kernel, std::int32_t i, int r, Carried &) {
    const std::int32_t Nb = kernel.numeratorLength(), Na = kernel.denominatorLength();
    // The newest input row this sample reads; the older ones lie before it
    // (the ring's repeated rows make that true at its start too).
    const double *in = Rows::inputRow(kernel, i - r) + static_cast<std::size_t>(r) * kernel.lp();
    const double *signal = kernel.plan.signalRows + static_cast<std::size_t>(r) * kernel.lp();
    double *out = Rows::outputRow(kernel, Na - 1 + r);
    // Filters of few terms, the usual case, run unrolled; longer ones go on in a
    // loop, the terms still in increasing k. The last output comes back
    // from its row, as recursion term 1.
    const int vectors = kernel.vectorCount();
    for (int g = 0; g < vectors; ++g) {
      V num = S::zero(), rec = S::set1(kernel.recursionStart);
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 0; k < Run::unrolledTerms; ++k) {
        if (k >= Nb) break;
        num = S::add(
            num, Filter::template numeratorProduct<false>(kernel, i, k, g, in, signal, nullptr));
      }
      for (std::int32_t k = Run::unrolledTerms; k < Nb; ++k)
        num = S::add(
            num, Filter::template numeratorProduct<false>(kernel, i, k, g, in, signal, nullptr));
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 1; k < Run::unrolledTerms; ++k) {
        if (k >= Na) break;
        rec = S::add(rec, Filter::recursionProduct(kernel, k, g, out));
      }
      for (std::int32_t k = Run::unrolledTerms; k < Na; ++k)
        rec = S::add(rec, Filter::recursionProduct(kernel, k, g, out));
      Filter::filterOutput(kernel, g, num, rec, out);
    }
    // The feedback, every output read back from the row just stored.
    double *inputs = Rows::historyRow(kernel, i - r) + static_cast<std::size_t>(r) * kernel.lp();
    int g = 0;
    for (; g + rowChunk <= vectors; g += rowChunk)
      feedbackThroughRows<rowChunk>(kernel, g, out, signal, inputs);
    for (; g < vectors; ++g) feedbackThroughRows<1>(kernel, g, out, signal, inputs);
  }

  // The feedback sums of C vectors of lines from vector g0, adding k = 0 ..
  // L-1 in order, then the signal sample, into the history row.
  template <int C>
  static QUORVANE_INLINE void feedbackThroughRows(const Run &kernel, int g0, const double *out,
                                                  const double *signal, double *inputs) {
    V fb[C];
    QUORVANE_FIXED_LOOP
    for (int c = 0; c < C; ++c) fb[c] = S::zero();
    const double *gains = kernel.plan.gainRows + static_cast<std::size_t>(g0) * W;
    QUORVANE_FOUR_AT_A_TIME
    for (std::size_t k = 0; k < kernel.L; ++k, gains += kernel.lp()) {
      const V yk = S::set1(out[k]);
      QUORVANE_FIXED_LOOP
      for (int c = 0; c < C; ++c) fb[c] = S::add(fb[c], S::mul(S::load(gains + c * W), yk));
    }
    QUORVANE_FIXED_LOOP
    for (int c = 0; c < C; ++c) {
      const std::size_t o = static_cast<std::size_t>(g0 + c) * W;
      S::store(inputs + o, InGroup ? S::add(fb[c], S::load(signal + o)) : fb[c]);
    }
  }
};

}  // namespace

#endif
