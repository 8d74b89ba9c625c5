// The per-sample kernel's steps for narrow networks (see
// sample_kernel-inl.h): one sample with every vector of lines held in
// registers from one sample to the next, so that neither the recursion's
// last outputs nor the short lines' last inputs wait on a store and a
// reload. The sums keep the order sample_kernel-inl.h states: terms in
// increasing k, every product and sum rounded on its own (no FMA, nothing
// reassociated), so keeping values in registers changes no bit.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_REGISTER_STEPS_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_REGISTER_STEPS_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/loop_hints.h"
#include "core/kernels/sample_filter-inl.h"
#include "core/kernels/sample_rows-inl.h"
#include "core/kernels/sample_run-inl.h"

namespace {

// G > 0 vectors of lines, each in registers throughout; InGroup and Order as
// for the run. The steps take the run as an argument rather than
// derive from it: see SampleKernel::run().
template <class S, int G, bool InGroup, int Order>
struct RegisterSteps {
  typedef SampleRun<S, G, InGroup, Order> Run;
  typedef SampleRows<Run> Rows;
  typedef SampleFilter<Run> Filter;
  typedef typename S::V V;
  static const int W = S::W;
  static_assert(G > 0, "lines through rows take RowSteps");

  // What one sample leaves the next in registers: its filter outputs,
  // which start the next one's critical path, and its inputs, which the
  // next one's lines of delay 0 and 1 read.
  struct Carried {
    V last[G], prior[G];
  };

  // The lead-in, before the first sample: the last outputs as the output
  // rows hold them (the padding lanes' are not +0 in every mode, see
  // SampleTables::fill), and the last inputs as the history rows do.
  static QUORVANE_INLINE void start(const Run &kernel, Carried &carried) {
    const std::int32_t Na = kernel.denominatorLength();
    const double *last = Rows::outputRow(kernel, Na >= 2 ? Na - 2 : 0);
    const double *prior = Rows::historyRow(kernel, kernel.shape.P - 1);
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      carried.last[g] = S::load(last + g * W);
      carried.prior[g] = S::load(prior + g * W);
    }
  }

  // Sample i, row r of its group: the filter outputs into their row (and
  // last), the inputs (feedback sums plus signal) into the history (and
  // prior).
  static QUORVANE_INLINE void step(const Run &kernel, std::int32_t i, int r, Carried &carried) {
    V *last = carried.last, *prior = carried.prior;
    const std::int32_t Nb = kernel.numeratorLength(), Na = kernel.denominatorLength();
    // The newest input row this sample reads; the older ones lie before it
    // (the ring's repeated rows make that true at its start too).
    const double *in = Rows::inputRow(kernel, i - r) + static_cast<std::size_t>(r) * kernel.lp();
    const double *signal = kernel.plan.signalRows + static_cast<std::size_t>(r) * kernel.lp();
    double *out = Rows::outputRow(kernel, Na - 1 + r);
    // Filters of few terms, the usual case, run unrolled; longer ones go on in a
    // loop, the terms still in increasing k. Each term goes through every
    // vector of lines before the next, so that the filter's length is
    // tested once a term rather than once a term and vector.
    V num[G], rec[G];
    const V recursionStart = S::set1(kernel.recursionStart);
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      num[g] = S::zero();
      rec[g] = recursionStart;
    }
    QUORVANE_FIXED_LOOP
    for (std::int32_t k = 0; k < Run::unrolledTerms; ++k) {
      if (k >= Nb) break;
      numeratorTerm(kernel, num, i, k, in, signal, prior);
    }
    for (std::int32_t k = Run::unrolledTerms; k < Nb; ++k)
      numeratorTerm(kernel, num, i, k, in, signal, prior);
    // The last output stays in a register: it starts the critical path
    // (multiply, the recursion's adds, subtract, divide or multiply) of the
    // next.
    if (Na >= 2) {
      QUORVANE_FIXED_LOOP
      for (int g = 0; g < G; ++g)
        rec[g] = S::add(rec[g], S::mul(S::load(kernel.plan.aRows + kernel.lp() + g * W), last[g]));
    }
    QUORVANE_FIXED_LOOP
    for (std::int32_t k = 2; k < Run::unrolledTerms; ++k) {
      if (k >= Na) break;
      recursionTerm(kernel, rec, k, out);
    }
    for (std::int32_t k = Run::unrolledTerms; k < Na; ++k) recursionTerm(kernel, rec, k, out);
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) last[g] = Filter::filterOutput(kernel, g, num[g], rec[g], out);
    // Feedback sums, lanes across the lines fed, adding k = 0 .. L-1 in
    // order; each output comes from its register, not from the row just
    // stored (a reload would wait for the store). The terms of padding
    // lines k >= L follow, so that the loop needs no test of k: their
    // gains are -0 and their outputs are made so that each such term
    // leaves any sum's bits as they were, in every rounding mode (see
    // SampleTables::fill).
    V fb[G];
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) fb[g] = S::zero();
    QUORVANE_FIXED_LOOP
    for (int h = 0; h < G; ++h) {
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < W; ++l) {
        const std::size_t k = static_cast<std::size_t>(h) * W + l;
        const V yk = S::lane(last[h], l);
        QUORVANE_FIXED_LOOP
        for (int g = 0; g < G; ++g)
          fb[g] =
              S::add(fb[g], S::mul(S::load(kernel.plan.gainRows + k * kernel.lp() + g * W), yk));
      }
    }
    // The inputs: the feedback sum, then the signal sample.
    double *inputs = Rows::historyRow(kernel, i - r) + static_cast<std::size_t>(r) * kernel.lp();
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      if constexpr (InGroup) {
        prior[g] = S::add(fb[g], S::load(signal + g * W));
        S::store(inputs + g * W, prior[g]);
      } else {
        S::store(inputs + g * W, fb[g]);
      }
    }
  }

  // Numerator term k of sample i, onto every vector's sum; the lines of
  // one sample back read the last inputs from prior.
  static QUORVANE_INLINE void numeratorTerm(const Run &kernel, V *num, std::int32_t i,
                                            std::int32_t k, const double *in, const double *signal,
                                            const V *prior) {
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g)
      num[g] = S::add(num[g],
                      Filter::template numeratorProduct<true>(kernel, i, k, g, in, signal, prior));
  }

  // Recursion term k >= 2 onto every vector's sum.
  static QUORVANE_INLINE void recursionTerm(const Run &kernel, V *rec, std::int32_t k,
                                            const double *out) {
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g)
      rec[g] = S::add(rec[g], Filter::recursionProduct(kernel, k, g, out));
  }
};

}  // namespace

#endif
