// The mixed kernel (see mixed_plan.h): the block kernel's stages for the
// long lines, lagged, with the short lines run per sample inside each
// block (short_lines-inl.h). Written once over a lane type S and compiled
// once per instruction set (see lanes_scalar-inl.h).
//
// Blocks are at most half the long lines' shortest delay, so block b's
// long-line numerators and recursion read inputs no later than block b-2,
// and its short lines need only block b's long-line outputs. Block b runs:
//   recursion     every line's lanes (the short lines' come out of no use,
//                 and are replaced next);
//   short lines   per sample: their outputs into the block's rows, their
//                 feedback into their inputs;
//   the previous block's outputs and feedback, which need no short line
//                 of this one;
//   numerator     of the next block.
// That is the block kernel's loop (runBlocks) with the short lines added.
// The feedback tiles also rewrite the short lines' inputs of their block,
// with the same bits: the same sums of the same outputs, in the same order.
// The numerator and recursion stages compute short lines' lanes from inputs
// not yet final; their inputs are cleared first, so that those lanes read
// only values this call wrote.
//
// The previous block's stages run after the short lines, not woven into
// them: with each of its feedback tiles summed beside one sample's
// short-line sums, term by term, so that the tiles would run while the
// short lines' chain waits, 32 lines from delay 0 ran slower (ns a sample,
// same run: AVX-512 103.3 against 87.3, its tiles writing Y too 95.4
// against 87.6; AVX2 110.0 against 101.4, 132.6 against 103.2 writing Y).
// Without the short lines that network's stages take 73 ns a sample,
// without the tiles 57, without both 32: the stages add up, and the short
// lines' chain is not what holds the rest back. On AVX-512, woven tiles
// of half the lines, one beside every sample, were slower still (129.2).
// The short lines' sums side by side, a term of each in turn, were no
// faster either (92.6 against 89.1, 106.7 against 104.6), nor their
// chain's values (each one's outputs, its last input) kept in registers
// rather than read back from their stores (86.3 against 85.4, 102.2
// against 99.9).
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
  const ShortLines shortLines =
      shortLinesOf(call, shape, splitShortLines(shape, choice.shortBelow));
  shortLinesLeadIn(run, shortLines);

  // Lagged: every block's short lines run before the previous block is
  // finished.
  runBlocks<S, RV, C, Gmax>(
      run, [&](std::int32_t i0, std::int32_t len) { shortLinesBlock(run, shortLines, i0, len); });
}

}  // namespace

#endif
