// The block kernel's feedback stage: s(i, j) = sum_k A(j, k) * y(i, k) + x
// for a block's samples, a small matrix product with lanes across samples
// written into the input ring. The same numeric invariants hold as in
// block_kernel-inl.h (each sum from +0 in increasing k, separate
// multiply and add, no FMA).
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_FEEDBACK_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_FEEDBACK_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_run-inl.h"
#include "core/kernels/lanes_scalar-inl.h"
#include "core/kernels/loop_hints.h"

namespace {

// Where C lines' feedback for one block goes and what it adds: each line's
// input at the block's first position and its signal at the block's first
// sample, found once per block rather than once per tile. Where the tiles
// also write Y (see outputsInTiles), each line's column from the cache line
// holding the block's first sample, and how many samples of the block
// before that cache line starts with.
template <int C>
struct FeedbackTargets {
  double *in[C];
  const double *x[C];
  double *column[C];
  std::int32_t left[C];
};

// Whether the tiles of block i0 (len samples) write the block's Y in whole
// cache lines as they read each line's values, in place of outputsBlock: a
// pass of its own over every line would leave the arithmetic idle while Y
// drains to memory. Each column then starts at a cache line at or before
// the block's first sample that still lies inside it, and the block ends on
// whole vectors of every width, and a later block follows: the values of
// the cache line each column leaves open at the block's end are written by
// the next block, so the last block, whose feedback runs only where a
// history is handed out, writes its own Y through outputsBlock. Only in
// blocks no longer than the row's entry says (tilesWriteYUpTo).
template <class S>
bool outputsInTiles(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  return run.plan->B <= S::tilesWriteYUpTo && run.plan->yLineFirst > 0 &&
         i0 - run.shape->P >= cacheLineDoubles && len % cacheLineDoubles == 0 &&
         i0 + len < run.shape->T;
}

// Lines j .. j+C-1 from block position i0.
template <int C>
FeedbackTargets<C> feedbackTargets(const BlockRun &run, std::int32_t i0, std::int32_t j) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const std::int32_t n0 = i0 - shape.P;
  FeedbackTargets<C> to;
  for (int c = 0; c < C; ++c) {
    to.in[c] = inputAt(run, j + c, i0);
    to.x[c] = call.x + static_cast<std::size_t>(shape.N) * (j + c) + n0;
    double *first = call.Y + static_cast<std::size_t>(shape.N) * (j + c) + n0;
    to.left[c] = static_cast<std::int32_t>((reinterpret_cast<std::uintptr_t>(first) & 63) / 8);
    to.column[c] = first - to.left[c];
  }
  return to;
}

// n steps of k for C lines by RV vectors of samples: each accumulator is
// one (sample, line) feedback sum, and each step adds its next term. yk
// and gains move on with k.
//
// Each step loads its RV vectors of y once and broadcasts each of its C
// gains once, so every load serves several multiplies. Reading y again
// inside each line's multiply (a memory operand: two instructions fewer a
// step at 2 x 4) ran 25 % slower at 64 lines on a Zen 5 in four lanes, as
// did a 3 x 4 tile with one vector of y read that way: the loads, about
// two vectors a cycle, bound the step before the instructions do. Four
// steps addressed from one pair of pointers made the compiler hoist the
// broadcasts and spill.
template <class S, int RV, int C>
QUORVANE_INLINE void feedbackStep(typename S::V (&acc)[C][RV], const double *yk,
                                  const double *gains) {
  typename S::V yv[RV];
  QUORVANE_FIXED_LOOP
  for (int v = 0; v < RV; ++v) yv[v] = S::load(yk + v * S::W);
  QUORVANE_FIXED_LOOP
  for (int c = 0; c < C; ++c) {
    const typename S::V g = S::set1(gains[c]);
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < RV; ++v) acc[c][v] = S::add(acc[c][v], S::mul(g, yv[v]));
  }
}

template <class S, int RV, int C>
QUORVANE_INLINE void feedbackSteps(typename S::V (&acc)[C][RV], const double *&yk,
                                   const double *&gains, std::int32_t n, std::size_t stride,
                                   std::size_t termStep) {
  QUORVANE_FOUR_AT_A_TIME
  for (; n > 0; --n, yk += stride, gains += termStep) feedbackStep<S, RV, C>(acc, yk, gains);
}

// The C steps of the tile's own lines, which also write those lines' Y for
// the tile's samples from sample r0: each column's values from its cache
// line's start, left samples before the tile's (the block before's last
// values are in the line copy's carry, see transposeBlock).
template <class S, int RV, int C>
QUORVANE_INLINE void feedbackStepsWritingY(typename S::V (&acc)[C][RV], const double *&yk,
                                           const double *&gains, std::size_t stride,
                                           std::size_t termStep, const FeedbackTargets<C> &to,
                                           std::int32_t r0, bool streaming) {
  QUORVANE_FIXED_LOOP
  for (int c = 0; c < C; ++c, yk += stride, gains += termStep) {
    feedbackStep<S, RV, C>(acc, yk, gains);
    double *column = to.column[c] + r0;
    const double *values = yk - to.left[c];
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < RV; ++v) {
      const typename S::V out = S::load(values + v * S::W);
      if (streaming) S::storeStreaming(column + v * S::W, out);
      else S::store(column + v * S::W, out);
    }
  }
}

// The finished sums of a tile from block sample r0: the signal sample
// added, the result stored as the line's input.
template <class S, int RV, int C>
QUORVANE_INLINE void storeFeedback(const BlockRun &run, const typename S::V (&acc)[C][RV],
                                   const FeedbackTargets<C> &to, std::int32_t r0, bool mirrored) {
  // Locals, not the plan's fields: the stores may alias them.
  const std::int32_t ahead = 2 * run.plan->B, ring = run.plan->sRingLength;
  QUORVANE_FIXED_LOOP
  for (int c = 0; c < C; ++c) {
    double *in = to.in[c] + r0;
    const double *x = to.x[c] + r0;
    // The signal is read once, from memory, in as many streams as lines:
    // ask for each of the tile's cache lines of it two blocks ahead, into
    // every level of the cache. Asked for as data not to be kept
    // (prefetchnta), which it is, it was slower on a Zen 5, most of all in
    // tiles of two vectors (AVX-512, same run, ns a sample: 48 lines 84.7
    // against 96.4; 64 lines 144.8 against 145.4; 64 lines in tiles of two
    // vectors 137.4 against 149.5).
    QUORVANE_FIXED_LOOP
    for (int q = 0; q < RV * S::W; q += cacheLineDoubles) __builtin_prefetch(x + ahead + q, 0, 3);
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < RV; ++v) {
      const typename S::V out = S::add(acc[c][v], S::load(x + v * S::W));
      S::store(in + v * S::W, out);
      if (mirrored) S::store(in + ring + v * S::W, out);
    }
  }
}

template <class S, int RV, int C>
QUORVANE_INLINE void clearSums(typename S::V (&acc)[C][RV]) {
  QUORVANE_FIXED_LOOP
  for (int c = 0; c < C; ++c) {
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < RV; ++v) acc[c][v] = S::zero();
  }
}

// C lines from j0 by RV vectors of samples from r0, through all L terms;
// with WriteY, the tile's lines' Y too.
template <class S, int RV, int C, bool WriteY>
void feedbackTile(const BlockRun &run, const FeedbackGains &g, const FeedbackTargets<C> &to,
                  std::int32_t j0, std::int32_t r0, bool mirrored) {
  const NetworkShape &shape = *run.shape;
  const std::size_t stride = static_cast<std::size_t>(run.plan->yLineStride);
  typename S::V acc[C][RV];
  clearSums<S, RV, C>(acc);
  const double *yk = lineValues(run, 0) + r0;
  const double *gains = g.from(j0);
  if (WriteY) {
    feedbackSteps<S, RV, C>(acc, yk, gains, j0, stride, g.termStep);
    feedbackStepsWritingY<S, RV, C>(acc, yk, gains, stride, g.termStep, to, r0,
                                    run.plan->streamOutputs);
    feedbackSteps<S, RV, C>(acc, yk, gains, shape.L - j0 - C, stride, g.termStep);
  } else {
    feedbackSteps<S, RV, C>(acc, yk, gains, shape.L, stride, g.termStep);
  }
  storeFeedback<S, RV, C>(run, acc, to, r0, mirrored);
}

// Lines [j0, j1) in steps of C, through the block's samples.
template <class S, int RV, int C, bool WriteY>
void feedbackLinesOf(const BlockRun &run, const FeedbackGains &g, std::int32_t i0, std::int32_t len,
                     std::int32_t j0, std::int32_t j1, bool mirrored) {
  const std::int32_t tile = RV * S::W;
  const std::int32_t lenT = len - len % tile, lenV = len - len % S::W;
  for (std::int32_t j = j0; j < j1; j += C) {
    const FeedbackTargets<C> to = feedbackTargets<C>(run, i0, j);
    std::int32_t r = 0;
    for (; r < lenT; r += tile) feedbackTile<S, RV, C, WriteY>(run, g, to, j, r, mirrored);
    for (; r < lenV; r += S::W) feedbackTile<S, 1, C, WriteY>(run, g, to, j, r, mirrored);
    for (; r < len; ++r) feedbackTile<ScalarLanes, 1, C, WriteY>(run, g, to, j, r, mirrored);
  }
}

// The copy that writes Y is compiled only for the rows that ask for it, so
// the others run the loop they ran without it.
template <class S, int RV, int C>
void feedbackLines(const BlockRun &run, const FeedbackGains &g, std::int32_t i0, std::int32_t len,
                   std::int32_t j0, std::int32_t j1, bool mirrored, bool writeY) {
  if constexpr (S::tilesWriteYUpTo > 0) {
    if (writeY) return feedbackLinesOf<S, RV, C, true>(run, g, i0, len, j0, j1, mirrored);
  }
  feedbackLinesOf<S, RV, C, false>(run, g, i0, len, j0, j1, mirrored);
}

// A block's positions fill whole slots of the ring (blocks divide it);
// those in its first sMirror slots are written again after its end.
inline bool mirroredBlock(const BlockRun &run, std::int32_t i0) {
  return ((i0 - run.shape->P) & run.plan->sMask) < run.plan->sMirror;
}

// The block's feedback: the lines the tiles take C at a time, then the rest
// one at a time.
template <class S, int RV, int C>
void feedbackBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const bool mirrored = mirroredBlock(run, i0);
  const std::int32_t L = run.shape->L, Lc = L - L % C;
  const bool writeY = outputsInTiles<S>(run, i0, len);
  feedbackLines<S, RV, C>(run, run.tileGains, i0, len, 0, Lc, mirrored, writeY);
  feedbackLines<S, RV, 1>(run, run.lineGains, i0, len, Lc, L, mirrored, writeY);
}

}  // namespace

#endif
