#include "sample_plan.h"

namespace {

// Below this many samples the general path is as quick as setting up.
const std::int32_t fewestSamples = 16;

std::int64_t powerOfTwoAtLeast(std::int64_t v) {
  std::int64_t p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

bool planSamplePath(const NetworkShapeArgs &net, std::int32_t W, double *s,
                    double *y, SamplePlan *plan) {
  if (net.L < 1 || net.L > samplePathMostLines || net.N < fewestSamples) return false;
  const std::int64_t L = net.L, T = net.T;
  const std::int64_t room = L * T;  // doubles in each block
  SamplePlan p;
  p.Lp = static_cast<std::int32_t>((L + W - 1) & ~std::int64_t(W - 1));
  const std::int64_t Lp = p.Lp;

  // At time i the rows i-Nb+1 .. i are read, and by the end of its group
  // rows up to i+W-1+D are written; a ring longer than that span never
  // overwrites a row still to be read.
  const std::int64_t rows = powerOfTwoAtLeast(net.D + net.Nb + W + 1);
  const std::int64_t front = net.Nb > 0 ? net.Nb - 1 : 0;
  if ((front + rows) * Lp > room) return false;
  p.inputRows = s + front * Lp;
  p.ringMask = static_cast<std::int32_t>(rows - 1);

  const std::int64_t outputs = net.Na - 1 + W;
  // A short line's term k reads the input of up to W + Nb - 2 samples back;
  // the history keeps that many before the current sample.
  const std::int64_t history = powerOfTwoAtLeast(W + net.Nb);
  const std::int64_t align = 8;  // doubles lost aligning to 64 bytes
  const std::int64_t need =
      align + (net.Nb + net.Na + Lp + outputs + W + history + W) * Lp;
  if (need > room) return false;
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(y);
  p.bRows = reinterpret_cast<double *>((base + 63) & ~std::uintptr_t(63));
  p.aRows = p.bRows + net.Nb * Lp;
  p.gainRows = p.aRows + net.Na * Lp;
  p.outputRows = p.gainRows + Lp * Lp;
  p.signalRows = p.outputRows + outputs * Lp;
  p.historyRows = p.signalRows + W * Lp;
  p.historyMask = static_cast<std::int32_t>(history - 1);
  p.delayMasks = reinterpret_cast<std::uint64_t *>(p.historyRows + history * Lp);
  *plan = p;
  return true;
}
