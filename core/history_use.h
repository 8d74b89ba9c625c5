// How much of the two scratch blocks a call uses. A line whose delay is N
// or more reads nothing but the lead-in's +0 for every sample, and the
// results do not depend on the lead-in's length (only on where the signal
// starts within it): so the loop takes each delay as at most N, and its
// histories are as long as those delays make them, whatever the blocks'
// size. A host that sizes the blocks itself (the Octave function) gives
// them no more than this; the MEX gateway's blocks keep the size of the
// network as given (delay_network.h).
#ifndef QUORVANE_CORE_HISTORY_USE_H
#define QUORVANE_CORE_HISTORY_USE_H

#include <cstddef>
#include <cstdint>

inline std::int32_t largestDelay(std::int32_t L, const std::int32_t *d) {
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  return D;
}

struct HistoryUse {
  std::int32_t D;  // the largest delay as used: at most N
  std::int32_t P;  // lead-in: the longer filter plus D
  std::int32_t T;  // history length: N + P
  // Some delay is more than N: block s then also keeps the L delays as
  // used, as int32, just past its L*T doubles.
  bool clamped;
  std::size_t sBytes, yBytes;  // of each block, used
};

// For a network within the loop's contract (delay_network.h); its sizes
// are never more than delayNetworkScratchBytes. keepDelays: a call that
// carries a history from block to block takes every delay as given, since
// later blocks read what lies past N. Inline, as every call asks it and a
// small call's whole cost is a few tens of nanoseconds.
inline HistoryUse historyUse(std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                             std::int32_t Na, bool keepDelays) {
  const std::int32_t D = largestDelay(L, d);
  HistoryUse use;
  use.clamped = D > N && !keepDelays;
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

#endif
