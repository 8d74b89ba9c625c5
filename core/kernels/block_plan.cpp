#include "core/kernels/block_plan.h"

namespace {

// step is a power of two. A mask rather than a division: 64-bit division
// would need a run-time library helper on 32-bit x86.
std::int64_t roundUp(std::int64_t v, std::int64_t step) { return (v + step - 1) & ~(step - 1); }

const std::int64_t align = 8;  // doubles lost aligning the y block to 64 bytes

std::int32_t lineFirst(bool wholeCacheLines) { return wholeCacheLines ? cacheLineDoubles : 0; }

std::int64_t lineStride(std::int32_t B, bool wholeCacheLines) {
  return lineFirst(wholeCacheLines) + roundUp(B, 8) + 8;
}

// The y block's doubles besides the output rows: the coefficient rows, the
// numerator rows and the line copy of one block.
std::int64_t fixedDoubles(const NetworkShape &shape, std::int64_t Lp, std::int32_t B,
                          bool wholeCacheLines) {
  return align + std::int64_t(shape.Na) * Lp + std::int64_t(B) * Lp +
         std::int64_t(shape.L) * lineStride(B, wholeCacheLines);
}

}  // namespace

// Output rows: the rows a recursion reads back (Na-1), the block still to
// be finished when lagged, the block being computed, and slack so that
// sliding is rare. A network with little room in the block gets less
// slack.
std::int32_t blockOutputRows(const NetworkShape &shape, std::int32_t W, std::int32_t B, bool lagged,
                             bool wholeCacheLines) {
  const std::int64_t room = std::int64_t(shape.L) * shape.T;  // doubles in each block
  const std::int64_t Lp = roundUp(shape.L, W);
  const std::int64_t fixed = fixedDoubles(shape, Lp, B, wholeCacheLines);
  const std::int64_t fewestRows = shape.Na - 1 + (lagged ? 2 : 1) * std::int64_t(B);
  std::int64_t rows = fewestRows + 16 * std::int64_t(B);
  while (rows > fewestRows && fixed + rows * Lp > room)
    rows = fewestRows + ((rows - fewestRows) >> 1);
  return fixed + rows * Lp <= room ? static_cast<std::int32_t>(rows) : 0;
}

BlockPlan planBlock(const NetworkShape &shape, std::int32_t W, const KernelChoice &choice,
                    double *s, double *y) {
  const std::int64_t L = shape.L, T = shape.T, P = shape.P;
  const std::int64_t room = L * T;  // doubles in each block
  const std::int32_t B = choice.blockLength;

  BlockPlan p;
  p.W = W;
  p.Lp = static_cast<std::int32_t>(roundUp(L, W));
  p.B = B;
  p.lagged = choice.lagged;
  const std::int64_t Lp = p.Lp;

  // Input ring: the P positions behind a block, the block, and the mirror
  // (the longest run one numerator block reads: B + Nb - 1, rounded up to
  // whole blocks). A history no longer than the ring is kept straight.
  p.sRing = s;
  const std::int64_t mirror = roundUp(B + shape.Nb, B);
  std::int64_t ring = 1;
  while (ring < P + mirror + B) ring *= 2;
  // One cache line of padding per line, so the lines' write positions do
  // not all fall in the same cache set.
  if (ring + mirror + 8 >= T) {
    p.sMask = -1;
    p.sOffset = shape.P;
    p.sRingLength = p.sMirror = 0;
    p.sStride = shape.T;
  } else {
    p.sMask = static_cast<std::int32_t>(ring - 1);
    p.sOffset = 0;
    p.sRingLength = static_cast<std::int32_t>(ring);
    p.sMirror = static_cast<std::int32_t>(mirror);
    p.sStride = static_cast<std::int32_t>(ring + mirror + 8);
  }

  // The y block: the coefficient rows, the numerator rows, the output rows
  // and the line copy of one block, then A copied for the tiles where room is left.
  p.yLineFirst = lineFirst(choice.wholeCacheLines);
  p.yLineStride = static_cast<std::int32_t>(lineStride(B, choice.wholeCacheLines));
  p.yRowCount = blockOutputRows(shape, W, B, choice.lagged, choice.wholeCacheLines);
  p.streamOutputs = choice.streamOutputs;

  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(y);
  double *aligned = reinterpret_cast<double *>((base + 63) & ~std::uintptr_t(63));
  p.aRows = aligned;
  p.numRows = p.aRows + shape.Na * Lp;
  p.yRows = p.numRows + std::int64_t(B) * Lp;
  p.yLines = p.yRows + std::int64_t(p.yRowCount) * Lp;
  const std::int64_t used = align + (p.yLines - p.aRows) + L * p.yLineStride;
  p.gains = used + L * L <= room ? p.yLines + L * p.yLineStride : nullptr;
  return p;
}
