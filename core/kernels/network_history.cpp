/*
 * Sizes a block's history and fills its output part; both use one layout, in which the input parts
 * of all lines come first, so their total is also where the outputs start.
 */
#include "core/kernels/network_history.h"

std::uint64_t inputHistoryTotal(std::int32_t L, const std::int32_t *d, std::int32_t Nb) {
  std::uint64_t total = 0;
  for (std::int32_t j = 0; j < L; ++j) total += std::uint64_t(inputHistoryLength(d[j], Nb));
  return total;
}

std::uint64_t delayNetworkHistoryLength(std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                                        std::int32_t Na) {
  // The test keeps Na = 0 from turning Na - 1 into a huge unsigned count.
  const std::uint64_t outputs = Na > 1 ? std::uint64_t(L) * std::uint64_t(Na - 1) : 0;
  return inputHistoryTotal(L, d, Nb) + outputs;
}

void writeOutputHistory(const double *Y, std::int32_t N, std::int32_t L, const std::int32_t *d,
                        std::int32_t Nb, std::int32_t Na, const double *historyIn,
                        double *historyOut) {
  if (Na < 2) return;
  const std::int32_t count = Na - 1;
  const std::size_t start = static_cast<std::size_t>(inputHistoryTotal(L, d, Nb));
  // The first `kept` values come from the old history, the rest from Y.
  const std::int32_t kept = N < count ? count - N : 0;
  for (std::int32_t j = 0; j < L; ++j) {
    const std::size_t line = start + static_cast<std::size_t>(count) * static_cast<std::size_t>(j);
    double *to = historyOut + line;
    // With N = 2 and Na = 6, count is 5 and kept 3: old values 2 to 4 move to 0 to 2, then Y's two
    // samples fill 3 and 4.
    for (std::int32_t q = 0; q < kept; ++q)
      to[q] = historyIn ? historyIn[line + (count - kept) + q] : 0.0;
    const double *Yj = Y + static_cast<std::size_t>(N) * static_cast<std::size_t>(j);
    for (std::int32_t q = kept; q < count; ++q) to[q] = Yj[N - count + q];
  }
}
