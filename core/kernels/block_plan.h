// How the block kernel lays out its work in the two scratch blocks, worked
// out once per call before any sample is computed.
//
// The block kernel runs B samples at a time. B never exceeds the smallest
// delay, so every numerator read of a block falls before the block, and
// the block's feedback becomes a small matrix product; with a delay of 0,
// B is 1 and that line's first numerator term reads its plain signal
// sample, stored where it reads it before the block's numerator. When B is at most
// half the smallest delay the kernel also runs "lagged": block b's recursion
// comes before block b-1's outputs and feedback, which do not depend on it,
// so the processor can overlap the recursion's divider latency with them.
//
// Neither block is used whole: each line's input history lives in a ring
// just longer than the furthest any numerator reaches back, and the outputs
// pass through one block of rows at a time, so a long render keeps a few
// hundred kilobytes of scratch hot in cache and the rest of the blocks never
// becomes resident.
#ifndef QUORVANE_CORE_KERNELS_BLOCK_PLAN_H
#define QUORVANE_CORE_KERNELS_BLOCK_PLAN_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"

struct BlockPlan {
  std::int32_t W;   // lanes per vector
  std::int32_t Lp;  // L rounded up to a multiple of W (row length)
  std::int32_t B;   // samples per block (the choice's block length)
  bool lagged;      // see above (the choice's)

  // s block: line j's input history. Position i of line j lies at
  // sRing[j*sStride + slot(i)], slot(i) = ((i - P) & sMask) + sOffset.
  // In a ring (sMask = sRingLength - 1, sOffset = 0) the first sMirror
  // slots are repeated after the ring's end, so any run of up to sMirror
  // positions can be read in one piece; blocks are a power of two that
  // divides the ring, so a block's positions never wrap. When the whole
  // history fits, it is kept straight instead (sMask all ones, sOffset P,
  // no mirror).
  double *sRing;
  std::int32_t sMask, sOffset, sRingLength, sMirror, sStride;

  // y block, in this order:
  double *aRows;    // Na rows of Lp: a(j, k) at aRows[k*Lp + j]; padding
                    // lanes divide 0 by 1 so they stay 0
  double *numRows;  // B rows of Lp: the block's numerator sums
  double *yRows;    // yRowCount rows of Lp: filter outputs, one row per
                    // sample, with the Na-1 rows before each block
  std::int32_t yRowCount;
  double *yLines;  // L lines of yLineStride: the finished block again,
                   // line by line, for the outputs and the feedback
  std::int32_t yLineStride;
  double *gains;  // L*L: A copied in the tiles' order (see
                  // FeedbackGains), or null where the block has no
                  // room left for it (the tiles then read A itself)

  // Where the choice writes Y in whole cache lines (see outputsBlock), each
  // line copy keeps the previous block's last cacheLineDoubles values first
  // and the block's own from yLineFirst on; otherwise yLineFirst is 0. Whole
  // cache lines may be written with streaming stores, which bypass the
  // cache.
  std::int32_t yLineFirst;
  bool streamOutputs;
};

// Doubles per 64-byte cache line of Y.
const std::int32_t cacheLineDoubles = 8;

// The output rows a block of B samples gets in the y block (L*T doubles),
// or 0 when the layout does not fit; wholeCacheLines as in the choice.
std::int32_t blockOutputRows(const NetworkShape &shape, std::int32_t W, std::int32_t B, bool lagged,
                             bool wholeCacheLines);

// The layout for lanes of W doubles and the block length choice gives, in
// blocks it fits.
BlockPlan planBlock(const NetworkShape &shape, std::int32_t W, const KernelChoice &choice,
                    double *s, double *y);

#endif
