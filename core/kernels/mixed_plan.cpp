/*
 * One pass over the delays fills the split; a refusal returns a zeroed one, never a partial list.
 */
#include "core/kernels/mixed_plan.h"

MixedSplit splitShortLines(const NetworkShape &shape, std::int32_t shortBelow) {
  MixedSplit split = {};
  std::int32_t longLines = 0;
  for (std::int32_t j = 0; j < shape.L; ++j) {
    const std::int32_t d = shape.d[j];
    if (d >= shortBelow) {
      // The minimum starts at 0, so the first long delay must replace it outright.
      if (longLines == 0 || d < split.longDelayMin) split.longDelayMin = d;
      ++longLines;
    } else if (split.count == mixedKernelMostShortLines) {
      return MixedSplit{};
    } else {
      split.line[split.count++] = j;
    }
  }
  // With no short line, count is already 0; only the all-short case needs resetting.
  if (longLines == 0) return MixedSplit{};
  return split;
}
