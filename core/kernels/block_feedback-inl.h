// The block kernel's feedback stage: s(i, j) = sum_k A(j, k) * y(i, k) + x
// for a block's samples, a small matrix product with lanes across samples
// written into the input ring. The same numeric invariants hold as in
// block_kernel-inl.h (each sum from +0 in increasing k, separate
// multiply and add, no FMA).
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_FEEDBACK_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_FEEDBACK_INL_H

#include "core/kernels/block_stages-inl.h"

namespace {

// Where C lines' feedback for one block goes and what it adds: each line's
// input at the block's first position and its signal at the block's first
// sample, found once per block rather than once per tile.
template <int C>
struct FeedbackTargets {
  double *in[C];
  const double *x[C];
};

// Lines j .. j+C-1 from block position i0.
template <int C>
FeedbackTargets<C> feedbackTargets(const BlockRun &run, std::int32_t i0, std::int32_t j) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  FeedbackTargets<C> to;
  for (int c = 0; c < C; ++c) {
    to.in[c] = inputAt(run, j + c, i0);
    to.x[c] = call.x + static_cast<std::size_t>(shape.N) * (j + c) + (i0 - shape.P);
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
QUORVANE_INLINE void feedbackSteps(typename S::V (&acc)[C][RV], const double *&yk,
                                   const double *&gains, std::int32_t n, std::size_t stride,
                                   std::size_t termStep) {
  QUORVANE_FOUR_AT_A_TIME
  for (; n > 0; --n, yk += stride, gains += termStep) {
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
    // ask for it two blocks ahead.
    __builtin_prefetch(x + ahead, 0, 0);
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

// C lines from j0 by RV vectors of samples from r0, through all L terms.
template <class S, int RV, int C>
void feedbackTile(const BlockRun &run, const FeedbackGains &g, const FeedbackTargets<C> &to,
                  std::int32_t j0, std::int32_t r0, bool mirrored) {
  const NetworkShape &shape = *run.shape;
  typename S::V acc[C][RV];
  clearSums<S, RV, C>(acc);
  const double *yk = lineValues(run, 0) + r0;
  const double *gains = g.group(j0);
  feedbackSteps<S, RV, C>(acc, yk, gains, shape.L, static_cast<std::size_t>(run.plan->yLineStride),
                          g.termStep);
  storeFeedback<S, RV, C>(run, acc, to, r0, mirrored);
}

// Lines [j0, j1) in steps of C, the block's samples from r0 on.
template <class S, int RV, int C>
void feedbackLines(const BlockRun &run, const FeedbackGains &g, std::int32_t i0, std::int32_t len,
                   std::int32_t j0, std::int32_t j1, bool mirrored, std::int32_t r0 = 0) {
  const std::int32_t tile = RV * S::W;
  const std::int32_t lenT = len - len % tile, lenV = len - len % S::W;
  for (std::int32_t j = j0; j < j1; j += C) {
    const FeedbackTargets<C> to = feedbackTargets<C>(run, i0, j);
    std::int32_t r = r0;
    for (; r < lenT; r += tile) feedbackTile<S, RV, C>(run, g, to, j, r, mirrored);
    for (; r < lenV; r += S::W) feedbackTile<S, 1, C>(run, g, to, j, r, mirrored);
    for (; r < len; ++r) feedbackTile<ScalarLanes, 1, C>(run, g, to, j, r, mirrored);
  }
}

// A block's positions fill whole slots of the ring (blocks divide it);
// those in its first sMirror slots are written again after its end.
inline bool mirroredBlock(const BlockRun &run, std::int32_t i0) {
  return ((i0 - run.shape->P) & run.plan->sMask) < run.plan->sMirror;
}

// The block's feedback, the lines of whole groups of C from sample r0 on
// (earlier samples already done), the rest of the lines from sample 0.
template <class S, int RV, int C>
void feedbackBlock(const BlockRun &run, std::int32_t i0, std::int32_t len, std::int32_t r0 = 0) {
  const bool mirrored = mirroredBlock(run, i0);
  const std::int32_t L = run.shape->L, Lc = L - L % C;
  feedbackLines<S, RV, C>(run, run.groupGains, i0, len, 0, Lc, mirrored, r0);
  feedbackLines<S, RV, 1>(run, run.lineGains, i0, len, Lc, L, mirrored);
}

// A lagged block's whole tiles, a few k steps at a time, run between the
// next block's recursion steps. The recursion waits on its divider, one
// step after another; the tiles want the multipliers and adders; placed
// side by side in program order, the processor runs both at once, where
// one after the other each would leave the other's units idle. Every sum
// still runs from +0 through k = 0 .. L-1 in order: only when its terms
// are added changes.
//
// Tiles are visited as feedbackBlock visits them, each group of C lines
// through the block's samples. The samples and lines outside whole tiles
// are left to finish().
template <class S, int RV, int C>
struct FeedbackSweep {
  const BlockRun *run;
  std::int32_t i0, len;
  std::int32_t groups, tiles;   // whole tiles: groups of C lines by tiles of samples
  std::int32_t group, tile, k;  // the next k step
  std::int64_t left;            // k steps still to run (L*L*B/C can pass 2^31)
  bool mirrored;
  FeedbackTargets<C> to;
  const double *yk, *gains;
  typename S::V acc[C][RV];

  void start(const BlockRun &r, std::int32_t first, std::int32_t count) {
    run = &r;
    i0 = first;
    len = count;
    groups = r.shape->L / C;
    tiles = count / (RV * S::W);
    mirrored = mirroredBlock(r, first);
    left = std::int64_t(groups) * tiles * r.shape->L;
    group = 0;
    if (left > 0) startGroup();
  }

  // The steps to run after each of slots recursion steps for all of them
  // to be done by the last.
  std::int64_t stepsPer(std::int32_t slots) const {
    return slots > 0 ? (left + slots - 1) / slots : left;
  }

  QUORVANE_INLINE void steps(std::int64_t count) {
    const std::int32_t L = run->shape->L;
    const std::size_t stride = static_cast<std::size_t>(run->plan->yLineStride);
    if (count > left) count = left;
    left -= count;
    while (count > 0) {
      std::int32_t n = L - k;
      if (n > count) n = static_cast<std::int32_t>(count);
      count -= n;
      k += n;
      feedbackSteps<S, RV, C>(acc, yk, gains, n, stride, run->groupGains.termStep);
      if (k == L) finishTile();
    }
  }

  // What the recursion left, then the samples and lines outside whole
  // tiles.
  void finish() {
    steps(left);
    feedbackBlock<S, RV, C>(*run, i0, len, tiles * RV * S::W);
  }

 private:
  void startGroup() {
    to = feedbackTargets<C>(*run, i0, group * C);
    tile = 0;
    startTile();
  }

  void startTile() {
    k = 0;
    yk = lineValues(*run, 0) + tile * RV * S::W;
    gains = run->groupGains.group(group * C);
    clearSums<S, RV, C>(acc);
  }

  void finishTile() {
    storeFeedback<S, RV, C>(*run, acc, to, tile * RV * S::W, mirrored);
    if (++tile < tiles) startTile();
    else if (++group < groups) startGroup();
  }
};

}  // namespace

#endif
