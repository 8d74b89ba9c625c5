// The mixed kernel (see mixed_plan.h): the block kernel's stages for the
// long lines, lagged, with the short lines run per sample inside each
// block (short_lines-inl.h). Written once over a lane type S and compiled
// once per instruction set (see lanes_scalar-inl.h); the lane header for S
// comes first.
//
// Blocks are at most half the long lines' shortest delay, so block b's
// long-line numerators and recursion read inputs no later than block b-2,
// and its short lines need only block b's long-line outputs. Block b runs:
//   recursion     every line's lanes (the short lines' come out of no use,
//                 and are replaced next);
//   short lines   per sample: their outputs into the block's rows, their
//                 feedback into their inputs;
//   feedback      of the previous block, which needs no short line of this
//                 one, and its outputs;
//   numerator     of the next block.
// The feedback tiles also rewrite the short lines' inputs of their block,
// with the same bits: the same sums of the same outputs, in the same order.
// The numerator and recursion stages compute short lines' lanes from inputs
// not yet final; their inputs are cleared first, so that those lanes read
// only values this call wrote.
#ifndef QUORVANE_CORE_KERNELS_MIXED_KERNEL_INL_H
#define QUORVANE_CORE_KERNELS_MIXED_KERNEL_INL_H

#include "core/kernels/block_kernel-inl.h"
#include "core/kernels/mixed_plan.h"
#include "core/kernels/short_lines-inl.h"

namespace {

template <class S, int RV, int C, int Gmax>
void runMixedKernel(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                    double *s, double *y) {
  const BlockPlan plan = planBlock(shape, S::W, choice, s, y);
  BlockRun run = startBlockRun<C>(call, shape, choice, plan);
  const ShortLines shortLines = shortLinesOf(call, splitShortLines(shape, choice.shortBelow));
  for (std::int32_t q = 0; q < shortLines.count; ++q) {
    double *in = plan.sRing + static_cast<std::size_t>(shortLines.line[q].j) * plan.sStride;
    for (std::int32_t r = 0; r < plan.sStride; ++r) in[r] = 0.0;
  }

  const std::int32_t B = plan.B, P = shape.P, T = shape.T;
  const std::int32_t blocks = (shape.N + B - 1) / B;
  numeratorBlock<S>(run, P, B < shape.N ? B : shape.N);
  for (std::int32_t blk = 0; blk < blocks; ++blk) {
    const std::int32_t i0 = P + blk * B;
    const std::int32_t len = T - i0 < B ? T - i0 : B;
    makeRoomForRows<S>(run, i0, len);
    recursionBlock<S, Gmax>(run, i0, len);
    shortLinesBlock(run, shortLines, i0, len);
    if (blk > 0) {
      transposeBlock<S>(run, i0 - B, B);
      feedbackBlock<S, RV, C>(run, i0 - B, B);
      outputsBlock<S>(run, i0 - B, B);
    }
    if (blk + 1 < blocks) {
      const std::int32_t next = i0 + B;
      numeratorBlock<S>(run, next, T - next < B ? T - next : B);
    }
  }
  const std::int32_t last = P + (blocks - 1) * B;
  finishBlock<S, RV, C>(run, last, T - last, false);
  if (plan.streamOutputs) S::fenceStreaming();
}

}  // namespace

#endif
