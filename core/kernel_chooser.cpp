#include "core/kernel_chooser.h"

#include "core/kernels/block_plan.h"
#include "core/kernels/mixed_plan.h"
#include "core/kernels/sample_plan.h"

std::int32_t sampleReach(std::int32_t mostLines, std::int32_t dMin) {
  const std::int32_t reach = dMin < 16 ? 16 : dMin < 64 ? 12 : 8;
  return mostLines < reach ? mostLines : reach;
}

std::int32_t longestBlock(std::int32_t L) { return L < 64 ? 64 : 32; }

namespace {

// Whether a row's per-sample kernel takes the network: narrow enough for
// its reach at these delays, or too short in delay for blocks, and a
// signal long enough for its layout.
bool takesPerSample(const Target &row, const NetworkShape &shape) {
  if (row.sampleMostLines == 0 || shape.L > sampleKernelMostLines) return false;
  const bool narrow = shape.L <= sampleReach(row.sampleMostLines, shape.dMin);
  if (!narrow && shape.dMin >= sampleRowsBelowDelay) return false;
  return sampleLayoutFits(shape, row.lanes);
}

// The long lines' shortest delay where row's mixed kernel takes the
// network, else 0: some lines short, but only a few, among enough lines.
std::int32_t mixedLongDelayMin(const Target &row, const NetworkShape &shape) {
  if (shape.dMin >= mixedShortBelow || shape.L < row.mixedFewestLines) return 0;
  const MixedSplit split = splitShortLines(shape, mixedShortBelow);
  return split.count > 0 ? split.longDelayMin : 0;
}

// The next row of the same kind (native or stand-in) after r, or noTarget.
std::int32_t nextOfKind(const TargetTable &table, std::int32_t r) {
  for (std::int32_t next = r + 1; next < table.count; ++next)
    if (table.rows[next].standIn == table.rows[r].standIn) return next;
  return noTarget;
}

// What the processor supports, asked the first time a row needs it.
struct ProcessorAnswer {
  unsigned (*ask)();
  bool asked;
  unsigned features;
  bool has(unsigned needs) {
    if (needs == 0) return true;
    if (!asked) {
      features = ask();
      asked = true;
    }
    return (needs & ~features) == 0;
  }
};

// The row that runs the network from `first` on, or noTarget. A row
// without a per-sample kernel leaves to the next of its kind the networks
// that one runs per sample, but keeps those the mixed kernel takes.
std::int32_t targetFor(const TargetTable &table, std::int32_t first, bool mayAsk,
                       const NetworkShape &shape, ProcessorAnswer &processor) {
  for (std::int32_t r = first; r != noTarget; r = nextOfKind(table, r)) {
    const Target &row = table.rows[r];
    if (row.needs != 0 && (!mayAsk || !processor.has(row.needs))) continue;
    if (row.sampleMostLines == 0 && mixedLongDelayMin(row, shape) == 0) {
      const std::int32_t next = nextOfKind(table, r);
      if (next != noTarget && takesPerSample(table.rows[next], shape)) continue;
    }
    return r;
  }
  return noTarget;
}

std::int32_t fixedOrderOf(std::int32_t length) { return length == 2 || length == 4 ? length : 0; }

// The per-sample kernel on row: its lines in registers where they fit.
void choosePerSample(const Target &row, const NetworkShape &shape, KernelChoice &c) {
  c.kernel = sampleKernel;
  const std::int32_t vectors = (shape.L + row.lanes - 1) / row.lanes;
  const std::int32_t inRegisters = row.sampleMostLines / row.lanes;
  c.lineVectors = vectors <= inRegisters ? vectors : 0;
  c.inGroupDelays = shape.dMin < row.lanes;
  c.fixedOrder = row.sampleFixedOrders && shape.Nb == shape.Na ? fixedOrderOf(shape.Na) : 0;
}

// The block or mixed kernel on row, its blocks as long as the smallest
// delay dMin of the lines they run, the network's width and the room in
// the blocks allow; false when even one-sample blocks do not fit. Lagged
// wherever a block can be at most half of dMin: the mixed kernel's long
// lines in blocks of 16 not lagged (dMin 26, 32 lines from delay 0) ran
// 83.4 ns a sample against 85.4 in lagged blocks of 8 on AVX-512, 101.3
// against 101.1 on AVX2 (same run): no gain worth a rule of its own.
bool chooseBlocks(const Target &row, const NetworkShape &shape, Kernel kernel, std::int32_t dMin,
                  KernelChoice &c) {
  const bool lagged = dMin >= 2;
  std::int32_t B = lagged ? dMin / 2 : 1;
  if (B > longestBlock(shape.L)) B = longestBlock(shape.L);
  if (B > shape.N) B = shape.N;
  // A power of two, so that blocks tile the input ring exactly.
  while (B & (B - 1)) B &= B - 1;
  bool wholeLines = false;
  for (; B > 0; B >>= 1) {
    wholeLines = B >= cacheLineDoubles && shape.outputsAligned;
    if (blockOutputRows(shape, row.lanes, B, lagged, wholeLines) > 0) break;
  }
  if (B == 0) return false;
  c.kernel = kernel;
  c.lagged = lagged;
  c.wholeCacheLines = wholeLines;
  c.blockLength = B;
  const std::int64_t outputBytes = 8 * std::int64_t(shape.L) * shape.N;
  c.streamOutputs = c.wholeCacheLines && outputBytes >= streamingOutputBytes;
  c.fixedOrder = row.blockFixedOrders ? fixedOrderOf(shape.Na) : 0;
  return true;
}

}  // namespace

KernelChoice chooseKernel(const TargetTable &table, std::int32_t asked, const NetworkShape &shape,
                          unsigned (*askProcessor)()) {
  KernelChoice c = {};
  c.kernel = generalKernel;
  c.target = noTarget;
  if (asked == noTarget || shape.N < fewestSamples || shape.L == 0) return c;
  // A single line is one recursion chain, which lanes would not shorten.
  if (shape.L == 1) {
    c.kernel = lineKernel;
    c.fixedOrder = shape.Nb == shape.Na ? fixedOrderOf(shape.Na) : 0;
    return c;
  }
  // A call that carries a history gets what a whole call of its shape
  // gets: every layout's input positions hold the hs(j) = d(j) + Nb - 1
  // a history fills before the signal and hands out after it.
  std::int32_t first = asked;
  bool mayAsk = true;
  if (asked == fastestTarget) {
    first = 0;
    while (first < table.count && table.rows[first].standIn) ++first;
    const std::int64_t products =
        std::int64_t(shape.N) * shape.L * (shape.Nb + shape.Na - 1 + shape.L);
    mayAsk = products >= askingProducts;
  }
  if (first < 0 || first >= table.count) return c;
  ProcessorAnswer processor = {askProcessor, false, 0};
  const std::int32_t target = targetFor(table, first, mayAsk, shape, processor);
  c.askedProcessor = processor.asked;
  if (target == noTarget) return c;
  const Target &row = table.rows[target];
  const std::int32_t longDelayMin = mixedLongDelayMin(row, shape);
  if (longDelayMin > 0 && chooseBlocks(row, shape, mixedKernel, longDelayMin, c)) {
    c.shortBelow = mixedShortBelow;
  } else if (takesPerSample(row, shape)) {
    choosePerSample(row, shape, c);
  } else if (!chooseBlocks(row, shape, blockKernel, shape.dMin, c)) {
    return c;  // even one-sample blocks leave no room: the general kernel
  }
  c.target = target;
  return c;
}
