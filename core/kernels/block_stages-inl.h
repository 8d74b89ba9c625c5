// The stages of the blocked sample loop (see block_kernel-inl.h), written
// once over a lane type S and compiled once per instruction set: the
// helpers, numerator, recursion, transpose and outputs.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_STAGES_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_STAGES_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_plan.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"
#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/lanes_scalar-inl.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/run_time_zero.h"

namespace {

// Where a feedback tile finds its gains: the group of lines from j0 starts
// at base + j0 * groupScale, and each term k steps on by termStep, the
// group's gains side by side. A itself is {A, 1, L}; the copy runBlockKernel
// regroups into the y block is {copy, L, C}, each group's gains one run of
// memory (5 % faster at 64 lines than A's half-used cache line a term).
struct FeedbackGains {
  const double *base;
  std::size_t groupScale, termStep;
  // Term 0 of the group from line j0.
  const double *group(std::int32_t j0) const {
    return base + static_cast<std::size_t>(j0) * groupScale;
  }
};

// Where the output rows stand during one call.
struct BlockRun {
  const NetworkCall *call;
  const NetworkShape *shape;
  const KernelChoice *choice;
  const BlockPlan *plan;
  std::int32_t yBase;        // sample held in output row 0
  FeedbackGains groupGains;  // for whole groups of the tile's lines
  FeedbackGains lineGains;   // for the lines after them, one at a time: A
};

// Line's input at position i; runs of up to sMirror positions from there
// are contiguous.
inline double *inputAt(const BlockRun &run, std::int32_t line, std::int32_t i) {
  const BlockPlan &p = *run.plan;
  const std::int32_t slot = ((i - run.shape->P) & p.sMask) + p.sOffset;
  return p.sRing + static_cast<std::size_t>(line) * p.sStride + slot;
}

inline double *outputRow(const BlockRun &run, std::int32_t i) {
  const BlockPlan &p = *run.plan;
  return p.yRows + static_cast<std::size_t>(i - run.yBase) * p.Lp;
}

// The finished block's first value of a line, in the line copy.
inline double *lineValues(const BlockRun &run, std::int32_t line) {
  const BlockPlan &p = *run.plan;
  return p.yLines + static_cast<std::size_t>(line) * p.yLineStride + p.yLineFirst;
}

// Copies count doubles from src to the lower address dst, front to back;
// safe for overlapping runs since dst < src.
template <class S>
void moveDown(double *dst, const double *src, std::int32_t count) {
  std::int32_t r = 0;
  for (; r + S::W <= count; r += S::W) S::store(dst + r, S::load(src + r));
  for (; r < count; ++r) dst[r] = src[r];
}

// ---- numerator ----------------------------------------------------------

// Lines [j0, j1) and block samples [r0, r1), both in steps of S::W: W lines'
// sums over W consecutive samples, transposed into W rows. The lines' read
// positions are found once per block, not once per vector of samples, and
// the W lines' sums advance together through k (each lane still adds its
// own terms in increasing k), so short filters are not a string of
// two-term loops waiting on address arithmetic.
const std::int32_t numeratorUnrolledTerms = 4;

template <class S>
void numeratorRegion(const BlockRun &run, std::int32_t i0, std::int32_t j0, std::int32_t j1,
                     std::int32_t r0, std::int32_t r1) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  const std::size_t L = static_cast<std::size_t>(shape.L);
  const std::size_t Lp = static_cast<std::size_t>(p.Lp);
  const std::int32_t Nb = shape.Nb;
  // Locals, not the plan's or the network's fields, which the vector
  // stores may alias.
  double *numRows = p.numRows;
  const double *b = call.b;
  for (std::int32_t j = j0; j < j1; j += S::W) {
    // From the earliest position the block reads, so the run is whole.
    const double *in[S::W];
    QUORVANE_FIXED_LOOP
    for (int l = 0; l < S::W; ++l) {
      const std::int32_t line = j + l;
      in[l] = inputAt(run, line, i0 - shape.d[line] - (Nb - 1)) + (Nb - 1);
    }
    for (std::int32_t r = r0; r < r1; r += S::W) {
      typename S::V v[S::W];
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) v[l] = S::zero();
      // b holds no data at all when Nb is 0 (and may then be null): it is
      // offset only once there is a term to read.
      // Short filters, the usual case, run unrolled (a loop of two or three
      // turns would mostly wait on its own bookkeeping); longer ones go on
      // in a loop, the terms still in increasing k.
      const double *bk = Nb > 0 ? b + j : nullptr;
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 0; k < numeratorUnrolledTerms; ++k) {
        if (k >= Nb) break;
        QUORVANE_FIXED_LOOP
        for (int l = 0; l < S::W; ++l)
          v[l] = S::add(v[l], S::mul(S::set1(bk[k * L + l]), S::load(in[l] + r - k)));
      }
      for (std::int32_t k = numeratorUnrolledTerms; k < Nb; ++k) {
        QUORVANE_FIXED_LOOP
        for (int l = 0; l < S::W; ++l)
          v[l] = S::add(v[l], S::mul(S::set1(bk[k * L + l]), S::load(in[l] + r - k)));
      }
      S::transpose(v);
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l)
        S::store(numRows + static_cast<std::size_t>(r + l) * Lp + j, v[l]);
    }
  }
}

// Before the numerator of a block (of one sample, then) that a delay-0
// line reads its own position in: that line's signal sample there, and in
// the ring's mirror where the position has a copy; its feedback is added
// after the block's filter stage, as the recursion has it.
inline void storeZeroDelaySignal(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  for (std::int32_t j = 0; j < shape.L; ++j) {
    if (shape.d[j] != 0) continue;
    const double *x = call.x + static_cast<std::size_t>(shape.N) * j + (i0 - shape.P);
    for (std::int32_t r = 0; r < len; ++r) {
      double *in = inputAt(run, j, i0 + r);
      *in = x[r];
      if (((i0 + r - shape.P) & p.sMask) < p.sMirror) in[p.sRingLength] = x[r];
    }
  }
}

template <class S>
void numeratorBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const std::int32_t L = run.shape->L;
  if (run.shape->dMin == 0) storeZeroDelaySignal(run, i0, len);
  const std::int32_t Lv = L - L % S::W, lenV = len - len % S::W;
  numeratorRegion<S>(run, i0, 0, Lv, 0, lenV);
  numeratorRegion<ScalarLanes>(run, i0, Lv, L, 0, len);
  numeratorRegion<ScalarLanes>(run, i0, 0, Lv, lenV, len);
}

// ---- recursion ----------------------------------------------------------

// G vectors of lines from line j0 on, through the block. The last output of
// each lane stays in a register: it is the recursion's critical path
// (multiply, the sum's adds, subtract, divide or multiply), and a store
// and reload would lengthen it. Order: Na when above 0, fixed when compiled for the usual
// first- and third-order filters so that the terms' loop needs no tests;
// the network's own Na otherwise.
template <class S, int G, int Order>
void recursionGroup(const BlockRun &run, std::int32_t i0, std::int32_t len, std::int32_t j0) {
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  const std::size_t Lp = static_cast<std::size_t>(p.Lp);
  const std::int32_t Na = Order > 0 ? Order : shape.Na;
  const double *a = p.aRows + j0;
  // The recursion sums start from a +0 the compiler cannot see
  // (run_time_zero.h), so that Na = 1 still subtracts it.
  const typename S::V recursionStart = S::set1(runTimeZero());
  // Where every divisor of these lines is a power of two (padding lanes
  // divide by 1), the outputs are multiplied by the reciprocals instead:
  // the same bits (exact_reciprocal.h) off the divider's latency.
  bool multiplies = true;
  for (int l = 0; l < G * S::W; ++l) multiplies = multiplies && hasExactReciprocal(a[l]);
  typename S::V last[G], divisor[G];
  QUORVANE_FIXED_LOOP
  for (int g = 0; g < G; ++g) {
    if (multiplies) {
      double reciprocals[S::W];
      for (int l = 0; l < S::W; ++l) reciprocals[l] = exactReciprocal(a[g * S::W + l]);
      divisor[g] = S::load(reciprocals);
    } else {
      divisor[g] = S::load(a + g * S::W);
    }
    last[g] = Na >= 2 ? S::load(outputRow(run, i0 - 1) + j0 + g * S::W) : S::zero();
  }
  // Row bases in locals: the stores may alias the plan's fields.
  double *const rows = outputRow(run, i0) + j0;
  const double *const nums = p.numRows + j0;
  for (std::int32_t r = 0; r < len; ++r) {
    double *row = rows + static_cast<std::size_t>(r) * Lp;
    const double *num = nums + static_cast<std::size_t>(r) * Lp;
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      const std::int32_t o = g * S::W;
      typename S::V rec = recursionStart;
      if (Na >= 2) rec = S::add(rec, S::mul(S::load(a + Lp + o), last[g]));
      for (std::int32_t k = 2; k < Na; ++k)
        rec = S::add(rec, S::mul(S::load(a + k * Lp + o), S::load(row - k * Lp + o)));
      const typename S::V difference = S::sub(S::load(num + o), rec);
      const typename S::V out =
          multiplies ? S::mul(difference, divisor[g]) : S::div(difference, divisor[g]);
      S::store(row + o, out);
      last[g] = out;
    }
  }
}

template <class S, int Gmax, int Order>
void recursionBlockOf(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const std::int32_t Lp = run.plan->Lp;
  std::int32_t j = 0;
  for (; j + Gmax * S::W <= Lp; j += Gmax * S::W) recursionGroup<S, Gmax, Order>(run, i0, len, j);
  switch ((Lp - j) / S::W) {
    case 3: recursionGroup<S, 3, Order>(run, i0, len, j); break;
    case 2: recursionGroup<S, 2, Order>(run, i0, len, j); break;
    case 1: recursionGroup<S, 1, Order>(run, i0, len, j); break;
    default: break;
  }
}

// First- and third-order filters (Na = 2 or 4) have copies of their own
// (about half the recursion's instructions at 16 lines, third order).
template <class S, int Gmax>
void recursionBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  if constexpr (S::blockFixedOrders) {
    if (run.choice->fixedOrder == 2) return recursionBlockOf<S, Gmax, 2>(run, i0, len);
    if (run.choice->fixedOrder == 4) return recursionBlockOf<S, Gmax, 4>(run, i0, len);
  }
  recursionBlockOf<S, Gmax, 0>(run, i0, len);
}

// Before a block's recursion: slide the output rows when the block would
// run past them, keeping the Na-1 rows it reads back and, when lagged, the
// previous block that is still to be finished.
template <class S>
void makeRoomForRows(BlockRun &run, std::int32_t i0, std::int32_t len) {
  const BlockPlan &p = *run.plan;
  if (i0 + len - run.yBase <= p.yRowCount) return;
  std::int32_t keepFrom = (p.lagged ? i0 - p.B : i0) - (run.shape->Na - 1);
  if (keepFrom < run.yBase) keepFrom = run.yBase;
  moveDown<S>(p.yRows, outputRow(run, keepFrom), static_cast<std::int32_t>((i0 - keepFrom) * p.Lp));
  run.yBase = keepFrom;
}

// ---- transpose and outputs -----------------------------------------------

// The rows' and lines' bases and strides are taken into locals first: a
// vector store may alias anything, so the plan's fields would otherwise be
// read again after every store.
template <class S>
void transposeRegion(const BlockRun &run, std::int32_t i0, std::int32_t j0, std::int32_t j1,
                     std::int32_t r0, std::int32_t r1) {
  const double *rows = outputRow(run, i0);
  double *lines = lineValues(run, 0);
  const std::size_t Lp = static_cast<std::size_t>(run.plan->Lp);
  const std::size_t stride = static_cast<std::size_t>(run.plan->yLineStride);
  for (std::int32_t j = j0; j < j1; j += S::W) {
    for (std::int32_t r = r0; r < r1; r += S::W) {
      typename S::V v[S::W];
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) v[l] = S::load(rows + (r + l) * Lp + j);
      S::transpose(v);
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) S::store(lines + (j + l) * stride + r, v[l]);
    }
  }
}

template <class S>
void transposeBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const std::int32_t L = run.shape->L;
  // Each line's last values of the block before, which its line of Y
  // left for this block to write (see outputsBlock).
  const std::int32_t carry = run.plan->yLineFirst;
  if (carry > 0 && i0 > run.shape->P)
    for (std::int32_t j = 0; j < L; ++j)
      moveDown<S>(lineValues(run, j) - carry, lineValues(run, j) + run.plan->B - carry, carry);
  const std::int32_t Lv = L - L % S::W, lenV = len - len % S::W;
  transposeRegion<S>(run, i0, 0, Lv, 0, lenV);
  transposeRegion<ScalarLanes>(run, i0, Lv, L, 0, len);
  transposeRegion<ScalarLanes>(run, i0, 0, Lv, lenV, len);
}

// count values from src into Y at dst: whole 64-byte lines of Y as whole
// vectors, streamed past the cache when asked; single stores where a line
// is only partly written (only at either end of a column).
template <class S>
void writeOutputs(double *dst, const double *src, std::int32_t count, bool streaming) {
  std::int32_t r =
      static_cast<std::int32_t>(((64 - (reinterpret_cast<std::uintptr_t>(dst) & 63)) & 63) / 8);
  if (r > count) r = count;
  for (std::int32_t q = 0; q < r; ++q) dst[q] = src[q];
  for (; r + outputLineDoubles <= count; r += outputLineDoubles) {
    QUORVANE_FIXED_LOOP
    for (int q = 0; q < outputLineDoubles; q += S::W) {
      if (streaming) S::storeStreaming(dst + r + q, S::load(src + r + q));
      else S::store(dst + r + q, S::load(src + r + q));
    }
  }
  for (; r < count; ++r) dst[r] = src[r];
}

// Y(n, j) = y(P + n, j), and ysum(n) plus each line's output in increasing
// j, onto what ysum(n) holds on entry.
//
// A column of Y seldom starts on a 64-byte line, and a vector store across
// two lines costs two. So each column is written in whole lines: a block
// writes up to the last line it fills and leaves its last few values (at
// most outputLineDoubles) to the next block, which writes them from its line
// copy's carry (see transposeBlock); the last block writes to the end.
template <class S>
void outputsBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  const std::int32_t n0 = i0 - shape.P;
  const bool lastBlock = i0 + len == shape.T;
  const std::int32_t lenV = len - len % S::W;
  for (std::int32_t j = 0; j < shape.L; ++j) {
    const double *src = lineValues(run, j);
    double *column = call.Y + static_cast<std::size_t>(shape.N) * j;
    if (p.yLineFirst == 0) {
      moveDown<S>(column + n0, src, len);
      continue;
    }
    if (!p.streamOutputs) {
      // Y is written once, in as many streams as lines: fetch it for
      // writing two blocks ahead.
      for (std::int32_t r = 0; r < len; r += 8) __builtin_prefetch(column + n0 + 2 * p.B + r, 1, 0);
    }
    const std::int32_t left =
        static_cast<std::int32_t>((reinterpret_cast<std::uintptr_t>(column + n0) & 63) / 8);
    const std::int32_t from = n0 - left < 0 ? 0 : n0 - left;
    const std::int32_t to = lastBlock ? n0 + len : n0 + len - left;
    writeOutputs<S>(column + from, src + (from - n0), to - from, p.streamOutputs);
  }
  if (!call.ysum) return;
  // Each sum is a chain of L dependent adds: sumVectors vectors of samples
  // go through the lines together, so that their chains overlap.
  double *ysum = call.ysum + n0;
  const double *lines = lineValues(run, 0);
  const std::size_t stride = static_cast<std::size_t>(p.yLineStride);
  const std::int32_t L = shape.L;
  const int sumVectors = 4;
  const std::int32_t lenS = len - len % (sumVectors * S::W);
  std::int32_t r = 0;
  for (; r < lenS; r += sumVectors * S::W) {
    typename S::V sum[sumVectors];
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < sumVectors; ++v) sum[v] = S::load(ysum + r + v * S::W);
    for (std::int32_t j = 0; j < L; ++j) {
      QUORVANE_FIXED_LOOP
      for (int v = 0; v < sumVectors; ++v)
        sum[v] = S::add(sum[v], S::load(lines + j * stride + r + v * S::W));
    }
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < sumVectors; ++v) S::store(ysum + r + v * S::W, sum[v]);
  }
  for (; r < lenV; r += S::W) {
    typename S::V sum = S::load(ysum + r);
    for (std::int32_t j = 0; j < L; ++j) sum = S::add(sum, S::load(lines + j * stride + r));
    S::store(ysum + r, sum);
  }
  for (; r < len; ++r) {
    double sum = ysum[r];
    for (std::int32_t j = 0; j < L; ++j) sum = sum + lines[j * stride + r];
    ysum[r] = sum;
  }
}

}  // namespace

#endif
