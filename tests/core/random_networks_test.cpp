// Randomized networks of every small shape against the reference loop, bit
// for bit: L 0..20 and now and then 24..30, N 0..64, delays from 0 to past
// N, Nb from 0, Na from 1, each value mix in turn.
#include <ostream>
#include <random>

#include <gtest/gtest.h>

#include "core_run.h"
#include "random_network.h"
#include "reference_network.h"

namespace {

struct MixCase {
  const char *name;
  ValueMix mix;
  unsigned firstSeed;
};

ValueMix mixOf(double special, double zeroGains, double zeroDivisor, bool tiny,
               double powerOfTwoDivisors = 0) {
  ValueMix m;
  m.special = special;
  m.zeroGains = zeroGains;
  m.zeroDivisor = zeroDivisor;
  m.tiny = tiny;
  m.powerOfTwoDivisors = powerOfTwoDivisors;
  return m;
}

const MixCase mixCases[] = {
    {"FiniteValues", mixOf(0, 0, 0, false), 1000},
    {"NonFiniteAndSignedZeros", mixOf(0.04, 0, 0, false), 2000},
    {"ZeroGains", mixOf(0, 0.7, 0, false), 3000},
    {"ZeroDivisors", mixOf(0, 0, 0.3, false), 4000},
    {"SubnormalSignal", mixOf(0, 0, 0, true), 5000},
    {"PowerOfTwoDivisors", mixOf(0.02, 0, 0, false, 1), 6000},
    {"PowerOfTwoDivisorsSubnormalSignal", mixOf(0, 0, 0, true, 1), 7000},
};

RandomShape smallShape(std::mt19937 &rng) {
  RandomShape s;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Now and then wide enough for a few short lines among long ones (the
  // mixed kernel) to come up.
  s.L = pick(0, 9) == 0 ? pick(24, 30) : pick(0, 20);
  s.N = pick(0, 9) == 0 ? 0 : pick(1, 64);
  s.Nb = pick(0, 5);
  s.Na = pick(1, 5);
  // Mostly spread delays; sometimes all equal, to catch a kernel that keys on
  // the smallest or largest one.
  s.d = randomDelays(rng, s.L, 0, s.N + 4);
  if (pick(0, 4) == 0)
    for (auto &v : s.d) v = s.d.empty() ? 0 : s.d[0];
  return s;
}

void PrintTo(const MixCase &c, std::ostream *os) { *os << c.name; }

class RandomSmallNetworks : public ::testing::TestWithParam<MixCase> {};

TEST_P(RandomSmallNetworks, MatchReference) {
  const MixCase &c = GetParam();
  for (unsigned seed = c.firstSeed; seed < c.firstSeed + 300; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const ReferenceNetwork net = randomNetwork(rng, smallShape(rng), c.mix);
    const ReferenceOutput want = referenceRun(net);
    const bool withSum = seed % 3 != 0;
    ASSERT_TRUE(sameOutputs(net, want, runCore(net, withSum, 8 * (seed % 2)), withSum));
    ASSERT_TRUE(keptScratchContract(net));
  }
}

INSTANTIATE_TEST_SUITE_P(Mixes, RandomSmallNetworks, ::testing::ValuesIn(mixCases),
                         [](const ::testing::TestParamInfo<MixCase> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
