// The per-sample sample loop (see sample_plan.h), written once over a lane
// type S and compiled once per instruction set (re-included by each vector
// path's source file, see lanes_scalar-inl.h).
//
// Samples go in groups of S::W. Within a group each sample runs the
// recursion and the feedback sums with lanes across lines, keeping its rows;
// at the group's end the rows are transposed, so that Y, ysum and the
// signal samples are read and written a vector of samples at a time, and
// each line's new inputs are scattered to the rows its delay will read them
// from: a line whose delay is at least S::W reads none of them before the
// group has ended. A shorter line's input is scattered after each sample
// instead, before the next starts; and a line with delay 0 reads, in its
// first numerator term, its plain signal sample (this sample's feedback
// comes after the filter stage), so that sample is stored in its row first
// and replaced by the full input once the feedback is known.
//
// Numeric invariants, the same as the general path's: every lane is one
// line's own sum (or, after a transpose, one sample's), started at +0 and
// added in increasing index; each product and sum is rounded on its own (no
// FMA); each filter output is a true division by a(j, 0); the feedback sum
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

#include "delay_network_paths.h"
#include "loop_hints.h"
#include "sample_plan.h"

namespace {

template <class S, int G>
struct SampleKernel {
  typedef typename S::V V;
  static const int W = S::W;
  static const std::size_t Lp = static_cast<std::size_t>(G) * S::W;
  static const std::int32_t unrolledTerms = 6;

  const NetworkShapeArgs &net;
  const SamplePlan &p;
  const std::size_t L, N;
  const std::int32_t ringRows, mirrored;  // mirrored: rows repeated before row 0
  std::int32_t delay[samplePathMostLines];
  // Lines with a delay below W, whose inputs go out after each sample, and
  // those of them with delay 0; each list in increasing line.
  std::int32_t shortLines, shortLine[samplePathMostLines];
  std::int32_t zeroDelayLines, zeroDelayLine[samplePathMostLines];

  SampleKernel(const NetworkShapeArgs &n, const SamplePlan &plan)
      : net(n), p(plan), L(static_cast<std::size_t>(n.L)),
        N(static_cast<std::size_t>(n.N)), ringRows(plan.ringMask + 1),
        mirrored(n.Nb > 0 ? n.Nb - 1 : 0), shortLines(0), zeroDelayLines(0) {
    for (std::size_t j = 0; j < L; ++j) {
      delay[j] = net.d[j];
      if (delay[j] < W) shortLine[shortLines++] = static_cast<std::int32_t>(j);
      if (delay[j] == 0) zeroDelayLine[zeroDelayLines++] = static_cast<std::int32_t>(j);
    }
  }

  QUORVANE_INLINE double *inputRow(std::int32_t q) const {
    return p.inputRows + static_cast<std::size_t>(q & p.ringMask) * Lp;
  }
  // Row h of the output rows: Na-1 rows of history, then the group.
  QUORVANE_INLINE double *outputRow(std::int32_t h) const {
    return p.outputRows + static_cast<std::size_t>(h) * Lp;
  }

  void fillTables() const {
    const std::int32_t Nb = net.Nb, Na = net.Na;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Nb); ++k)
      for (std::size_t j = 0; j < Lp; ++j) p.bRows[k * Lp + j] = j < L ? net.b[j + L * k] : 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(Na); ++k)
      for (std::size_t j = 0; j < Lp; ++j)
        p.aRows[k * Lp + j] = j < L ? net.a[j + L * k] : (k == 0 ? 1.0 : 0.0);
    for (std::size_t k = 0; k < L; ++k)
      for (std::size_t j = 0; j < Lp; ++j) p.gainRows[k * Lp + j] = j < L ? net.A[j + L * k] : 0.0;
    // Silence before the signal: every input row (with the repeated ones)
    // and every earlier output.
    double *first = p.inputRows - static_cast<std::size_t>(mirrored) * Lp;
    const std::size_t inputs = static_cast<std::size_t>(mirrored + ringRows) * Lp;
    for (std::size_t q = 0; q < inputs; ++q) first[q] = 0.0;
    const std::size_t outputs = static_cast<std::size_t>(Na - 1 + W) * Lp;
    for (std::size_t q = 0; q < outputs; ++q) p.outputRows[q] = 0.0;
  }

  // Sample i, row r of its group: the filter outputs into their row (and
  // last), the feedback sums into feedback row r (and fb).
  QUORVANE_INLINE void sample(std::int32_t i, int r, V *last, V *fb) const {
    const std::int32_t Nb = net.Nb, Na = net.Na;
    // The newest input row this sample reads; the older ones lie before it
    // (the ring's repeated rows make that true at its start too).
    const double *in = inputRow(i);
    double *out = outputRow(Na - 1 + r);
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      const std::size_t o = static_cast<std::size_t>(g) * W;
      // Short filters, the usual case, run unrolled; longer ones go on in
      // a loop, the terms still in increasing k.
      V num = S::zero();
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 0; k < unrolledTerms; ++k) {
        if (k >= Nb) break;
        num = S::add(num, S::mul(S::load(p.bRows + k * Lp + o), S::load(in - k * Lp + o)));
      }
      for (std::int32_t k = unrolledTerms; k < Nb; ++k)
        num = S::add(num, S::mul(S::load(p.bRows + k * Lp + o), S::load(in - k * Lp + o)));
      // The last output stays in a register: it starts the critical path
      // (multiply, the recursion's adds, subtract, divide) of the next.
      V rec = S::zero();
      if (Na >= 2) rec = S::add(rec, S::mul(S::load(p.aRows + Lp + o), last[g]));
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 2; k < unrolledTerms; ++k) {
        if (k >= Na) break;
        rec = S::add(rec, S::mul(S::load(p.aRows + k * Lp + o), S::load(out - k * Lp + o)));
      }
      for (std::int32_t k = unrolledTerms; k < Na; ++k)
        rec = S::add(rec, S::mul(S::load(p.aRows + k * Lp + o), S::load(out - k * Lp + o)));
      const V y = S::div(S::sub(num, rec), S::load(p.aRows + o));
      S::store(out + o, y);
      last[g] = y;
    }
    // Feedback sums, lanes across the lines fed, adding k = 0 .. L-1 in
    // order; each output comes from its register, not from the row just
    // stored (a reload would wait for the store).
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) fb[g] = S::zero();
    QUORVANE_FIXED_LOOP
    for (int h = 0; h < G; ++h) {
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < W; ++l) {
        const std::size_t k = static_cast<std::size_t>(h) * W + l;
        if (k >= L) break;
        const V yk = S::lane(last[h], l);
        QUORVANE_FIXED_LOOP
        for (int g = 0; g < G; ++g)
          fb[g] = S::add(fb[g], S::mul(S::load(p.gainRows + k * Lp + g * W), yk));
      }
    }
    double *fbRow = p.feedbackRows + static_cast<std::size_t>(r) * Lp;
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) S::store(fbRow + g * W, fb[g]);
  }

  // Line j's inputs for the `count` samples from i0, into the rows its
  // delay reads them from; a row among the ring's last is also written to
  // its repeat before row 0.
  QUORVANE_INLINE void storeInput(std::size_t j, std::int32_t i0, const double *values,
                                  int count) const {
    const std::int32_t first = (i0 + delay[j]) & p.ringMask;
    double *row = p.inputRows + static_cast<std::size_t>(first) * Lp + j;
    if (first + count <= ringRows - mirrored) {
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r)
        if (r < count) row[r * Lp] = values[r];
      return;
    }
    for (int r = 0; r < count; ++r) {
      const std::int32_t q = (first + r) & p.ringMask;
      p.inputRows[static_cast<std::size_t>(q) * Lp + j] = values[r];
      if (q >= ringRows - mirrored)
        (p.inputRows - static_cast<std::size_t>(ringRows - q) * Lp)[j] = values[r];
    }
  }

  // The same for a whole group, the values straight from their register.
  QUORVANE_INLINE void storeInputs(std::size_t j, std::int32_t i0, V values) const {
    const std::int32_t first = (i0 + delay[j]) & p.ringMask;
    if (first + W <= ringRows - mirrored) {
      double *row = p.inputRows + static_cast<std::size_t>(first) * Lp + j;
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r) row[r * Lp] = S::at(values, r);
      return;
    }
    double spread[W];
    S::store(spread, values);
    storeInput(j, i0, spread, W);
  }

  // The end of a whole group from i0: outputs, sums and new inputs a
  // vector of samples at a time.
  QUORVANE_INLINE void finishGroup(std::int32_t i0) const {
    const std::size_t n0 = static_cast<std::size_t>(i0 - net.P);
    const double *x = net.x + n0;
    double *Y = net.Y + n0;
    V sum = net.ysum ? S::load(net.ysum + n0) : S::zero();
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      V y[W], fb[W];
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r) {
        y[r] = S::load(outputRow(net.Na - 1 + r) + g * W);
        fb[r] = S::load(p.feedbackRows + static_cast<std::size_t>(r) * Lp + g * W);
      }
      S::transpose(y);
      S::transpose(fb);
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < W; ++l) {
        const std::size_t j = static_cast<std::size_t>(g) * W + l;
        if (j >= L) break;
        S::store(Y + j * N, y[l]);
        sum = S::add(sum, y[l]);
        if (delay[j] >= W) storeInputs(j, i0, S::add(fb[l], S::load(x + j * N)));
      }
    }
    if (net.ysum) S::store(net.ysum + n0, sum);
    keepHistory(W);
  }

  // The same for the last, shorter group, one sample at a time.
  void finishPartialGroup(std::int32_t i0, int count) const {
    for (std::size_t j = 0; j < L; ++j) {
      double in[W];
      for (int r = 0; r < count; ++r) {
        const std::size_t n = static_cast<std::size_t>(i0 - net.P + r);
        net.Y[n + j * N] = outputRow(net.Na - 1 + r)[j];
        in[r] = p.feedbackRows[static_cast<std::size_t>(r) * Lp + j] + net.x[n + j * N];
      }
      storeInput(j, i0, in, count);
    }
    if (net.ysum) {
      for (int r = 0; r < count; ++r) {
        const std::size_t n = static_cast<std::size_t>(i0 - net.P + r);
        double sum = net.ysum[n];
        for (std::size_t j = 0; j < L; ++j) sum = sum + outputRow(net.Na - 1 + r)[j];
        net.ysum[n] = sum;
      }
    }
  }

  // The group's last Na-1 outputs become the next group's history.
  QUORVANE_INLINE void keepHistory(int count) const {
    for (std::int32_t h = 0; h < net.Na - 1; ++h)
      QUORVANE_FIXED_LOOP
      for (int g = 0; g < G; ++g)
        S::store(outputRow(h) + g * W, S::load(outputRow(h + count) + g * W));
  }

  // Line j's input at time i into the row its delay reads it from, as a
  // whole vector with the one lane replaced: a later vector load of that
  // row, one sample on, can then take it straight from the store (a vector
  // load over a scalar store would wait for the store to reach the cache).
  // The value is lane j % W of `from`.
  QUORVANE_INLINE void storeInputLane(std::size_t j, std::int32_t i, V from) const {
    const std::int32_t q = (i + delay[j]) & p.ringMask;
    const std::size_t o = j - j % W;
    double *at = p.inputRows + static_cast<std::size_t>(q) * Lp + o;
    const V v = S::blendLane(S::load(at), from, static_cast<int>(j - o));
    S::store(at, v);
    if (q >= ringRows - mirrored) S::store(at - static_cast<std::size_t>(ringRows) * Lp, v);
  }

  // After sample i: the new inputs of the lines whose delay is below W,
  // which a later sample of the group reads, formed from the feedback sums
  // in their registers (fb + x in lane j, the others unused).
  QUORVANE_INLINE void storeShortInputs(std::int32_t i, const V *fb) const {
    const std::size_t n = static_cast<std::size_t>(i - net.P);
    for (std::int32_t q = 0; q < shortLines; ++q) {
      const std::size_t j = static_cast<std::size_t>(shortLine[q]);
      const V in = S::add(fb[j / W], S::set1(net.x[n + j * N]));
      storeInputLane(j, i, in);
    }
  }

  // Before sample i: each delay-0 line's signal sample where its first
  // numerator term reads it.
  QUORVANE_INLINE void storeZeroDelaySignal(std::int32_t i) const {
    const std::size_t n = static_cast<std::size_t>(i - net.P);
    for (std::int32_t z = 0; z < zeroDelayLines; ++z) {
      const std::size_t j = static_cast<std::size_t>(zeroDelayLine[z]);
      storeInputLane(j, i, S::set1(net.x[n + j * N]));
    }
  }

  // Sample i as row r of its group, with the short lines' inputs around it.
  QUORVANE_INLINE void sampleInGroup(std::int32_t i, int r, V *last) const {
    if (shortLines > 0) storeZeroDelaySignal(i);
    V fb[G];
    sample(i, r, last, fb);
    if (shortLines > 0) storeShortInputs(i, fb);
  }

  void run() const {
    fillTables();
    V last[G];
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) last[g] = S::zero();
    const std::int32_t T = net.T;
    std::int32_t i0 = net.P;
    for (; i0 + W <= T; i0 += W) {
      QUORVANE_FIXED_LOOP
      for (int r = 0; r < W; ++r) sampleInGroup(i0 + r, r, last);
      finishGroup(i0);
    }
    // The last, shorter group stores every line's inputs again, the short
    // lines' the same values as they already hold.
    const int rest = T - i0;
    for (int r = 0; r < rest; ++r) sampleInGroup(i0 + r, r, last);
    finishPartialGroup(i0, rest);
  }
};

// Lines fill at most Gmax vectors.
template <class S, int Gmax>
bool runSamplePath(const NetworkShapeArgs &net, double *s, double *y) {
  SamplePlan plan;
  if (!planSamplePath(net, S::W, s, y, &plan) || plan.Lp > Gmax * S::W) return false;
  // Gmax is at most 3 (the register file).
  switch (plan.Lp / S::W) {
    case 1: SampleKernel<S, 1>(net, plan).run(); break;
    case 2: SampleKernel<S, Gmax >= 2 ? 2 : 1>(net, plan).run(); break;
    default: SampleKernel<S, Gmax >= 3 ? 3 : 1>(net, plan).run(); break;
  }
  return true;
}

}  // namespace

#endif
