#include "core/history_use.h"

std::int32_t largestDelay(std::int32_t L, const std::int32_t *d) {
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  return D;
}

HistoryUse historyUse(std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                      std::int32_t Na) {
  const std::int32_t D = largestDelay(L, d);
  HistoryUse use;
  use.clamped = D > N;
  use.D = use.clamped ? N : D;
  use.P = (Nb > Na ? Nb : Na) + use.D;
  use.T = N + use.P;
  // Clamping shortens every history by at least one double, so the
  // delays as used (4*L bytes) fit in the room it leaves in a block of the
  // network's own size.
  const std::size_t histories = 8 * static_cast<std::size_t>(L) * static_cast<std::size_t>(use.T);
  use.yBytes = histories;
  use.sBytes = histories + (use.clamped ? 8 * static_cast<std::size_t>(L) : 0);
  return use;
}
