// Bit-for-bit comparison of doubles: equal bit patterns, so +0 and -0
// differ, except that any NaN matches any NaN (NaN sign and payload are not
// part of the results' contract).
#ifndef QUORVANE_TESTS_BIT_COMPARE_H
#define QUORVANE_TESTS_BIT_COMPARE_H

#include <cmath>
#include <cstdint>
#include <cstring>

inline bool sameBits(double p, double q) {
  if (std::isnan(p) || std::isnan(q)) return std::isnan(p) && std::isnan(q);
  std::uint64_t u, v;
  std::memcpy(&u, &p, sizeof u);
  std::memcpy(&v, &q, sizeof v);
  return u == v;
}

// Index of the first element that differs, or -1 when all match.
inline long firstDifference(const double *p, const double *q, long count) {
  for (long i = 0; i < count; ++i)
    if (!sameBits(p[i], q[i])) return i;
  return -1;
}

// v with bit `bit` (0: the lowest of the mantissa, 63: the sign) flipped.
inline double withBitFlipped(double v, int bit) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  u ^= std::uint64_t(1) << bit;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

#endif
