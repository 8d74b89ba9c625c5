// What the loop promises about its scratch and the host's state: exactly two
// blocks of 8*L*T bytes, taken s then y and released in that order, nothing
// written outside them, also for the empty shapes; and the floating-point
// mode left as the caller set it.
#include <cfenv>
#include <ostream>
#include <random>

#include <gtest/gtest.h>

#include "core_run.h"
#include "random_network.h"
#include "reference_network.h"
#include "scratch_log.h"

#if defined(__SSE__) || defined(_M_X64) || defined(__x86_64__)
#include <xmmintrin.h>
#define QUORVANE_TEST_MXCSR 1
#endif

namespace {

struct ScratchShape {
  const char *name;
  std::int32_t N, L, Nb, Na, delay;
};

// N = 0 still takes both blocks (L*P doubles each, the lead-in only); L = 0
// takes two empty ones.
const ScratchShape scratchShapes[] = {
    {"NoSamples", 0, 3, 2, 2, 5},        {"NoLines", 7, 0, 2, 3, 0},
    {"NoLinesNoSamples", 0, 0, 0, 1, 0}, {"NoNumerator", 9, 2, 0, 1, 1},
    {"LongDelay", 5, 4, 3, 2, 40},       {"Ordinary", 300, 6, 2, 2, 17},
};

void PrintTo(const ScratchShape &c, std::ostream *os) { *os << c.name; }

class ScratchContract : public ::testing::TestWithParam<ScratchShape> {};

TEST_P(ScratchContract, TwoBlocksOfEightLTBytesReleasedInOrder) {
  const ScratchShape &c = GetParam();
  RandomShape shape;
  shape.N = c.N;
  shape.L = c.L;
  shape.Nb = c.Nb;
  shape.Na = c.Na;
  shape.d.assign(c.L, c.delay);
  std::mt19937 rng(77);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  const CoreOutput got = runCore(net, true);
  EXPECT_TRUE(keptScratchContract(net));
  EXPECT_TRUE(sameOutputs(net, referenceRun(net), got, true));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScratchContract, ::testing::ValuesIn(scratchShapes),
                         [](const ::testing::TestParamInfo<ScratchShape> &param) {
                           return std::string(param.param.name);
                         });

// A loop that switched on flush-to-zero (or changed the rounding) for speed
// and put it back wrongly would leave the host in another mode.
TEST(FloatingPointMode, LeftAsTheCallerSetIt) {
  std::mt19937 rng(5);
  RandomShape shape;
  shape.N = 2000;
  shape.L = 9;
  shape.Nb = 2;
  shape.Na = 2;
  shape.d = randomDelays(rng, shape.L, 40, 300);
  ValueMix mix;
  mix.tiny = true;
  const ReferenceNetwork net = randomNetwork(rng, shape, mix);
  const int rounding = std::fegetround();
#ifdef QUORVANE_TEST_MXCSR
  const unsigned controlBits = ~0x3Fu;  // all but the sticky exception flags
  const unsigned before = _mm_getcsr() & controlBits;
#endif
  runCore(net, true);
  EXPECT_EQ(std::fegetround(), rounding);
#ifdef QUORVANE_TEST_MXCSR
  EXPECT_EQ(_mm_getcsr() & controlBits, before);
#endif
  scratchLogFreeLeftovers();
}

}  // namespace
