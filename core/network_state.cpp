#include "core/network_state.h"

#include "core/kernels/network_history.h"

namespace {

const std::size_t tagAt = 0, versionAt = 1, headerAt = 2, linesAt = 3, numeratorAt = 4,
                  denominatorAt = 5, lengthAt = 6, checkAt = 7;

// Every NaN as one pattern; every other value as its bits.
std::uint64_t patternOf(double v) {
  std::uint64_t u;
  __builtin_memcpy(&u, &v, sizeof u);  // no C library on every target
  const std::uint64_t magnitude = u & ~(std::uint64_t(1) << 63);
  return magnitude > 0x7FF0000000000000u ? 0x7FF8000000000000u : u;
}

// One element into one lane: a multiply by an odd constant and an xor are
// each undone by nothing but the same element, and the shift brings the
// high bits down so that two changes in the top bit do not cancel.
std::uint64_t mixIn(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 32);
}

// A full avalanche, for joining the lanes.
std::uint64_t finish(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9u;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBu;
  return h ^ (h >> 31);
}

// An exact count in 0 .. most stored as a double, or false. In 32-bit
// integers only: 32-bit x86 converts 64-bit ones with x87 instructions.
bool readCount(double v, std::int32_t most, std::int32_t &count) {
  // Written so that NaN fails the test too.
  if (!(v >= 0.0 && v <= static_cast<double>(most))) return false;
  count = static_cast<std::int32_t>(v);
  return static_cast<double>(count) == v;
}

// A count known to be below 2^31 as a double, by way of 32 bits.
inline double countValue(std::uint64_t count) {
  return static_cast<double>(static_cast<std::int32_t>(count));
}

}  // namespace

std::uint64_t networkStateLength(std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                                 std::int32_t Na) {
  return stateHeaderLength(L) + delayNetworkHistoryLength(L, d, Nb, Na);
}

// Four lanes, element i in lane i % 4, so that the multiplies' latencies
// overlap and the pass runs near the speed of reading the state.
std::uint64_t stateCheckValue(const double *state, std::uint64_t count) {
  std::uint64_t h[4] = {1, 2, 3, 4};
  for (std::size_t i = 0; i < 8; ++i)
    h[i % 4] = mixIn(h[i % 4], i == checkAt ? 0 : patternOf(state[i]));
  std::uint64_t i = 8;
  for (; i + 4 <= count; i += 4)
    for (std::size_t k = 0; k < 4; ++k) h[k] = mixIn(h[k], patternOf(state[i + k]));
  for (std::size_t k = 0; i + k < count; ++k) h[k] = mixIn(h[k], patternOf(state[i + k]));
  std::uint64_t joined = finish(count);
  for (std::size_t k = 0; k < 4; ++k) joined = finish(joined ^ h[k]);
  return joined >> 11;
}

StateVerdict checkNetworkState(const double *state, std::uint64_t rows, std::uint64_t cols,
                               std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                               std::int32_t Na) {
  if (cols != 1) return stateNotAnArray;
  // No state is that long: refused before anything is read.
  if (rows < std::uint64_t(stateFixedFields) || rows > std::uint64_t(INT32_MAX))
    return stateDamaged;
  const std::int32_t elements = static_cast<std::int32_t>(rows);
  std::int32_t lines, numerator, denominator, header, length;
  if (state[tagAt] != stateTag || state[versionAt] != stateVersion) return stateDamaged;
  if (!readCount(state[lengthAt], elements, length) || length != elements ||
      !readCount(state[linesAt], elements - stateFixedFields, lines) ||
      !readCount(state[headerAt], elements, header) || header != stateFixedFields + lines ||
      !readCount(state[numeratorAt], INT32_MAX, numerator) ||
      !readCount(state[denominatorAt], INT32_MAX, denominator))
    return stateDamaged;
  if (state[checkAt] != stateCheckDouble(stateCheckValue(state, rows))) return stateDamaged;

  // Intact and this module's: now whose.
  if (lines != L || numerator != Nb || denominator != Na) return stateOfOtherNetwork;
  for (std::int32_t j = 0; j < L; ++j)
    if (state[stateFixedFields + j] != static_cast<double>(d[j])) return stateOfOtherNetwork;
  // A state of this network written by this module has this length; any
  // other length was made otherwise.
  if (rows != networkStateLength(L, d, Nb, Na)) return stateDamaged;
  return stateFits;
}

void writeNetworkState(double *state, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                       std::int32_t Na) {
  const std::uint64_t length = networkStateLength(L, d, Nb, Na);
  state[tagAt] = stateTag;
  state[versionAt] = stateVersion;
  state[headerAt] = countValue(stateHeaderLength(L));
  state[linesAt] = static_cast<double>(L);
  state[numeratorAt] = static_cast<double>(Nb);
  state[denominatorAt] = static_cast<double>(Na);
  state[lengthAt] = countValue(length);
  for (std::int32_t j = 0; j < L; ++j) state[stateFixedFields + j] = static_cast<double>(d[j]);
  state[checkAt] = stateCheckDouble(stateCheckValue(state, length));
}
