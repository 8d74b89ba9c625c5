// The floors' loops, written once over one of core's lane types S (the
// vectors the loop's kernels run in) and compiled for each instruction set
// by its entry (floor_body-inl.h), inside the entry's target region as
// core compiles its kernels, and in scalars by scalar.cpp: everything here
// lies in that file's unnamed namespace. Like the loop, it is compiled without FMA
// contraction, so every multiply and add rounds on its own and is timed
// as the loop runs it.
#ifndef QUORVANE_BENCH_FLOORS_FLOOR_LOOPS_INL_H
#define QUORVANE_BENCH_FLOORS_FLOOR_LOOPS_INL_H

#include <cstddef>
#include <cstdint>

#include "bench/floors/floor_set.h"

namespace {

#define FLOOR_UNROLLED _Pragma("GCC unroll 16")

// One chain: each output needs the one before through a multiply, Na-2
// adds, a subtraction and what stands for the division
// (RecursionRun's Divisor); the older outputs' products are off that path,
// as in the loop. The numerators come from memory, as in the loop, and are
// off it too.
template <class S, int Na, Divisor D>
void recursionChain(const RecursionRun &run) {
  typedef typename S::V V;
  V a[Na];
  FLOOR_UNROLLED
  for (int k = 0; k < Na; ++k) a[k] = S::load(run.a + k * S::W);
  V older[Na - 1];  // y[i-1], y[i-2], ...
  FLOOR_UNROLLED
  for (int k = 0; k < Na - 1; ++k) older[k] = S::zero();
  for (long i = 0; i < run.steps; ++i) {
    // The sum's first add, onto +0, is left out (as in the chain floor:
    // bench/README.md says why an exact kernel need not wait for it).
    V rec = S::mul(a[1], older[0]);
    FLOOR_UNROLLED
    for (int k = 2; k < Na; ++k) rec = S::add(rec, S::mul(a[k], older[k - 1]));
    const V difference = S::sub(S::load(run.num + (i & (numeratorRing - 1)) * S::W), rec);
    const V y = D == Divisor::dropped      ? difference
                : D == Divisor::multiplies ? S::mul(difference, a[0])
                                           : S::div(difference, a[0]);
    FLOOR_UNROLLED
    for (int k = Na - 2; k > 0; --k) older[k] = older[k - 1];
    older[0] = y;
  }
  S::store(run.last, older[0]);
}

template <class S, Divisor D>
bool recursionOf(const RecursionRun &run, std::int32_t Na) {
  switch (Na) {
    case 2: recursionChain<S, 2, D>(run); return true;
    case 3: recursionChain<S, 3, D>(run); return true;
    case 4: recursionChain<S, 4, D>(run); return true;
    case 5: recursionChain<S, 5, D>(run); return true;
    case 6: recursionChain<S, 6, D>(run); return true;
    case 7: recursionChain<S, 7, D>(run); return true;
    case 8: recursionChain<S, 8, D>(run); return true;
    default: return false;  // Na = 1 has no recursion to time
  }
}

template <class S>
bool recursionFloor(const RecursionRun &run, std::int32_t Na) {
  switch (run.divisor) {
    case Divisor::dropped: return recursionOf<S, Divisor::dropped>(run, Na);
    case Divisor::multiplies: return recursionOf<S, Divisor::multiplies>(run, Na);
    default: return recursionOf<S, Divisor::divides>(run, Na);
  }
}

// One traversal of a line's cycle per step: the feedback gain times the
// line's output, then its feedback sum's later adds and the input's, the
// numerator tap times that sum, the numerator's later adds, the
// subtraction of the recursion's sum and what stands for the division.
// Each operation takes the one before as an operand; every other operand
// comes from memory, off the chain, as in the loop. Compiled without
// fast-math, no adds may be reassociated, so the compiler keeps the order
// and leaves it scalar.
template <class S, Divisor D>
void feedbackChain(const ChainRun &run) {
  typedef typename S::V V;
  const V gain = S::load(run.factors), tap = S::load(run.factors + 1);
  const V divisor = S::load(run.factors + 2);
  const double *feedback = run.addends, *numerator = run.addends + run.feedbackAdds;
  const double *recursion = numerator + run.numeratorAdds;
  const std::int32_t F = run.feedbackAdds, G = run.numeratorAdds;
  V y = S::load(run.last);
  for (long i = 0; i < run.steps; ++i) {
    V s = S::mul(gain, y);
    for (std::int32_t k = 0; k < F; ++k) s = S::add(s, S::load(feedback + k));
    V num = S::mul(tap, s);
    for (std::int32_t k = 0; k < G; ++k) num = S::add(num, S::load(numerator + k));
    const V difference = S::sub(num, S::load(recursion));
    y = D == Divisor::dropped      ? difference
        : D == Divisor::multiplies ? S::mul(difference, divisor)
                                   : S::div(difference, divisor);
  }
  S::store(run.last, y);
}

// P multiplies and Q adds per iteration, each in a chain of its own, no
// two dependent within it. The chains start at different values, so none
// can be merged, spread by other than the step (else the compiler sees one
// chain's start in another's first iteration and keeps copies of both).
template <class S, int P, int Q>
void multiplyAddPeak(const PeakRun &run) {
  typedef typename S::V V;
  const V factor = S::load(run.seed), step = S::load(run.seed + S::W);
  const V spread = S::load(run.seed + 2 * S::W);
  V p = S::load(run.seed + 3 * S::W), s = S::load(run.seed + 4 * S::W);
  V product[P > 0 ? P : 1], sum[Q > 0 ? Q : 1];
  FLOOR_UNROLLED
  for (int k = 0; k < P; ++k) {
    product[k] = p;
    p = S::add(p, spread);
  }
  FLOOR_UNROLLED
  for (int k = 0; k < Q; ++k) {
    sum[k] = s;
    s = S::add(s, spread);
  }
  for (long i = 0; i < run.iterations; ++i) {
    FLOOR_UNROLLED
    for (int k = 0; k < (P > Q ? P : Q); ++k) {
      if (k < P) product[k] = S::mul(product[k], factor);
      if (k < Q) sum[k] = S::add(sum[k], step);
    }
  }
  FLOOR_UNROLLED
  for (int k = 0; k < P; ++k) S::store(run.sink + 2 * k * S::W, product[k]);
  FLOOR_UNROLLED
  for (int k = 0; k < Q; ++k) S::store(run.sink + (2 * k + 1) * S::W, sum[k]);
}

// The runs the peak is compiled for: one kind of chain alone, or as many
// of each, 1 to mostPeakChains chains.
#define FLOOR_PEAK_COUNTS(X) \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16)

template <class S>
bool peakOf(const PeakRun &run) {
#define FLOOR_PEAK_CASE(k)                                                                  \
  case k:                                                                                   \
    if (run.sums == 0) multiplyAddPeak<S, k, 0>(run);                                       \
    else if (run.sums == k) multiplyAddPeak<S, k, k>(run);                                  \
    else return false;                                                                      \
    return true;
#define FLOOR_SUMS_CASE(k) \
  case k: multiplyAddPeak<S, 0, k>(run); return true;
  if (run.products == 0) {
    switch (run.sums) {
      FLOOR_PEAK_COUNTS(FLOOR_SUMS_CASE)
      default: return false;
    }
  }
  switch (run.products) {
    FLOOR_PEAK_COUNTS(FLOOR_PEAK_CASE)
    default: return false;
  }
#undef FLOOR_PEAK_CASE
#undef FLOOR_SUMS_CASE
}

// n doubles from src (+0 where src is null) to dst, in vectors, whole
// 64-byte lines past the cache where `streaming`.
template <class S>
void storeOnce(double *dst, const double *src, std::size_t n, bool streaming,
               typename S::V zero) {
  std::size_t r = 0;
  if (streaming) {
    for (; r < n && (reinterpret_cast<std::uintptr_t>(dst + r) & 63) != 0; ++r)
      dst[r] = src ? src[r] : 0.0;
    for (; r + 8 <= n; r += 8) {
      FLOOR_UNROLLED
      for (int q = 0; q < 8; q += S::W)
        S::storeStreaming(dst + r + q, src ? S::add(S::load(src + r + q), zero) : zero);
    }
  } else {
    for (; r + S::W <= n; r += S::W)
      S::store(dst + r, src ? S::add(S::load(src + r), zero) : zero);
  }
  for (; r < n; ++r) dst[r] = src ? src[r] : 0.0;
}

// x read once into Y, and ysum written once, in order. Adding a +0 the
// compiler cannot see keeps this a loop of vector loads and stores rather
// than calls to memcpy and memset.
template <class S>
void copyOnce(const MemoryRun &run) {
  const typename S::V zero = S::load(run.zero);
  storeOnce<S>(run.Y, run.x, run.count, run.streaming, zero);
  storeOnce<S>(run.ysum, nullptr, run.N, run.streaming, zero);
  if (run.streaming) S::fenceStreaming();
}

}  // namespace

#endif
