// The blocked sample loop, written once over a lane type S and compiled
// once per instruction set (re-included by each target's source file,
// see lanes_scalar-inl.h), so no function here is ever shared between
// files compiled for different instruction sets.
//
// One block of B samples (B <= the smallest delay) goes through:
//   numerator   each line's sums over its own input history, lanes across
//               consecutive samples, turned into rows (one per sample;
//               block_numerator-inl.h);
//   recursion   the filter divisions, lanes across lines, sample by sample
//               (block_recursion-inl.h);
//   transpose   the block's output rows back into one run per line;
//   outputs     Y and ysum from those runs (both block_outputs-inl.h);
//   feedback    s(i, j) = sum_k A(j, k) * y(i, k) + x, a small matrix
//               product with lanes across samples, into the input ring
//               (block_feedback-inl.h), after the next block's recursion
//               when lagged.
// What the stages share, the run's state and where its rows lie, is
// block_run-inl.h.
//
// Numeric invariants, the same as the general kernel's: every lane carries
// one whole sum, started at +0 and added in increasing index, each product
// and sum rounded on its own (no FMA: this code must never be compiled with
// -mfma or with contraction on), a true division by a(j, 0) (or the
// multiply by its exact reciprocal that gives the same bits, see
// exact_reciprocal.h), and no test of any value. Vector width, tiling and
// the order in which whole sums are visited change nothing in the results.
#ifndef QUORVANE_CORE_KERNELS_BLOCK_KERNEL_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_KERNEL_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_plan.h"
#include "core/kernels/block_run-inl.h"
#include "core/kernels/block_numerator-inl.h"
#include "core/kernels/block_recursion-inl.h"
#include "core/kernels/block_outputs-inl.h"
#include "core/kernels/block_feedback-inl.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/network.h"

namespace {

// ---- the whole call -------------------------------------------------------

template <class S, int RV, int C>
void finishBlock(BlockRun &run, std::int32_t i0, std::int32_t len, bool feedback) {
  transposeBlock<S>(run, i0, len);
  outputsBlock<S>(run, i0, len, feedback && outputsInTiles<S>(run, i0, len));
  if (feedback) feedbackBlock<S, RV, C>(run, i0, len);
}

// A's gains into copy, each tile's C lines' gains term by term in one
// run: A(j0 + c, k) at copy[j0 * L + k * C + c]. The lines after the last
// whole tile keep reading A.
template <int C>
FeedbackGains copyTileGains(const NetworkCall &call, const NetworkShape &shape, double *copy) {
  const std::size_t L = static_cast<std::size_t>(shape.L), Lc = L - L % C;
  for (std::size_t j0 = 0; j0 < Lc; j0 += C)
    for (std::size_t k = 0; k < L; ++k)
      for (std::size_t c = 0; c < static_cast<std::size_t>(C); ++c)
        copy[j0 * L + k * C + c] = call.A[(j0 + c) + L * k];
  return {copy, L, static_cast<std::size_t>(C)};
}

// The lead-in, the silence before the signal or the carried history: the
// Na-1 output rows the first block's recursion reads back, and each line's
// inputs before the first sample, as many as its numerator reads (its
// history's hs(j); none before them is ever read).
QUORVANE_INLINE void blockLeadIn(const BlockRun &run) {
  const NetworkShape &shape = *run.shape;
  const BlockPlan &plan = *run.plan;
  const std::size_t Lp = static_cast<std::size_t>(plan.Lp);
  for (std::size_t q = 0; q < static_cast<std::size_t>(shape.Na - 1) * Lp; ++q) plan.yRows[q] = 0.0;
  const double *from = run.call->historyIn;
  for (std::int32_t j = 0; j < shape.L; ++j) {
    carriedInputs(run, j, from);
    if (from) from += inputHistoryLength(shape.d[j], shape.Nb);
  }
  if (!from) return;
  const std::size_t outputs = static_cast<std::size_t>(shape.Na - 1);
  for (std::size_t j = 0; j < static_cast<std::size_t>(shape.L); ++j)
    for (std::size_t q = 0; q < outputs; ++q) plan.yRows[q * Lp + j] = from[j * outputs + q];
}

// The run over plan, before its first block: the coefficient rows, the
// numerator rows cleared, the lead-in, and A copied for the tiles where the plan has
// room.
template <int C>
BlockRun startBlockRun(const NetworkCall &call, const NetworkShape &shape,
                       const KernelChoice &choice, const BlockPlan &plan) {
  BlockRun run;
  run.call = &call;
  run.shape = &shape;
  run.choice = &choice;
  run.plan = &plan;
  run.yBase = shape.P - (shape.Na - 1);
  run.lineGains = {call.A, 1, static_cast<std::size_t>(shape.L)};
  run.tileGains = plan.gains ? copyTileGains<C>(call, shape, plan.gains) : run.lineGains;

  const std::size_t L = static_cast<std::size_t>(shape.L), Lp = static_cast<std::size_t>(plan.Lp);
  for (std::int32_t k = 0; k < shape.Na; ++k)
    for (std::size_t j = 0; j < Lp; ++j)
      plan.aRows[k * Lp + j] = j < L ? call.a[j + L * k] : (k == 0 ? 1.0 : 0.0);
  for (std::size_t q = 0; q < static_cast<std::size_t>(plan.B) * Lp; ++q) plan.numRows[q] = 0.0;
  blockLeadIn(run);
  return run;
}

// The blocks of a started run, in order. afterRecursion(i0, len) runs
// once each block's recursion is done, before the previous block is
// finished: the mixed kernel's short lines (mixed_kernel-inl.h), nothing
// for the block kernel. RV x C is the feedback tile (vectors of samples by
// lines), Gmax the most vectors of lines whose recursion runs side by
// side; both sized to the register file.
template <class S, int RV, int C, int Gmax, class AfterRecursion>
void runBlocks(BlockRun &run, AfterRecursion afterRecursion) {
  const NetworkShape &shape = *run.shape;
  const BlockPlan &plan = *run.plan;
  const std::int32_t B = plan.B, P = shape.P, T = shape.T;
  const std::int32_t blocks = (shape.N + B - 1) / B;
  numeratorBlock<S>(run, P, B < shape.N ? B : shape.N);
  for (std::int32_t blk = 0; blk < blocks; ++blk) {
    const std::int32_t i0 = P + blk * B;
    const std::int32_t len = T - i0 < B ? T - i0 : B;
    makeRoomForRows<S>(run, i0, len);
    const bool more = blk + 1 < blocks;
    recursionBlock<S, Gmax>(run, i0, len);
    afterRecursion(i0, len);
    // The last block's feedback is needed only by a history handed out.
    const bool handsOut = run.call->historyOut != nullptr;
    if (!plan.lagged) finishBlock<S, RV, C>(run, i0, len, more || handsOut);
    else if (blk > 0) finishBlock<S, RV, C>(run, i0 - B, B, true);
    if (more) {
      const std::int32_t next = i0 + B;
      numeratorBlock<S>(run, next, T - next < B ? T - next : B);
    }
  }
  if (plan.lagged) {
    const std::int32_t last = P + (blocks - 1) * B;
    finishBlock<S, RV, C>(run, last, T - last, run.call->historyOut != nullptr);
  }
  if (run.call->historyOut) handOutInputs(run);
  // Streaming stores are weakly ordered: make them visible before the
  // caller (or a thread it hands Y to) reads Y.
  if (plan.streamOutputs) S::fenceStreaming();
}

template <class S, int RV, int C, int Gmax>
void runBlockKernel(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                    double *s, double *y) {
  const BlockPlan plan = planBlock(shape, S::W, choice, s, y);
  BlockRun run = startBlockRun<C>(call, shape, choice, plan);
  runBlocks<S, RV, C, Gmax>(run, [](std::int32_t, std::int32_t) {});
}

}  // namespace

#endif
