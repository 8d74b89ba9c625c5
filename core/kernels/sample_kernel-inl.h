// The per-sample sample loop (see sample_plan.h), written once over a lane
// type S and compiled once per instruction set (re-included by each vector
// path's source file, see lanes_scalar-inl.h).
//
// Samples go in groups of S::W. A group's signal samples are transposed
// into rows first (lanes across lines). Within a group each sample runs the
// recursion and the feedback sums with lanes across lines and keeps its
// output and input rows; at the group's end the rows are transposed, so
// that Y and ysum are written a vector of samples at a time, and each
// line's new inputs are scattered to the rows its delay will read them
// from: a line whose delay is at least S::W reads none of them before the
// group has ended. A shorter line is never scattered: each numerator term
// takes the ring row and replaces that line's lane with its input from the
// history rows, or from the register holding the last sample's inputs
// (the critical path runs through it: a store and reload would lengthen
// every sample), or, for a delay-0 line's first term, from the signal row:
// that term reads the plain signal sample, this sample's feedback coming
// after the filter stage.
//
// Numeric invariants, the same as the general path's: every lane is one
// line's own sum (or, after a transpose, one sample's), started at +0 and
// added in increasing index; each product and sum is rounded on its own (no
// FMA); each filter output is a true division by a(j, 0), or for a vector
// of power-of-two divisors the multiply by their exact reciprocals, which
// gives the same bits (exact_reciprocal.h); the feedback sum
// of line j adds A(j, k) * y(i, k) for k = 0 .. L-1 in order, then the
// signal sample; ysum(n) adds the lines in increasing j onto what it holds
// on entry. Padding lanes compute zeros and are never stored anywhere a
// result is read from.
//
// The lane header for S comes first.
#ifndef QUORVANE_CORE_SAMPLE_KERNEL_INL_H
#define QUORVANE_CORE_SAMPLE_KERNEL_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"
#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/sample_plan.h"

namespace {

// G: the vectors of lines, each held in registers from one sample to the
// next; 0 for networks wider than the registers, whose vectors of lines
// run one after another through the filter stage and a few at a time
// through the feedback (rowChunk), the last outputs and inputs read back
// from their rows (see sampleThroughRows). Short: whether any line's delay
// is below W. Without such lines the signal is added at the group's end, a
// vector of samples at a time, and the history rows hold the feedback sums
// alone. Order: Nb = Na = Order when above 0, the network's own lengths
// otherwise.
template <class S, int G, bool Short, int Order>
struct SampleKernel {
  typedef typename S::V V;
  static const int W = S::W;
  static const std::int32_t unrolledTerms = 6;
  static const int mostGroups = G > 0 ? G : sampleKernelMostLines / S::W;
  // Vectors of lines whose feedback sums one pass through the terms keeps
  // in registers, beside the broadcast output and a product.
  static const int rowChunk = S::registers >= 16 ? 4 : 2;

  // Copies, not references: see run().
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

  SampleKernel(const NetworkCall &c, const NetworkShape &n, const SamplePlan &plan)
      : call(c), shape(n), p(plan), L(static_cast<std::size_t>(n.L)),
        N(static_cast<std::size_t>(n.N)), ringRows(plan.ringMask + 1),
        mirrored(n.Nb > 0 ? n.Nb - 1 : 0) {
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

  void fillTables() const {
    const std::int32_t Nb = numeratorLength(), Na = denominatorLength();
    for (std::size_t k = 0; k < static_cast<std::size_t>(Nb); ++k)
      for (std::size_t j = 0; j < lp(); ++j) p.bRows[k * lp() + j] = j < L ? call.b[j + L * k] : 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Na); ++k)
      for (std::size_t j = 0; j < lp(); ++j)
        p.aRows[k * lp() + j] = j < L ? call.a[j + L * k] : (k == 0 ? 1.0 : 0.0);
    // Row 0 holds the reciprocals where a vector multiplies.
    for (std::size_t j = 0; j < L; ++j)
      if (multiplies[j / W]) p.aRows[j] = exactReciprocal(call.a[j]);
    for (std::size_t k = 0; k < lp(); ++k)
      for (std::size_t j = 0; j < lp(); ++j)
        p.gainRows[k * lp() + j] = k >= L ? -0.0 : j < L ? call.A[j + L * k] : 0.0;
    // Silence before the signal: every input row (with the repeated ones)
    // and every earlier output.
    double *first = p.inputRows - static_cast<std::size_t>(mirrored) * lp();
    const std::size_t inputs = static_cast<std::size_t>(mirrored + ringRows) * lp();
    for (std::size_t q = 0; q < inputs; ++q) first[q] = 0.0;
    const std::size_t outputs = static_cast<std::size_t>(Na - 1 + W) * lp();
    for (std::size_t q = 0; q < outputs; ++q) p.outputRows[q] = 0.0;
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
  // is 0, from the last sample's inputs (prior, in registers) when m is 1,
  // from the history rows otherwise (m = 1 too when running through rows).
  // The lanes replaced are disjoint, so their order changes nothing; the
  // register's comes last, as the critical path ends there.
  QUORVANE_INLINE V termInputs(std::int32_t i, std::int32_t k, int g, const double *in,
                               const double *signal, const V *prior) const {
    const std::size_t o = static_cast<std::size_t>(g) * W;
    V v = S::load(in - k * lp() + o);
    if constexpr (!Short) return v;
    const unsigned delays = shortDelays[g];
    if (delays == 0) return v;
    const std::int32_t fromHistory = G > 0 ? 2 : 1;
    QUORVANE_FIXED_LOOP
    for (int e = W - 1; e >= 0; --e) {
      const std::int32_t m = e + k;
      if (m < fromHistory || !(delays >> e & 1u)) continue;
      v = S::select(p.delayMasks + e * lp() + o, S::load(historyRow(i - m) + o), v);
    }
    if (k == 0 && (delays & 1u)) v = S::select(p.delayMasks + o, S::load(signal + o), v);
    if (G > 0 && k <= 1 && (delays >> (1 - k) & 1u))
      v = S::select(p.delayMasks + (1 - k) * lp() + o, prior[g], v);
    return v;
  }

  // Numerator term k of sample i for vector g of lines.
  QUORVANE_INLINE V numeratorProduct(std::int32_t i, std::int32_t k, int g, const double *in,
                                     const double *signal, const V *prior) const {
    return S::mul(S::load(p.bRows + k * lp() + g * W), termInputs(i, k, g, in, signal, prior));
  }

  // Recursion term k for vector g, from the output row k samples back.
  QUORVANE_INLINE V recursionProduct(std::int32_t k, int g, const double *out) const {
    return S::mul(S::load(p.aRows + k * lp() + g * W), S::load(out - k * lp() + g * W));
  }

  // Numerator term k of sample i, onto every vector's sum.
  QUORVANE_INLINE void numeratorTerm(V *num, std::int32_t i, std::int32_t k, const double *in,
                                     const double *signal, const V *prior) const {
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) num[g] = S::add(num[g], numeratorProduct(i, k, g, in, signal, prior));
  }

  // Recursion term k >= 2 onto every vector's sum.
  QUORVANE_INLINE void recursionTerm(V *rec, std::int32_t k, const double *out) const {
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) rec[g] = S::add(rec[g], recursionProduct(k, g, out));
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

  // Sample i, row r of its group: the filter outputs into their row (and
  // last), the inputs (feedback sums plus signal) into the history (and
  // prior).
  QUORVANE_INLINE void sample(std::int32_t i, int r, V *last, V *prior) const {
    const std::int32_t Nb = numeratorLength(), Na = denominatorLength();
    // The newest input row this sample reads; the older ones lie before it
    // (the ring's repeated rows make that true at its start too).
    const double *in = inputRow(i - r) + static_cast<std::size_t>(r) * lp();
    const double *signal = p.signalRows + static_cast<std::size_t>(r) * lp();
    double *out = outputRow(Na - 1 + r);
    // Short filters, the usual case, run unrolled; longer ones go on in a
    // loop, the terms still in increasing k. Each term goes through every
    // vector of lines before the next, so that the filter's length is
    // tested once a term rather than once a term and vector.
    V num[G], rec[G];
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) num[g] = rec[g] = S::zero();
    QUORVANE_FIXED_LOOP
    for (std::int32_t k = 0; k < unrolledTerms; ++k) {
      if (k >= Nb) break;
      numeratorTerm(num, i, k, in, signal, prior);
    }
    for (std::int32_t k = unrolledTerms; k < Nb; ++k) numeratorTerm(num, i, k, in, signal, prior);
    // The last output stays in a register: it starts the critical path
    // (multiply, the recursion's adds, subtract, divide or multiply) of the
    // next.
    if (Na >= 2)
      QUORVANE_FIXED_LOOP
      for (int g = 0; g < G; ++g)
        rec[g] = S::add(rec[g], S::mul(S::load(p.aRows + lp() + g * W), last[g]));
    QUORVANE_FIXED_LOOP
    for (std::int32_t k = 2; k < unrolledTerms; ++k) {
      if (k >= Na) break;
      recursionTerm(rec, k, out);
    }
    for (std::int32_t k = unrolledTerms; k < Na; ++k) recursionTerm(rec, k, out);
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) last[g] = filterOutput(g, num[g], rec[g], out);
    // Feedback sums, lanes across the lines fed, adding k = 0 .. L-1 in
    // order; each output comes from its register, not from the row just
    // stored (a reload would wait for the store). The terms of padding
    // lines k >= L follow, so that the loop needs no test of k: such a
    // line's output is always +0 (its inputs are never written, its
    // coefficients are 0) and its gains -0, and adding -0 * +0 = -0
    // leaves any sum's bits as they were (x + -0 is x for every x).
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
          fb[g] = S::add(fb[g], S::mul(S::load(p.gainRows + k * lp() + g * W), yk));
      }
    }
    // The inputs: the feedback sum, then the signal sample.
    double *inputs = historyRow(i - r) + static_cast<std::size_t>(r) * lp();
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      if constexpr (Short) {
        prior[g] = S::add(fb[g], S::load(signal + g * W));
        S::store(inputs + g * W, prior[g]);
      } else {
        S::store(inputs + g * W, fb[g]);
      }
    }
  }

  // Sample i, row r of its group, for networks wider than the registers:
  // the same sums in the same order as sample(), but each vector of lines
  // goes through its filter on its own, and the feedback runs through the
  // terms once for every rowChunk vectors of lines fed, its sums in
  // registers. The last outputs and inputs are read back from the rows
  // just stored (the loads wait on those stores: a few cycles a sample on
  // the critical path, where registers would not hold them all).
  QUORVANE_INLINE void sampleThroughRows(std::int32_t i, int r) const {
    const std::int32_t Nb = numeratorLength(), Na = denominatorLength();
    const double *in = inputRow(i - r) + static_cast<std::size_t>(r) * lp();
    const double *signal = p.signalRows + static_cast<std::size_t>(r) * lp();
    double *out = outputRow(Na - 1 + r);
    const int groups = groupCount();
    for (int g = 0; g < groups; ++g) {
      V num = S::zero(), rec = S::zero();
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 0; k < unrolledTerms; ++k) {
        if (k >= Nb) break;
        num = S::add(num, numeratorProduct(i, k, g, in, signal, nullptr));
      }
      for (std::int32_t k = unrolledTerms; k < Nb; ++k)
        num = S::add(num, numeratorProduct(i, k, g, in, signal, nullptr));
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 1; k < unrolledTerms; ++k) {
        if (k >= Na) break;
        rec = S::add(rec, recursionProduct(k, g, out));
      }
      for (std::int32_t k = unrolledTerms; k < Na; ++k) rec = S::add(rec, recursionProduct(k, g, out));
      filterOutput(g, num, rec, out);
    }
    double *inputs = historyRow(i - r) + static_cast<std::size_t>(r) * lp();
    int g = 0;
    for (; g + rowChunk <= groups; g += rowChunk) feedbackThroughRows<rowChunk>(g, out, signal, inputs);
    for (; g < groups; ++g) feedbackThroughRows<1>(g, out, signal, inputs);
  }

  // The feedback sums of C vectors of lines from vector g0, adding k = 0 ..
  // L-1 in order, then the signal sample, into the history row.
  template <int C>
  QUORVANE_INLINE void feedbackThroughRows(int g0, const double *out, const double *signal,
                                           double *inputs) const {
    V fb[C];
    QUORVANE_FIXED_LOOP
    for (int c = 0; c < C; ++c) fb[c] = S::zero();
    const double *gains = p.gainRows + static_cast<std::size_t>(g0) * W;
    QUORVANE_FOUR_AT_A_TIME
    for (std::size_t k = 0; k < L; ++k, gains += lp()) {
      const V yk = S::set1(out[k]);
      QUORVANE_FIXED_LOOP
      for (int c = 0; c < C; ++c) fb[c] = S::add(fb[c], S::mul(S::load(gains + c * W), yk));
    }
    QUORVANE_FIXED_LOOP
    for (int c = 0; c < C; ++c) {
      const std::size_t o = static_cast<std::size_t>(g0 + c) * W;
      S::store(inputs + o, Short ? S::add(fb[c], S::load(signal + o)) : fb[c]);
    }
  }

  // One sample, in registers or through rows.
  QUORVANE_INLINE void step(std::int32_t i, int r, V *last, V *prior) const {
    if constexpr (G > 0)
      sample(i, r, last, prior);
    else
      sampleThroughRows(i, r);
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

  // Samples R .. W-1 of the group from i0, each with its row known when
  // compiled (an unroll pragma gives way on large bodies at low
  // optimisation).
  template <int R>
  QUORVANE_INLINE void groupSamples(std::int32_t i0, V *last, V *prior) const {
    if constexpr (R < W) {
      step(i0 + R, R, last, prior);
      groupSamples<R + 1>(i0, last, prior);
    }
  }

  // The groups run on a local copy of the kernel whose address never
  // leaves this function (everything they call is inlined): a vector store
  // may alias any memory, so fields reached through a reference or through
  // this would be read again after every store; the copy's fields stay in
  // registers. About 12 % faster at 4 and 12 lines.
  void run() const {
    fillTables();
    const SampleKernel local(*this);
    const std::int32_t i0 = local.groups();
    finishPartialGroup(i0, shape.T - i0);
  }

  // Every whole group, then the samples of the last, shorter one (whose
  // outputs finishPartialGroup writes); returns where that one starts.
  QUORVANE_INLINE std::int32_t groups() const {
    // The last sample's outputs and inputs: lead-in silence at the start.
    V last[G > 0 ? G : 1], prior[G > 0 ? G : 1];
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) last[g] = prior[g] = S::zero();
    const std::int32_t T = shape.T;
    std::int32_t i0 = shape.P;
    for (; i0 + W <= T; i0 += W) {
      if constexpr (Short) loadSignalRows(i0, W);
      groupSamples<0>(i0, last, prior);
      finishGroup(i0);
    }
    const int rest = T - i0;
    if constexpr (Short) loadSignalRows(i0, rest);
    for (int r = 0; r < rest; ++r) step(i0 + r, r, last, prior);
    return i0;
  }
};

// The copy of the kernel the choice names: its vectors of lines in
// registers (lineVectors, at most Gmax, the register file's) or through
// rows (0), short delays or none, and the filter lengths fixed (2 or 4)
// or not.
template <class S, int Gmax, bool Short, int Order>
void runSampleKernelOf(const NetworkCall &call, const NetworkShape &shape,
                       const KernelChoice &choice, const SamplePlan &plan) {
  switch (choice.lineVectors) {
    case 1: return SampleKernel<S, 1, Short, Order>(call, shape, plan).run();
    case 2: return SampleKernel<S, Gmax >= 2 ? 2 : 0, Short, Order>(call, shape, plan).run();
    case 3: return SampleKernel<S, Gmax >= 3 ? 3 : 0, Short, Order>(call, shape, plan).run();
    case 4: return SampleKernel<S, Gmax >= 4 ? 4 : 0, Short, Order>(call, shape, plan).run();
    default: return SampleKernel<S, 0, Short, Order>(call, shape, plan).run();
  }
}

// First- and third-order filters (Nb = Na = 2 or 4), the usual designs,
// have copies of their own where the target's configuration has them:
// with the lengths fixed, the per-term tests go and the coefficients can
// stay in registers.
template <class S, int Gmax, bool FixedOrders, bool Short>
void runSampleKernelShort(const NetworkCall &call, const NetworkShape &shape,
                          const KernelChoice &choice, const SamplePlan &plan) {
  if constexpr (FixedOrders) {
    if (choice.fixedOrder == 2) return runSampleKernelOf<S, Gmax, Short, 2>(call, shape, choice, plan);
    if (choice.fixedOrder == 4) return runSampleKernelOf<S, Gmax, Short, 4>(call, shape, choice, plan);
  }
  runSampleKernelOf<S, Gmax, Short, 0>(call, shape, choice, plan);
}

template <class S, int Gmax, bool FixedOrders>
void runSampleKernel(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                     double *s, double *y) {
  const SamplePlan plan = planSample(shape, S::W, s, y);
  if (choice.shortDelays)
    runSampleKernelShort<S, Gmax, FixedOrders, true>(call, shape, choice, plan);
  else
    runSampleKernelShort<S, Gmax, FixedOrders, false>(call, shape, choice, plan);
}

}  // namespace

#endif
