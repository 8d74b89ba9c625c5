#include "core/kernels/sample_plan.h"

namespace {

std::int64_t powerOfTwoAtLeast(std::int64_t v) {
  std::int64_t p = 1;
  while (p < v) p *= 2;
  return p;
}

// The sizes of the layout, in doubles, before any pointer is placed.
struct SampleSizes {
  std::int64_t Lp, front, ringRows, outputs, history;
  std::int64_t sBlock, yBlock;  // doubles each block must hold
};

SampleSizes sampleSizes(const NetworkShape &shape, std::int32_t W) {
  SampleSizes z;
  z.Lp = (std::int64_t(shape.L) + W - 1) & ~std::int64_t(W - 1);
  // At time i the rows i-Nb+1 .. i are read, and by the end of its group
  // rows up to i+W-1+D are written; a ring longer than that span never
  // overwrites a row still to be read.
  z.ringRows = powerOfTwoAtLeast(std::int64_t(shape.D) + shape.Nb + W + 1);
  z.front = shape.Nb > 0 ? shape.Nb - 1 : 0;
  z.sBlock = (z.front + z.ringRows) * z.Lp;
  z.outputs = shape.Na - 1 + W;
  // A short line's term k reads the input of up to W + Nb - 2 samples back;
  // the history keeps that many before the current sample.
  z.history = powerOfTwoAtLeast(W + shape.Nb);
  const std::int64_t align = 8;  // doubles lost aligning to 64 bytes
  z.yBlock = align + (shape.Nb + shape.Na + z.Lp + z.outputs + W + z.history + W) * z.Lp;
  return z;
}

}  // namespace

bool sampleLayoutFits(const NetworkShape &shape, std::int32_t W) {
  const SampleSizes z = sampleSizes(shape, W);
  const std::int64_t room = std::int64_t(shape.L) * shape.T;  // doubles in each block
  return z.sBlock <= room && z.yBlock <= room;
}

SamplePlan planSample(const NetworkShape &shape, std::int32_t W, double *s, double *y) {
  const SampleSizes z = sampleSizes(shape, W);
  SamplePlan p;
  p.Lp = static_cast<std::int32_t>(z.Lp);
  p.inputRows = s + z.front * z.Lp;
  p.ringMask = static_cast<std::int32_t>(z.ringRows - 1);
  p.ringRows = static_cast<std::int32_t>(z.ringRows);
  p.repeatedRows = static_cast<std::int32_t>(z.front);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(y);
  p.bRows = reinterpret_cast<double *>((base + 63) & ~std::uintptr_t(63));
  p.aRows = p.bRows + shape.Nb * z.Lp;
  p.gainRows = p.aRows + shape.Na * z.Lp;
  p.outputRows = p.gainRows + z.Lp * z.Lp;
  p.signalRows = p.outputRows + z.outputs * z.Lp;
  p.historyRows = p.signalRows + W * z.Lp;
  p.historyMask = static_cast<std::int32_t>(z.history - 1);
  p.delayMasks = reinterpret_cast<std::uint64_t *>(p.historyRows + z.history * z.Lp);
  return p;
}
