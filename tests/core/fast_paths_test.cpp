// The blocked paths, forced one at a time (SSE2 always, AVX2 where this
// processor has it), against the reference on random networks shaped to
// reach every part of them: delays of 1 (one-sample blocks) and 2-3 (tiny
// lagged blocks), line counts that are not a multiple of the vector width
// or below it, signals shorter than a block or long enough for the input
// and output windows to slide, and every value mix. Each case also checks
// that the path asked for is the one that ran, so a silent fallback to the
// general path cannot pass for the fast path.
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core_run.h"
#include "delay_network_paths.h"
#include "random_network.h"
#include "reference_network.h"

namespace {

DelayNetworkPath forcedPath = delayNetworkGeneral;
DelayNetworkPath pathTaken = delayNetworkGeneral;

void runForced(const double *x, std::int32_t N, std::int32_t L,
               const std::int32_t *d, const double *b, std::int32_t Nb,
               const double *a, std::int32_t Na, const double *A, double *Y,
               double *ysum, DelayNetworkAllocate allocate,
               DelayNetworkRelease release) {
  pathTaken = runDelayNetworkOn(forcedPath, x, N, L, d, b, Nb, a, Na, A, Y,
                                ysum, allocate, release);
}

struct Range {
  int lo, hi;
};

struct FastCase {
  const char *name;
  Range L, N, delay, Nb, Na;
  int networks;
  unsigned firstSeed;
};

const FastCase fastCases[] = {
    {"DelayOneAndTwo", {2, 12}, {16, 200}, {1, 12}, {0, 4}, {1, 4}, 60, 10000},
    {"FewLinesLongDelays", {2, 7}, {16, 1500}, {40, 400}, {0, 5}, {1, 5}, 60, 20000},
    {"ManyLines", {9, 70}, {16, 600}, {10, 150}, {0, 4}, {1, 4}, 40, 30000},
    {"ShorterThanABlock", {5, 20}, {16, 31}, {64, 90}, {1, 3}, {1, 3}, 40, 40000},
    {"WindowsSlide", {2, 9}, {9000, 25000}, {1, 60}, {1, 3}, {1, 3}, 12, 50000},
};

void PrintTo(const FastCase &c, std::ostream *os) { *os << c.name; }

const ValueMix &mixFor(unsigned seed) {
  static const ValueMix mixes[] = {
      ValueMix(),
      [] { ValueMix m; m.special = 0.01; return m; }(),
      [] { ValueMix m; m.zeroGains = 0.8; return m; }(),
      [] { ValueMix m; m.zeroDivisor = 0.2; return m; }(),
      [] { ValueMix m; m.tiny = true; return m; }(),
  };
  return mixes[seed % 5];
}

struct PathAndCase {
  DelayNetworkPath path;
  FastCase shape;
};

void PrintTo(const PathAndCase &c, std::ostream *os) {
  *os << (c.path == delayNetworkAvx2 ? "Avx2/" : "Sse2/") << c.shape.name;
}

class BlockedPaths : public ::testing::TestWithParam<PathAndCase> {};

TEST_P(BlockedPaths, MatchReference) {
  const PathAndCase &param = GetParam();
  if (param.path == delayNetworkAvx2 && fastestSupportedPath() != delayNetworkAvx2)
    GTEST_SKIP() << "this processor or system has no AVX2";
  const FastCase &c = param.shape;
  forcedPath = param.path;
  for (int n = 0; n < c.networks; ++n) {
    const unsigned seed = c.firstSeed + unsigned(n);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    auto pick = [&](Range r) { return std::uniform_int_distribution<int>(r.lo, r.hi)(rng); };
    NetworkShape shape;
    shape.L = pick(c.L);
    shape.N = pick(c.N);
    shape.Nb = pick(c.Nb);
    shape.Na = pick(c.Na);
    shape.d = randomDelays(rng, shape.L, c.delay.lo, c.delay.hi);
    // Make sure the smallest delay of the range occurs, since it sets the
    // block length.
    shape.d[std::uniform_int_distribution<int>(0, shape.L - 1)(rng)] = c.delay.lo + n % 3;
    const ReferenceNetwork net = randomNetwork(rng, shape, mixFor(seed));
    const ReferenceOutput want = referenceRun(net);
    const bool withSum = n % 4 != 3;
    const CoreOutput got = runCore(net, withSum, 8 * (n % 2), runForced);
    ASSERT_EQ(pathTaken, param.path) << describeNetwork(net);
    ASSERT_TRUE(sameOutputs(net, want, got, withSum));
    ASSERT_TRUE(keptScratchContract(net));
  }
}

std::vector<PathAndCase> allPathsAndCases() {
  std::vector<PathAndCase> all;
  for (DelayNetworkPath path : {delayNetworkSse2, delayNetworkAvx2})
    for (const FastCase &c : fastCases) all.push_back({path, c});
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BlockedPaths, ::testing::ValuesIn(allPathsAndCases()),
    [](const ::testing::TestParamInfo<PathAndCase> &info) {
      return std::string(info.param.path == delayNetworkAvx2 ? "Avx2_" : "Sse2_") +
             info.param.shape.name;
    });

// Shapes the blocked paths leave to the general one, and the choice the
// public entry makes for a shape that suits them.
struct FallbackCase {
  const char *name;
  std::int32_t N, L, delay0, delayRest;
};

const FallbackCase fallbackCases[] = {
    {"DelayZero", 400, 6, 0, 50},
    {"OneLine", 400, 1, 50, 50},
    {"FewSamples", 15, 6, 50, 50},
};

void PrintTo(const FallbackCase &c, std::ostream *os) { *os << c.name; }

class GeneralFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(GeneralFallback, RunsAndMatches) {
  const FallbackCase &c = GetParam();
  NetworkShape shape;
  shape.N = c.N; shape.L = c.L; shape.Nb = 2; shape.Na = 2;
  shape.d.assign(c.L, c.delayRest);
  shape.d[0] = c.delay0;
  std::mt19937 rng(31);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  for (DelayNetworkPath path : {delayNetworkSse2, delayNetworkAvx2}) {
    forcedPath = path;
    const CoreOutput got = runCore(net, true, 0, runForced);
    EXPECT_EQ(pathTaken, delayNetworkGeneral);
    EXPECT_TRUE(sameOutputs(net, referenceRun(net), got, true));
    EXPECT_TRUE(keptScratchContract(net));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneralFallback, ::testing::ValuesIn(fallbackCases),
    [](const ::testing::TestParamInfo<FallbackCase> &info) {
      return std::string(info.param.name);
    });

// The run-time check against the compiler's own reading of cpuid (which
// also asks the system whether it saves the AVX registers).
TEST(PathChoice, AvxTwoExactlyWhereTheProcessorHasIt) {
  __builtin_cpu_init();
  EXPECT_EQ(fastestSupportedPath(), __builtin_cpu_supports("avx2")
                                        ? delayNetworkAvx2
                                        : delayNetworkSse2);
}

}  // namespace
