// Dividing by a power of two equals multiplying by its reciprocal, bit for
// bit: the reciprocal is itself exact, so both operations round the same
// real number, x / 2^e = x * 2^-e, in every rounding mode, with the same
// signs, infinities, NaNs and flushing of tiny values (the reciprocal is
// kept normal, so no mode treats it as 0). A multiply has a fraction of a
// divide's latency, and a filter's divisor sits on its recursion's chain;
// most filters are designed with a(j, 0) = 1.
#ifndef QUORVANE_CORE_KERNELS_EXACT_RECIPROCAL_H
#define QUORVANE_CORE_KERNELS_EXACT_RECIPROCAL_H

#include <cstdint>

namespace exact_reciprocal_bits {
const std::uint64_t fraction = (std::uint64_t(1) << 52) - 1;
const std::uint64_t exponentField = 0x7ff;
// Exponent fields whose reciprocal is normal too: 2^-1022 .. 2^1022.
const std::uint64_t lowestExponent = 1, highestExponent = 2045;
}  // namespace exact_reciprocal_bits

// Whether divisor is +-2^e with both it and 2^-e normal.
inline bool hasExactReciprocal(double divisor) {
  using namespace exact_reciprocal_bits;
  std::uint64_t bits;
  __builtin_memcpy(&bits, &divisor, sizeof bits);  // no C library on every target
  const std::uint64_t exponent = bits >> 52 & exponentField;
  return (bits & fraction) == 0 && exponent >= lowestExponent && exponent <= highestExponent;
}

// 1 / divisor for a divisor that hasExactReciprocal, built from its bits so
// that no floating-point mode of the caller's can touch it.
inline double exactReciprocal(double divisor) {
  using namespace exact_reciprocal_bits;
  std::uint64_t bits;
  __builtin_memcpy(&bits, &divisor, sizeof bits);
  const std::uint64_t sign = bits & ~(fraction | exponentField << 52);
  const std::uint64_t exponent = bits >> 52 & exponentField;
  const std::uint64_t reciprocal = sign | (lowestExponent + highestExponent - exponent) << 52;
  double value;
  __builtin_memcpy(&value, &reciprocal, sizeof value);
  return value;
}

#endif
