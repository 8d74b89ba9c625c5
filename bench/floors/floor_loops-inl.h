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

// One chain: each output needs the one before through a multiply, Na-1
// adds (the first onto +0), a subtraction and a true division, or, as the
// loop has it for divisors that are powers of two, a multiply by their
// exact reciprocals; the older outputs' products are off that path, as in
// the loop. The numerators come from memory, as in the loop, and are off
// it too.
template <class S, int Na, bool Multiplies>
void recursionChain(const RecursionRun &run) {
  typedef typename S::V V;
  V a[Na];
  FLOOR_UNROLLED
  for (int k = 0; k < Na; ++k) a[k] = S::load(run.a + k * S::W);
  V older[Na - 1];  // y[i-1], y[i-2], ...
  FLOOR_UNROLLED
  for (int k = 0; k < Na - 1; ++k) older[k] = S::zero();
  for (long i = 0; i < run.steps; ++i) {
    V rec = S::zero();
    FLOOR_UNROLLED
    for (int k = 1; k < Na; ++k) rec = S::add(rec, S::mul(a[k], older[k - 1]));
    const V difference = S::sub(S::load(run.num + (i & (numeratorRing - 1)) * S::W), rec);
    const V y = Multiplies ? S::mul(difference, a[0]) : S::div(difference, a[0]);
    FLOOR_UNROLLED
    for (int k = Na - 2; k > 0; --k) older[k] = older[k - 1];
    older[0] = y;
  }
  S::store(run.last, older[0]);
}

template <class S, bool Multiplies>
bool recursionOf(const RecursionRun &run, std::int32_t Na) {
  switch (Na) {
    case 2: recursionChain<S, 2, Multiplies>(run); return true;
    case 3: recursionChain<S, 3, Multiplies>(run); return true;
    case 4: recursionChain<S, 4, Multiplies>(run); return true;
    case 5: recursionChain<S, 5, Multiplies>(run); return true;
    case 6: recursionChain<S, 6, Multiplies>(run); return true;
    case 7: recursionChain<S, 7, Multiplies>(run); return true;
    case 8: recursionChain<S, 8, Multiplies>(run); return true;
    default: return false;  // Na = 1 has no recursion to time
  }
}

template <class S>
bool recursionFloor(const RecursionRun &run, std::int32_t Na) {
  return run.multiplies ? recursionOf<S, true>(run, Na) : recursionOf<S, false>(run, Na);
}

// One traversal of a line's cycle per step: the feedback gain times the
// line's output, then its feedback sum's later adds and the input's, the
// numerator tap times that sum, the numerator's later adds, the
// subtraction of the recursion's sum and the division (or the multiply by
// the divisor's exact reciprocal). Each operation takes the one before as
// an operand; every other operand comes from memory, off the chain, as in
// the loop. Compiled without fast-math, no adds may be reassociated, so
// the compiler keeps the order and leaves it scalar.
template <class S, bool Multiplies>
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
    y = Multiplies ? S::mul(difference, divisor) : S::div(difference, divisor);
  }
  S::store(run.last, y);
}

// Chains that keep the units busy without spilling in a target's vector
// registers: 6 of each in 16 registers, 12 in 32.
constexpr int peakChains(int registers) { return registers * 3 / 8; }

// K multiplies and as many adds per iteration, no two dependent within it. The chains start at different values, so none can be merged,
// spread by other than the step (else the compiler sees one chain's start
// in another's first iteration and keeps copies of both).
template <class S, int K>
void multiplyAddPeak(const PeakRun &run) {
  typedef typename S::V V;
  const V factor = S::load(run.seed), step = S::load(run.seed + S::W);
  const V spread = S::load(run.seed + 2 * S::W);
  V p = S::load(run.seed + 3 * S::W), s = S::load(run.seed + 4 * S::W);
  V product[K], sum[K];
  FLOOR_UNROLLED
  for (int k = 0; k < K; ++k) {
    product[k] = p;
    sum[k] = s;
    p = S::add(p, spread);
    s = S::add(s, spread);
  }
  for (long i = 0; i < run.iterations; ++i) {
    FLOOR_UNROLLED
    for (int k = 0; k < K; ++k) {
      product[k] = S::mul(product[k], factor);
      sum[k] = S::add(sum[k], step);
    }
  }
  FLOOR_UNROLLED
  for (int k = 0; k < K; ++k) {
    S::store(run.sink + 2 * k * S::W, product[k]);
    S::store(run.sink + (2 * k + 1) * S::W, sum[k]);
  }
}

// x to Y, a block of samples of every line in turn, as the loop's kernel
// visits them. Adding a +0 the compiler cannot see keeps this a loop of
// vector loads and stores rather than calls to memcpy.
template <class S>
void copyInBlocks(const MemoryRun &run) {
  typedef typename S::V V;
  const V zero = S::load(run.zero);
  const std::size_t N = run.N, B = run.block;
  for (std::size_t n0 = 0; n0 < N; n0 += B) {
    const std::size_t len = N - n0 < B ? N - n0 : B;
    for (std::size_t j = 0; j < run.L; ++j) {
      const double *src = run.x + j * N + n0;
      double *dst = run.Y + j * N + n0;
      if (run.blockKernel) {
        // The block kernel asks for x, and for Y it does not stream, two
        // blocks ahead, one 64-byte line at a time.
        for (std::size_t r = 0; r < len; r += 8) {
          __builtin_prefetch(src + 2 * B + r, 0, 0);
          if (!run.streaming) __builtin_prefetch(dst + 2 * B + r, 1, 0);
        }
      }
      std::size_t r = 0;
      if (run.streaming) {
        for (; r < len && (reinterpret_cast<std::uintptr_t>(dst + r) & 63) != 0; ++r)
          dst[r] = src[r];
        for (; r + 8 <= len; r += 8) {
          FLOOR_UNROLLED
          for (int q = 0; q < 8; q += S::W)
            S::storeStreaming(dst + r + q, S::add(S::load(src + r + q), zero));
        }
      } else {
        for (; r + S::W <= len; r += S::W) S::store(dst + r, S::add(S::load(src + r), zero));
      }
      for (; r < len; ++r) dst[r] = src[r];
    }
  }
  if (run.streaming) S::fenceStreaming();
}

}  // namespace

#endif
