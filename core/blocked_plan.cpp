#include "blocked_plan.h"

namespace {

// Below this many samples the general path is as quick as setting up.
const std::int32_t fewestSamples = 16;

// Long blocks suit every width of network: the feedback product's tiles
// get more samples to work on (16 lines in eight lanes: 30 % faster with
// 32 samples than with 8, and 5 % faster again with 64; 128 gained nothing
// more), and at 2 to 8 lines in two and four lanes blocks of 8 samples took
// 1.6-1.8 times as long as blocks of 64. The block's line copy, which every
// tile reads, should still stay within a 32 kB first-level cache: from 64
// lines (40 kB at 64 samples) 32 samples were 4-6 % faster at 64 lines and
// 6 % at 128 in four lanes, where at 32 and 48 lines they were 4-16 %
// slower.
std::int32_t longestBlock(std::int32_t L) { return L < 64 ? 64 : 32; }

// Outputs larger than this are written with streaming stores: they would
// not stay in cache for the caller anyway, and a store that misses must
// otherwise first fetch the line it writes.
const std::int64_t streamingOutputBytes = std::int64_t(8) << 20;

// step is a power of two. A mask rather than a division: 64-bit division
// would need a run-time library helper on 32-bit x86.
std::int64_t roundUp(std::int64_t v, std::int64_t step) {
  return (v + step - 1) & ~(step - 1);
}

}  // namespace

bool planBlocked(const NetworkShapeArgs &net, std::int32_t W, double *s,
                 double *y, BlockedPlan *plan) {
  if (net.L < 2 || net.N < fewestSamples) return false;
  const std::int64_t L = net.L, T = net.T, P = net.P, Na = net.Na;
  const std::int64_t room = L * T;  // doubles in each block

  BlockedPlan p;
  p.W = W;
  p.Lp = static_cast<std::int32_t>(roundUp(L, W));
  p.lagged = net.dMin >= 2;
  std::int32_t longest = p.lagged ? net.dMin / 2 : 1;
  if (longest > longestBlock(net.L)) longest = longestBlock(net.L);
  if (longest > net.N) longest = net.N;
  // A power of two, so that blocks tile the input ring exactly.
  while (longest & (longest - 1)) longest &= longest - 1;
  const std::int64_t Lp = p.Lp;

  // Input ring: the P positions behind a block, the block, and the mirror
  // (the longest run one numerator block reads: B + Nb - 1, rounded up to
  // whole blocks). A history no longer than the ring is kept straight.
  p.sRing = s;
  const std::int64_t mirror = roundUp(longest + net.Nb, longest);
  std::int64_t ring = 1;
  while (ring < P + mirror + longest) ring *= 2;
  // One cache line of padding per line, so the lines' write positions do
  // not all fall in the same cache set.
  if (ring + mirror + 8 >= T) {
    p.sMask = -1;
    p.sOffset = net.P;
    p.sRingLength = p.sMirror = 0;
    p.sStride = net.T;
  } else {
    p.sMask = static_cast<std::int32_t>(ring - 1);
    p.sOffset = 0;
    p.sRingLength = static_cast<std::int32_t>(ring);
    p.sMirror = static_cast<std::int32_t>(mirror);
    p.sStride = static_cast<std::int32_t>(ring + mirror + 8);
  }

  // The y block holds the coefficient rows, the numerator rows, the output
  // rows and the line copy of one block. Output rows: the rows a recursion
  // reads back (Na-1), the block still to be finished when lagged, the
  // block being computed, and slack so that sliding is rare. A network
  // with little room in the block gets less slack, then shorter blocks.
  const std::int64_t align = 8;  // doubles lost aligning to 64 bytes
  std::int64_t rows = 0;
  for (std::int64_t B = longest;; B >>= 1) {
    if (B == 0) return false;
    p.B = static_cast<std::int32_t>(B);
    p.yLineFirst = B >= outputLineDoubles && (reinterpret_cast<std::uintptr_t>(net.Y) & 7) == 0
                       ? outputLineDoubles : 0;
    p.yLineStride = static_cast<std::int32_t>(p.yLineFirst + roundUp(B, 8) + 8);
    const std::int64_t fixed = align + Na * Lp + B * Lp + L * p.yLineStride;
    const std::int64_t fewestRows = Na - 1 + (p.lagged ? 2 : 1) * B;
    rows = fewestRows + 16 * B;
    while (rows > fewestRows && fixed + rows * Lp > room)
      rows = fewestRows + ((rows - fewestRows) >> 1);
    if (fixed + rows * Lp <= room) break;
  }
  p.yRowCount = static_cast<std::int32_t>(rows);
  p.streamOutputs = p.yLineFirst > 0 && 8 * L * std::int64_t(net.N) >= streamingOutputBytes;

  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(y);
  double *aligned = reinterpret_cast<double *>((base + 63) & ~std::uintptr_t(63));
  p.aRows = aligned;
  p.numRows = p.aRows + Na * Lp;
  p.yRows = p.numRows + std::int64_t(p.B) * Lp;
  p.yLines = p.yRows + rows * Lp;
  const std::int64_t used = align + (p.yLines - p.aRows) + L * p.yLineStride;
  p.gains = used + L * L <= room ? p.yLines + L * p.yLineStride : nullptr;
  *plan = p;
  return true;
}
