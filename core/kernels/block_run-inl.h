// What every stage of the blocked sample loop (see block_kernel-inl.h)
// shares: the run's state during one call, where a line's input, an output
// row and a line's finished values lie, and the walk of a block's lines and
// samples in whole vectors with its scalar tails.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_RUN_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_RUN_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_plan.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/lanes_scalar-inl.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/network.h"
#include "core/kernels/network_history.h"

namespace {

// Where a feedback tile finds its gains: those of the tile's lines from j0
// start at base + j0 * lineScale, and each term k steps on by termStep, the
// lines' gains side by side. A itself is {A, 1, L}; the copy startBlockRun
// makes in the y block is {copy, L, C}, each tile's C lines' gains one run
// of memory (5 % faster at 64 lines than A's half-used cache line a term).
struct FeedbackGains {
  const double *base;
  std::size_t lineScale, termStep;
  // Term 0 of the tile's lines from line j0.
  const double *from(std::int32_t j0) const {
    return base + static_cast<std::size_t>(j0) * lineScale;
  }
};

// Where the output rows stand during one call.
struct BlockRun {
  const NetworkCall *call;
  const NetworkShape *shape;
  const KernelChoice *choice;
  const BlockPlan *plan;
  std::int32_t yBase;       // sample held in output row 0
  FeedbackGains tileGains;  // for the lines the tiles take C at a time
  FeedbackGains lineGains;  // for the lines after them, one at a time: A
};

// Line's input at position i; runs of up to sMirror positions from there
// are contiguous.
inline double *inputAt(const BlockRun &run, std::int32_t line, std::int32_t i) {
  const BlockPlan &p = *run.plan;
  const std::int32_t slot = ((i - run.shape->P) & p.sMask) + p.sOffset;
  return p.sRing + static_cast<std::size_t>(line) * p.sStride + slot;
}

// Line's inputs as a history lays them out (network_history.h): position
// P + q at h[q & mask], ring or straight alike. Positions P - hs .. P - 1
// before the signal and T - hs .. T - 1 at its end fit either: the ring
// holds the P positions behind a block (hs <= P) and the block, and the
// mirror's slots follow P, so no history position has a copy there.
inline double *historyBase(const BlockRun &run, std::int32_t line) {
  const BlockPlan &p = *run.plan;
  return p.sRing + static_cast<std::size_t>(line) * p.sStride + p.sOffset;
}

// Line's carried inputs, from `from` (its part of the history, or null
// for silence), before the signal.
inline void carriedInputs(const BlockRun &run, std::int32_t line, const double *from) {
  fillLeadIn(historyBase(run, line), run.plan->sMask, 0, from,
             inputHistoryLength(run.shape->d[line], run.shape->Nb));
}

// Every line's last inputs into the history handed out, after the last
// block's feedback.
inline void handOutInputs(const BlockRun &run) {
  double *to = run.call->historyOut;
  for (std::int32_t j = 0; j < run.shape->L; ++j) {
    const std::int32_t count = inputHistoryLength(run.shape->d[j], run.shape->Nb);
    takeEnd(historyBase(run, j), run.plan->sMask, run.shape->N, to, count);
    to += count;
  }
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

// The region functions a stage walks a block with, in S's lanes and in
// scalars: region(run, i0, j0, j1, r0, r1) does lines [j0, j1) by block
// samples [r0, r1).
typedef void (*BlockRegion)(const BlockRun &, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t);

// A block's lines [0, L) by its samples [0, len) from i0 (L read by the
// caller before any vector store, which could alias the shape), in three
// regions: the whole vectors of lines by the whole vectors of samples in
// S's lanes (Vectors); then in scalars (Scalars) the lines after the last
// whole vector, through every sample, and the samples after the last whole
// vector, for the whole vectors of lines. The regions are template
// arguments, so each call is direct and the region functions stay what
// they were: plain templates, neither inlined nor wrapped. An empty tail
// is not called at all: a region finds its lines' addresses before it
// looks at its samples, and the empty sample tail of every whole block
// cost 5 ns a sample that way (32 lines from delay 0, blocks of 8).
template <class S, BlockRegion Vectors, BlockRegion Scalars>
QUORVANE_INLINE void vectorsThenTails(const BlockRun &run, std::int32_t i0, std::int32_t L,
                                      std::int32_t len) {
  const std::int32_t Lv = L - L % S::W, lenV = len - len % S::W;
  Vectors(run, i0, 0, Lv, 0, lenV);
  if (Lv < L) Scalars(run, i0, Lv, L, 0, len);
  if (lenV < len) Scalars(run, i0, 0, Lv, lenV, len);
}

}  // namespace

#endif
