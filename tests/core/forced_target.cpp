/*
 * Runs the sample loop on a chosen row and asks the chooser which row it would pick. A test sets
 * forcedTarget, has runForced called, then reads forcedChoice, which the next run overwrites;
 * targetFor touches neither.
 */
#include "forced_target.h"

#include <vector>

#include "core/targets/processor_support.h"
#include "core/targets/standin_targets.h"

const TargetTable &targets() {
  // Built on first use, because the header's inline constants already walk the rows during static
  // initialization.
  static const TargetTable table = withStandIns(targetTable());
  return table;
}

std::int32_t mixedFewestLinesOverRows(bool most) {
  std::int32_t bound = targets().rows[0].mixedFewestLines;
  for (std::int32_t r = 1; r < targets().count; ++r) {
    const std::int32_t own = targets().rows[r].mixedFewestLines;
    if (most ? own > bound : own < bound) bound = own;
  }
  return bound;
}

std::int32_t forcedTarget = noTarget;
KernelChoice forcedChoice = {};

void runForced(const double *x, std::int32_t N, std::int32_t L, const std::int32_t *d,
               const double *b, std::int32_t Nb, const double *a, std::int32_t Na, const double *A,
               double *Y, double *ysum, DelayNetworkAllocate allocate,
               DelayNetworkRelease release) {
  forcedChoice = runDelayNetworkOn(targets(), forcedTarget, x, N, L, d, b, Nb, a, Na, A, Y, ysum,
                                   allocate, release);
}

std::string targetName(std::int32_t target) {
  // Both markers are handled before the lookup, since neither is an index into rows.
  if (target == fastestTarget) return "fastest";
  return target == noTarget ? "none" : targets().rows[target].name;
}

std::int32_t targetFor(std::int32_t asked, std::int32_t L, std::int32_t dMin) {
  // Must outlive chooseKernel, as shape keeps only a pointer to it.
  const std::vector<std::int32_t> d(L, dMin);
  NetworkShape shape = {};
  shape.N = 100000;
  shape.L = L;
  shape.Nb = shape.Na = 2;
  shape.d = d.data();
  shape.D = shape.dMin = dMin;
  // With dMin 3, P is 5 and T is 100005.
  shape.P = 2 + dMin;
  shape.T = shape.N + shape.P;
  shape.outputsAligned = true;
  return chooseKernel(targets(), asked, shape, askProcessor).target;
}
