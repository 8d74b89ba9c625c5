/*
 * Draws test networks from the caller's generator, so the same seed and arguments repeat the same
 * case with the same library. The signal, b, a and A are filled in that order from one stream, so
 * adding, dropping or moving a draw changes every value after it. Each entry goes through a helper
 * that may swap in a special value, and zeroed gains are written last, over whatever A held.
 */
#include "random_network.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

double uniform(std::mt19937 &rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// A chance of zero returns before drawing, so a switched-off option uses up none of the stream.
bool chance(std::mt19937 &rng, double p) { return p > 0 && uniform(rng, 0, 1) < p; }

double specialValue(std::mt19937 &rng) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,          -0.0,   std::numeric_limits<double>::quiet_NaN(),
                           inf,          -inf,   4.9406564584124654e-324,
                           -DBL_MIN / 3, DBL_MAX};
  return values[std::uniform_int_distribution<int>(0, 7)(rng)];
}

// 1 half the time, else 2^k for small k, or rarely one of the extremes
// (2^1023, whose reciprocal is not normal, among them).
double powerOfTwo(std::mt19937 &rng) {
  if (chance(rng, 0.5)) return 1.0;
  if (chance(rng, 0.05)) {
    const double extremes[] = {0x1p-1022, 0x1p1022, 0x1p1023};
    return extremes[std::uniform_int_distribution<int>(0, 2)(rng)];
  }
  return std::ldexp(1.0, std::uniform_int_distribution<int>(-3, 3)(rng));
}

double value(std::mt19937 &rng, const ValueMix &mix, double lo, double hi) {
  return chance(rng, mix.special) ? specialValue(rng) : uniform(rng, lo, hi);
}

}  // namespace

std::vector<std::int32_t> randomDelays(std::mt19937 &rng, std::int32_t L, std::int32_t minDelay,
                                       std::int32_t maxDelay) {
  std::uniform_int_distribution<std::int32_t> delay(minDelay, maxDelay);
  std::vector<std::int32_t> d(L);
  for (std::int32_t &v : d) v = delay(rng);
  return d;
}

ReferenceNetwork randomNetwork(std::mt19937 &rng, const RandomShape &shape, const ValueMix &mix) {
  ReferenceNetwork net;
  net.N = shape.N;
  net.L = shape.L;
  net.Nb = shape.Nb;
  net.Na = shape.Na;
  net.d = shape.d;
  const std::size_t L = std::size_t(shape.L);

  // At 1e-307 an ordinary sample is still mostly normal, but times 0.1 it falls below DBL_MIN,
  // about 2.2e-308.
  const double scale = mix.tiny ? 1e-307 : 1.0;
  net.x.resize(std::size_t(shape.N) * L);
  for (double &v : net.x) v = value(rng, mix, -1, 1) * scale;

  net.b.resize(L * shape.Nb);
  for (double &v : net.b) v = value(rng, mix, -1, 1);

  net.a.resize(L * shape.Na);
  const bool powersOfTwo = chance(rng, mix.powerOfTwoDivisors);
  for (std::size_t j = 0; j < L; ++j) {
    const double a0 = powersOfTwo && !chance(rng, 0.125) ? powerOfTwo(rng) : uniform(rng, 0.5, 2.0);
    net.a[j] = chance(rng, 0.5) ? a0 : -a0;
    // A zero divisor takes precedence over a special one, which is drawn only when this test
    // fails.
    if (chance(rng, mix.zeroDivisor)) net.a[j] = chance(rng, 0.5) ? 0.0 : -0.0;
    else if (chance(rng, mix.special)) net.a[j] = specialValue(rng);
    // Dividing by Na bounds the ordinary coefficients' sum: with Na = 4 each is within 0.225, so
    // three stay within 0.675.
    for (std::int32_t k = 1; k < shape.Na; ++k)
      net.a[j + L * k] = value(rng, mix, -0.9, 0.9) / shape.Na;
  }

  const double gain = L ? 1.0 / std::sqrt(double(L)) : 1.0;
  net.A.resize(L * L);
  for (double &v : net.A) v = value(rng, mix, -gain, gain);
  // Without lines, L - 1 would wrap to the largest size_t.
  if (L && chance(rng, mix.zeroGains)) {
    // 0 clears row j == line, 1 column k == line, 2 the whole matrix.
    const int how = std::uniform_int_distribution<int>(0, 2)(rng);
    const std::size_t line = std::uniform_int_distribution<std::size_t>(0, L - 1)(rng);
    for (std::size_t j = 0; j < L; ++j)
      for (std::size_t k = 0; k < L; ++k)
        if (how == 2 || (how == 0 && j == line) || (how == 1 && k == line))
          net.A[j + L * k] = (j + k) % 2 ? -0.0 : 0.0;
  }
  return net;
}
