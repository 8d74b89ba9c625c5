// Random networks for the equivalence tests, from a caller's std::mt19937 so
// every case is reproducible from its seed.
#ifndef QUORVANE_TESTS_CORE_RANDOM_NETWORK_H
#define QUORVANE_TESTS_CORE_RANDOM_NETWORK_H

#include <cstdint>
#include <random>
#include <vector>

#include "reference_network.h"

struct RandomShape {
  std::int32_t N = 0, L = 0, Nb = 0, Na = 1;
  std::vector<std::int32_t> d;
};

// How the values are drawn. Gains are kept near stability (feedback scaled
// by 1/sqrt(L), small recursion coefficients) so most outputs stay finite and
// a wrong result shows as a wrong number rather than drowning in infinities.
struct ValueMix {
  double special = 0.0;      // chance that any one value is 0, -0, NaN, +-inf,
                             // a subnormal or the largest double
  double zeroGains = 0.0;    // chance of a zero feedback row, column or matrix
  double zeroDivisor = 0.0;  // chance that a line's a(j, 0) is +0 or -0
  // Chance that the lines' a(j, 0) are powers of two (1 most often, as
  // filter designs give them), which the kernels multiply by reciprocals;
  // in such a network one line in eight keeps an ordinary divisor, so that
  // some vectors of lines mix both.
  double powerOfTwoDivisors = 0.0;
  bool tiny = false;  // scale the signal down so products go subnormal
};

// Delays uniform in [minDelay, maxDelay].
std::vector<std::int32_t> randomDelays(std::mt19937 &rng, std::int32_t L, std::int32_t minDelay,
                                       std::int32_t maxDelay);

ReferenceNetwork randomNetwork(std::mt19937 &rng, const RandomShape &shape, const ValueMix &mix);

#endif
