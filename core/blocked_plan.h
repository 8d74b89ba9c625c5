// How a blocked path lays out its work in the two scratch blocks, worked
// out once per call before any sample is computed.
//
// The blocked paths run B samples at a time. B never exceeds the smallest
// delay, so every numerator read of a block falls before the block, and
// the block's feedback becomes a small matrix product. When B is at most
// half the smallest delay the paths also run "lagged": block b's recursion
// comes before block b-1's outputs and feedback, which do not depend on it,
// so the processor can overlap the recursion's divider latency with them.
//
// Neither block is used whole: the line inputs live in a window of each
// line's recent history that slides along the signal, and the outputs pass
// through one block of rows at a time, so a long render touches a few
// megabytes of scratch and the rest never becomes resident.
#ifndef QUORVANE_CORE_BLOCKED_PLAN_H
#define QUORVANE_CORE_BLOCKED_PLAN_H

#include <cstddef>
#include <cstdint>

#include "delay_network_paths.h"

struct BlockedPlan {
  std::int32_t W;       // lanes per vector
  std::int32_t Lp;      // L rounded up to a multiple of W (row length)
  std::int32_t B;       // samples per block
  bool lagged;          // see above

  // s block: line j's input history, positions sBase .. sBase+sWindow-1,
  // at sWin[j*sStride + (position - sBase)].
  double *sWin;
  std::int32_t sWindow, sStride;

  // y block, in this order:
  double *aRows;        // Na rows of Lp: a(j, k) at aRows[k*Lp + j]; padding
                        // lanes divide 0 by 1 so they stay 0
  double *numRows;      // B rows of Lp: the block's numerator sums
  double *yRows;        // yRowCount rows of Lp: filter outputs, one row per
                        // sample, with the Na-1 rows before each block
  std::int32_t yRowCount;
  double *yLines;       // L lines of yLineStride: the finished block again,
                        // line by line, for the outputs and the feedback
  std::int32_t yLineStride;
};

// Fills plan for a path with W lanes, or returns false when the network
// does not suit a blocked path: fewer than two lines, a delay of 0, very
// few samples, or too little room in the blocks.
bool planBlocked(const NetworkShapeArgs &net, std::int32_t W, double *s,
                 double *y, BlockedPlan *plan);

#endif
