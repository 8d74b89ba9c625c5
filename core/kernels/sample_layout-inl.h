// What both step policies of the per-sample kernel share (see
// sample_kernel-inl.h): the call, shape and plan copied in, the rows and
// how a sample finds its own, the tables, a filter's terms and output,
// and a group's start and end, where its signal samples become rows and
// its rows become outputs, sums and scattered inputs.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_LAYOUT_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_LAYOUT_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/network.h"
#include "core/kernels/run_time_zero.h"
#include "core/kernels/sample_plan.h"

namespace {

// G: the vectors of lines, known when compiled where the steps hold them
// in registers; 0 where the row length is the plan's. Short: whether any
// line's delay is below W. Without such lines the signal is added at the
// group's end, a vector of samples at a time, and the history rows hold
// the feedback sums alone. Order: Nb = Na = Order when above 0, the
// network's own lengths otherwise.
template <class S, int G, bool Short, int Order>
struct SampleLayout {
  typedef typename S::V V;
  static const int W = S::W;
  static const std::int32_t unrolledTerms = 6;
  static const int mostGroups = G > 0 ? G : sampleKernelMostLines / S::W;
  static const bool anyShort = Short;

  // Copies, not references: see SampleKernel::run().
  const NetworkCall call;
  const NetworkShape shape;
  const SamplePlan p;
  const std::size_t L, N;
  const std::int32_t ringRows, mirrored;  // mirrored: rows repeated before row 0
  std::int32_t delay[sampleKernelMostLines];
  // Per vector of lines, bit e set when one of its lines has delay e < W.
  unsigned shortDelays[mostGroups];
  // Per vector of lines, whether every line's a(j, 0) is a power of two
  // (padding lanes divide by 1): those vectors multiply by the reciprocals
  // instead, the same bits (exact_reciprocal.h) in less time.
  bool multiplies[mostGroups];
  // Where the recursion sums start: a +0 the compiler cannot see
  // (run_time_zero.h), so that Na = 1 still subtracts it.
  const double recursionStart;

  SampleLayout(const NetworkCall &c, const NetworkShape &n, const SamplePlan &plan)
      : call(c), shape(n), p(plan), L(static_cast<std::size_t>(n.L)),
        N(static_cast<std::size_t>(n.N)), ringRows(plan.ringMask + 1),
        mirrored(n.Nb > 0 ? n.Nb - 1 : 0), recursionStart(runTimeZero()) {
    for (int g = 0; g < mostGroups; ++g) {
      shortDelays[g] = 0;
      multiplies[g] = true;
    }
    for (std::size_t j = 0; j < L; ++j) {
      delay[j] = shape.d[j];
      if (delay[j] < W) shortDelays[j / W] |= 1u << delay[j];
      if (!hasExactReciprocal(call.a[j])) multiplies[j / W] = false;
    }
  }

  // The row length (lines rounded up to W) and the vectors of lines in it,
  // known when compiled for the register kernels.
  QUORVANE_INLINE std::size_t lp() const {
    return G > 0 ? static_cast<std::size_t>(G) * W : static_cast<std::size_t>(p.Lp);
  }
  QUORVANE_INLINE int groupCount() const { return G > 0 ? G : p.Lp / W; }

  // The filter lengths, fixed when compiled for the usual equal orders
  // (Order > 0), so that their loops need no tests.
  QUORVANE_INLINE std::int32_t numeratorLength() const { return Order > 0 ? Order : shape.Nb; }
  QUORVANE_INLINE std::int32_t denominatorLength() const { return Order > 0 ? Order : shape.Na; }

  // Rows count time from the signal's start, so that a group (which starts
  // a whole number of groups after it) never wraps in the ring or the
  // history: a sample's rows are its group's first plus its row in the
  // group, known when compiled, which spares the address arithmetic of
  // every sample.
  QUORVANE_INLINE double *inputRow(std::int32_t i) const {
    return p.inputRows + static_cast<std::size_t>((i - shape.P) & p.ringMask) * lp();
  }
  // Row h of the output rows: Na-1 rows of history, then the group.
  QUORVANE_INLINE double *outputRow(std::int32_t h) const {
    return p.outputRows + static_cast<std::size_t>(h) * lp();
  }
  // Every line's input at time t.
  QUORVANE_INLINE double *historyRow(std::int32_t t) const {
    return p.historyRows + static_cast<std::size_t>((t - shape.P) & p.historyMask) * lp();
  }

  // The tables, and the silence before the signal. A padding lane (line
  // j >= L) reads only its own lane: an input of +0 (no input is ever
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
  void fillTables() const {
    const std::int32_t Nb = numeratorLength(), Na = denominatorLength();
    const double padding = zeroDifference();
    for (std::size_t k = 0; k < static_cast<std::size_t>(Nb); ++k)
      for (std::size_t j = 0; j < lp(); ++j)
        p.bRows[k * lp() + j] = j < L ? call.b[j + L * k] : 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Na); ++k)
      for (std::size_t j = 0; j < lp(); ++j)
        p.aRows[k * lp() + j] = j < L ? call.a[j + L * k] : (k == 0 ? 1.0 : padding);
    // Row 0 holds the reciprocals where a vector multiplies.
    for (std::size_t j = 0; j < L; ++j)
      if (multiplies[j / W]) p.aRows[j] = exactReciprocal(call.a[j]);
    for (std::size_t k = 0; k < lp(); ++k)
      for (std::size_t j = 0; j < lp(); ++j)
        p.gainRows[k * lp() + j] = k >= L ? -0.0 : j < L ? call.A[j + L * k] : 0.0;
    // Silence before the signal: every input row (with the repeated ones)
    // and every earlier output, the padding lanes' outputs z.
    double *first = p.inputRows - static_cast<std::size_t>(mirrored) * lp();
    const std::size_t inputs = static_cast<std::size_t>(mirrored + ringRows) * lp();
    for (std::size_t q = 0; q < inputs; ++q) first[q] = 0.0;
    const std::size_t outputs = static_cast<std::size_t>(Na - 1 + W) * lp();
    for (std::size_t q = 0; q < outputs; ++q) p.outputRows[q] = q % lp() < L ? 0.0 : padding;
    const std::size_t history = static_cast<std::size_t>(p.historyMask + 1) * lp();
    for (std::size_t q = 0; q < history; ++q) p.historyRows[q] = 0.0;
    for (std::size_t e = 0; e < static_cast<std::size_t>(W); ++e)
      for (std::size_t j = 0; j < lp(); ++j)
        p.delayMasks[e * lp() + j] =
            j < L && delay[j] == static_cast<std::int32_t>(e) ? ~std::uint64_t(0) : 0;
  }

  // What numerator term k of sample i reads in vector g of lines: the ring
  // row i-k, with the lanes of lines shorter than W replaced. Line j's lane
  // takes its input of m = d(j) + k samples back: from the signal row when m
  // is 0; when m is 1, from the last sample's inputs where the steps keep
  // them in registers (prior), from the history rows otherwise; from the
  // history rows past that. The lanes replaced are disjoint, so their
  // order changes nothing; the register's comes last, as the critical path
  // ends there.
  template <bool PriorInRegisters>
  QUORVANE_INLINE V termInputs(std::int32_t i, std::int32_t k, int g, const double *in,
                               const double *signal, const V *prior) const {
    const std::size_t o = static_cast<std::size_t>(g) * W;
    V v = S::load(in - k * lp() + o);
    if constexpr (!Short) return v;
    const unsigned delays = shortDelays[g];
    if (delays == 0) return v;
    const std::int32_t fromHistory = PriorInRegisters ? 2 : 1;
    QUORVANE_FIXED_LOOP
    for (int e = W - 1; e >= 0; --e) {
      const std::int32_t m = e + k;
      if (m < fromHistory || !(delays >> e & 1u)) continue;
      v = S::select(p.delayMasks + e * lp() + o, S::load(historyRow(i - m) + o), v);
    }
    if (k == 0 && (delays & 1u)) v = S::select(p.delayMasks + o, S::load(signal + o), v);
    if (PriorInRegisters && k <= 1 && (delays >> (1 - k) & 1u))
      v = S::select(p.delayMasks + (1 - k) * lp() + o, prior[g], v);
    return v;
  }

  // Numerator term k of sample i for vector g of lines.
  template <bool PriorInRegisters>
  QUORVANE_INLINE V numeratorProduct(std::int32_t i, std::int32_t k, int g, const double *in,
                                     const double *signal, const V *prior) const {
    return S::mul(S::load(p.bRows + k * lp() + g * W),
                  termInputs<PriorInRegisters>(i, k, g, in, signal, prior));
  }

  // Recursion term k for vector g, from the output row k samples back.
  QUORVANE_INLINE V recursionProduct(std::int32_t k, int g, const double *out) const {
    return S::mul(S::load(p.aRows + k * lp() + g * W), S::load(out - k * lp() + g * W));
  }

  // A vector's filter output from its sums, into the output row.
  QUORVANE_INLINE V filterOutput(int g, V num, V rec, double *out) const {
    const std::size_t o = static_cast<std::size_t>(g) * W;
    const V difference = S::sub(num, rec);
    const V divisor = S::load(p.aRows + o);
    const V y = multiplies[g] ? S::mul(difference, divisor) : S::div(difference, divisor);
    S::store(out + o, y);
    return y;
  }

  // The signal samples of the `count` samples from i0 as rows, lanes across
  // lines (a whole group through the transposes, a last shorter one lane
  // by lane); padding lanes hold +0.
  QUORVANE_INLINE void loadSignalRows(std::int32_t i0, int count) const {
    const std::size_t n0 = static_cast<std::size_t>(i0 - shape.P);
    if (count == W) {
      if constexpr (G > 0) {
        QUORVANE_FIXED_LOOP
        for (int g = 0; g < G; ++g) loadSignalVector(g, n0);
      } else {
        for (int g = 0; g < groupCount(); ++g) loadSignalVector(g, n0);
      }
      return;
    }
    for (int r = 0; r < count; ++r)
      for (std::size_t j = 0; j < lp(); ++j)
        p.signalRows[r * lp() + j] = j < L ? call.x[n0 + r + j * N] : 0.0;
  }

  // Vector g of lines' signal samples for a whole group from sample n0.
  QUORVANE_INLINE void loadSignalVector(int g, std::size_t n0) const {
    V x[W];
    QUORVANE_FIXED_LOOP
    for (int l = 0; l < W; ++l) {
      const std::size_t j = static_cast<std::size_t>(g) * W + l;
      x[l] = j < L ? S::load(call.x + n0 + j * N) : S::zero();
    }
    S::transpose(x);
    QUORVANE_FIXED_LOOP
    for (int r = 0; r < W; ++r) S::store(p.signalRows + r * lp() + g * W, x[r]);
  }

  // Line j's inputs for the `count` samples from i0, into the rows its
  // delay reads them from; a row among the ring's last is also written to
  // its repeat before row 0.
  QUORVANE_INLINE void storeInput(std::size_t j, std::int32_t i0, const double *values,
                                  int count) const {
    const std::int32_t first = (i0 - shape.P + delay[j]) & p.ringMask;
    double *row = p.inputRows + static_cast<std::size_t>(first) * lp() + j;
    if (first + count <= ringRows - mirrored) {
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r)
        if (r < count) row[r * lp()] = values[r];
      return;
    }
    for (int r = 0; r < count; ++r) {
      const std::int32_t q = (first + r) & p.ringMask;
      p.inputRows[static_cast<std::size_t>(q) * lp() + j] = values[r];
      if (q >= ringRows - mirrored)
        (p.inputRows - static_cast<std::size_t>(ringRows - q) * lp())[j] = values[r];
    }
  }

  // The same for a whole group, the values straight from their register.
  QUORVANE_INLINE void storeInputs(std::size_t j, std::int32_t i0, V values) const {
    const std::int32_t first = (i0 - shape.P + delay[j]) & p.ringMask;
    if (first + W <= ringRows - mirrored) {
      double *row = p.inputRows + static_cast<std::size_t>(first) * lp() + j;
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r) row[r * lp()] = S::at(values, r);
      return;
    }
    double spread[W];
    S::store(spread, values);
    storeInput(j, i0, spread, W);
  }

  // The end of a whole group from i0: outputs, sums and the long lines' new
  // inputs a vector of samples at a time.
  QUORVANE_INLINE void finishGroup(std::int32_t i0) const {
    const std::size_t n0 = static_cast<std::size_t>(i0 - shape.P);
    V sum = call.ysum ? S::load(call.ysum + n0) : S::zero();
    if constexpr (G > 0) {
      QUORVANE_FIXED_LOOP
      for (int g = 0; g < G; ++g) finishVector(g, i0, sum);
    } else {
      for (int g = 0; g < groupCount(); ++g) finishVector(g, i0, sum);
    }
    if (call.ysum) S::store(call.ysum + n0, sum);
    keepHistory(W);
  }

  // Vector g of lines at the end of the group from i0: its outputs and its
  // long lines' new inputs, its outputs also onto the samples' sums.
  QUORVANE_INLINE void finishVector(int g, std::int32_t i0, V &sum) const {
    const std::size_t n0 = static_cast<std::size_t>(i0 - shape.P);
    double *Y = call.Y + n0;
    V y[W], in[W];
    QUORVANE_FIXED_LOOP
    for (int r = 0; r < W; ++r) {
      y[r] = S::load(outputRow(denominatorLength() - 1 + r) + g * W);
      in[r] = S::load(historyRow(i0) + r * lp() + g * W);
    }
    S::transpose(y);
    S::transpose(in);
    QUORVANE_FIXED_LOOP
    for (int l = 0; l < W; ++l) {
      const std::size_t j = static_cast<std::size_t>(g) * W + l;
      if (j >= L) break;
      S::store(Y + j * N, y[l]);
      sum = S::add(sum, y[l]);
      if constexpr (Short) {
        if (delay[j] >= W) storeInputs(j, i0, in[l]);
      } else {
        storeInputs(j, i0, S::add(in[l], S::load(call.x + n0 + j * N)));
      }
    }
  }

  // The same for the last, shorter group, one sample at a time (no sample
  // follows to read its inputs).
  void finishPartialGroup(std::int32_t i0, int count) const {
    for (std::size_t j = 0; j < L; ++j)
      for (int r = 0; r < count; ++r) {
        const std::size_t n = static_cast<std::size_t>(i0 - shape.P + r);
        call.Y[n + j * N] = outputRow(denominatorLength() - 1 + r)[j];
      }
    if (call.ysum) {
      for (int r = 0; r < count; ++r) {
        const std::size_t n = static_cast<std::size_t>(i0 - shape.P + r);
        double sum = call.ysum[n];
        for (std::size_t j = 0; j < L; ++j) sum = sum + outputRow(denominatorLength() - 1 + r)[j];
        call.ysum[n] = sum;
      }
    }
  }

  // The group's last Na-1 outputs become the next group's history.
  QUORVANE_INLINE void keepHistory(int count) const {
    for (std::int32_t h = 0; h < denominatorLength() - 1; ++h) {
      double *to = outputRow(h);
      const double *from = outputRow(h + count);
      if constexpr (G > 0) {
        QUORVANE_FIXED_LOOP
        for (int g = 0; g < G; ++g) S::store(to + g * W, S::load(from + g * W));
      } else {
        for (int g = 0; g < groupCount(); ++g) S::store(to + g * W, S::load(from + g * W));
      }
    }
  }
};

}  // namespace

#endif
