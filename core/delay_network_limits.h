// The sizes runDelayNetwork can index: its positions and counts are 32-bit,
// and each scratch block of 8*L*T bytes must fit the platform's size_t.
#ifndef QUORVANE_CORE_DELAY_NETWORK_LIMITS_H
#define QUORVANE_CORE_DELAY_NETWORK_LIMITS_H

#include <cstddef>
#include <cstdint>

// True when a network of L lines, N samples, largest delay D and filter
// lengths Nb and Na (all already known to be 0 .. 2^31-1) stays within the
// loop's limits: P = max(Nb, Na) + D, T = N + P and L*T at most 2^31 - 1,
// and 8*L*T bytes representable in size_t.
inline bool delayNetworkFits(std::int64_t N, std::int64_t L, std::int64_t D, std::int64_t Nb,
                             std::int64_t Na) {
  const std::int64_t int32Max = INT32_MAX;
  const std::int64_t P = (Nb > Na ? Nb : Na) + D;  // each term < 2^31
  if (P > int32Max) return false;
  const std::int64_t T = N + P;
  if (T > int32Max) return false;
  if (L != 0 && T > int32Max / L) return false;
  const std::uint64_t bytes = 8u * static_cast<std::uint64_t>(L * T);
  return bytes <= static_cast<std::uint64_t>(SIZE_MAX);
}

#endif
