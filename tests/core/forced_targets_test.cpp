// The targets, every row of the table forced in turn, against the
// reference on random networks shaped to reach every part of their
// kernels: the per-sample kernel in registers and through rows, delays of
// 1 (one-sample blocks) and 2-3 (tiny lagged blocks),
// blocks of whole vectors and of the longest length, line counts that are
// not a multiple of the vector width or below it, signals shorter than a
// block or long enough for the input rings to wrap many times, and every
// value mix. Each case also reads from the call's report that the kernel
// it aims at ran, in the layout and copy it aims at, on the row the
// chooser gives it (a row the processor lacks gives way, an eight-lane row
// hands narrow networks to the four-lane one), so a silent fallback cannot
// pass for the fast kernel; a row this processor lacks is still run, and
// shown to give way.
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/kernels/mixed_plan.h"
#include "core/kernels/sample_plan.h"
#include "core_run.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"

namespace {

struct Range {
  int lo, hi;
};

// Which delay is made the smallest: the range's own low end, the vector
// width (the least that lets the per-sample kernel run groups of samples),
// one below the width (one sample at a time), or 0 and 1 (a delay-0 line
// reads its plain signal sample before that sample's feedback).
enum SmallestDelay { rangeLow, atWidth, belowWidth, zeroAndOne };

// How many lines, against the per-sample kernel's reach for the case's
// smallest delay (sampleReach): up to it, past it up to the kernel's
// widest (networks the block kernel takes for their longer delays), or the
// case's own range.
enum LineRange { narrowLines, pastReachLines, givenLines };

// Where a few short lines (delays below mixedShortBelow) stand among long
// ones, for the mixed kernel: their place in the feedback sums sets how
// much of each sum waits on them. asDrawn leaves the delays as drawn (with
// more short lines added where only a few came out among many, which
// would take the mixed kernel); the others make one short line the first,
// the last, or one in between, or two to four anywhere, of delays 0 to 3,
// 0 and 1 among them.
enum ShortLines { asDrawn, shortFirst, shortLast, shortBetween, fewShortAnywhere };

// Per-sample kernel: lines in registers or through rows; block kernel:
// blocks of the longest length for the network's width.
enum Layout { anyLayout, inRegisters, throughRows, longestBlocks };

struct FastCase {
  const char *name;
  Kernel kernel;
  Layout layout;
  LineRange range;
  int fewestLines, mostLines;  // givenLines: these (a fewestLines of 0: just
                               // past the per-sample kernel's reach)
  Range N, delay;
  SmallestDelay smallest;
  ShortLines shortLines;
  Range Nb, Na;
  int networks;
  unsigned firstSeed;
};

// One case a line, so that the table reads as a table.
// clang-format off
const FastCase fastCases[] = {
    {"SampleShortDelays", sampleKernel, inRegisters, narrowLines, 0, 0, {100, 300}, {4, 12}, atWidth, asDrawn, {0, 4}, {1, 4}, 60, 10000},
    {"SampleLongDelays", sampleKernel, inRegisters, narrowLines, 0, 0, {2500, 4000}, {40, 400}, rangeLow, asDrawn, {0, 5}, {1, 5}, 30, 20000},
    {"SampleRingsWrap", sampleKernel, inRegisters, narrowLines, 0, 0, {9000, 25000}, {4, 60}, atWidth, asDrawn, {1, 3}, {1, 3}, 10, 30000},
    // Short lines need a signal group, a short history and lane masks
    // beside the usual tables: below about 80 samples a two-line network's
    // blocks have no room for them, and the block kernel takes it.
    {"SampleDelayBelowWidth", sampleKernel, inRegisters, narrowLines, 0, 0, {80, 200}, {1, 12}, belowWidth, asDrawn, {0, 4}, {1, 4}, 40, 35000},
    {"SampleDelayZeroAndOne", sampleKernel, inRegisters, narrowLines, 0, 0, {80, 200}, {0, 6}, zeroAndOne, asDrawn, {0, 4}, {1, 4}, 30, 36000},
    {"SampleDelayZeroAndLong", sampleKernel, inRegisters, narrowLines, 0, 0, {1200, 2000}, {0, 400}, zeroAndOne, asDrawn, {0, 4}, {1, 4}, 20, 36200},
    {"SampleDelayZeroRingsWrap", sampleKernel, inRegisters, narrowLines, 0, 0, {9000, 20000}, {0, 40}, zeroAndOne, asDrawn, {1, 3}, {1, 3}, 6, 36500},
    // Filters longer than the kernel's unrolled terms, so that short lines'
    // later terms read the input history from its loop.
    {"SampleDelayZeroLongFilters", sampleKernel, inRegisters, narrowLines, 0, 0, {200, 400}, {0, 6}, zeroAndOne, asDrawn, {7, 10}, {1, 9}, 20, 36700},
    // First and third order, which have kernels of their own, with delays
    // below the width and without (signals long enough that two lines'
    // rings fit their blocks).
    {"SampleFirstOrderShort", sampleKernel, inRegisters, narrowLines, 0, 0, {1200, 2000}, {0, 400}, zeroAndOne, asDrawn, {2, 2}, {2, 2}, 16, 36800},
    {"SampleFirstOrderLong", sampleKernel, inRegisters, narrowLines, 0, 0, {1200, 2000}, {8, 300}, atWidth, asDrawn, {2, 2}, {2, 2}, 16, 36850},
    {"SampleThirdOrderShort", sampleKernel, inRegisters, narrowLines, 0, 0, {1200, 2000}, {0, 400}, belowWidth, asDrawn, {4, 4}, {4, 4}, 16, 36900},
    {"SampleThirdOrderLong", sampleKernel, inRegisters, narrowLines, 0, 0, {1200, 2000}, {8, 300}, atWidth, asDrawn, {4, 4}, {4, 4}, 16, 36950},
    // The longer the smallest delay, the longer the block kernel's blocks
    // and the fewer lines the per-sample kernel keeps: from 16 and from 64.
    {"SampleAllDelaysLong", sampleKernel, inRegisters, narrowLines, 0, 0, {600, 2000}, {64, 300}, rangeLow, asDrawn, {0, 4}, {1, 4}, 20, 36980},
    {"BlockPastSampleReach", blockKernel, anyLayout, pastReachLines, 0, 0, {600, 2000}, {16, 300}, rangeLow, asDrawn, {0, 4}, {1, 4}, 20, 37900},
    {"BlockPastSampleReachLongDelays", blockKernel, anyLayout, pastReachLines, 0, 0, {600, 2000}, {64, 300}, rangeLow, asDrawn, {0, 4}, {1, 4}, 20, 37950},
    {"SingleLineShortDelays", lineKernel, anyLayout, givenLines, 1, 1, {16, 300}, {0, 6}, rangeLow, asDrawn, {0, 4}, {1, 4}, 30, 37000},
    {"SingleLineLongDelays", lineKernel, anyLayout, givenLines, 1, 1, {700, 1500}, {0, 300}, rangeLow, asDrawn, {0, 4}, {1, 4}, 20, 37200},
    // The filter lengths the single-line kernel has compiled in.
    {"SingleLineTwoByTwo", lineKernel, anyLayout, givenLines, 1, 1, {16, 900}, {0, 300}, rangeLow, asDrawn, {2, 2}, {2, 2}, 8, 37300},
    {"SingleLineFourByFour", lineKernel, anyLayout, givenLines, 1, 1, {16, 900}, {0, 300}, rangeLow, asDrawn, {4, 4}, {4, 4}, 8, 37400},
    {"SingleLineLongSignal", lineKernel, anyLayout, givenLines, 1, 1, {9000, 20000}, {0, 40}, rangeLow, asDrawn, {1, 6}, {1, 6}, 6, 37500},
    // Past the registers' lines with a delay below 8, the per-sample kernel
    // runs through rows; signals long enough for its tables and ring to
    // fit the blocks (its gains alone are L*L doubles).
    {"SampleRowsDelayZeroAndOne", sampleKernel, throughRows, givenLines, 0, 40, {500, 900}, {0, 200}, zeroAndOne, asDrawn, {0, 4}, {1, 4}, 30, 38000},
    {"SampleRowsDelayOneAndTwo", sampleKernel, throughRows, givenLines, 0, 20, {100, 300}, {1, 12}, rangeLow, asDrawn, {0, 4}, {1, 4}, 40, 40000},
    {"SampleRowsThirdOrder", sampleKernel, throughRows, givenLines, 0, 30, {300, 900}, {0, 300}, belowWidth, asDrawn, {4, 4}, {4, 4}, 12, 40500},
    {"SampleRowsLongFilters", sampleKernel, throughRows, givenLines, 0, 20, {200, 400}, {0, 6}, zeroAndOne, asDrawn, {7, 10}, {1, 9}, 12, 40700},
    {"SampleRowsRingsWrap", sampleKernel, throughRows, givenLines, 0, 20, {9000, 25000}, {1, 60}, rangeLow, asDrawn, {1, 3}, {1, 3}, 8, 70000},
    // Wider still, the block kernel takes short delays in blocks of one to
    // three samples.
    {"BlockDelayZeroAndOne", blockKernel, anyLayout, givenLines, sampleKernelMostLines + 1, sampleKernelMostLines + 6, {16, 120}, {0, 200}, zeroAndOne, asDrawn, {0, 4}, {1, 4}, 6, 38500},
    {"BlockDelayOneAndTwo", blockKernel, anyLayout, givenLines, sampleKernelMostLines + 1, sampleKernelMostLines + 6, {16, 120}, {1, 12}, rangeLow, asDrawn, {0, 4}, {1, 4}, 6, 40200},
    {"BlockManyLines", blockKernel, anyLayout, givenLines, 0, 70, {16, 600}, {10, 150}, rangeLow, asDrawn, {0, 4}, {1, 4}, 40, 50000},
    {"BlockShorterThanABlock", blockKernel, anyLayout, givenLines, 0, 20, {16, 31}, {64, 90}, rangeLow, asDrawn, {1, 3}, {1, 3}, 40, 60000},
    {"BlockRingsWrap", blockKernel, anyLayout, givenLines, sampleKernelMostLines + 1, sampleKernelMostLines + 4, {1000, 1600}, {1, 60}, rangeLow, asDrawn, {1, 3}, {1, 3}, 3, 70500},
    {"BlockWholeVectors", blockKernel, anyLayout, givenLines, 0, 40, {300, 3000}, {16, 300}, rangeLow, asDrawn, {0, 4}, {1, 4}, 30, 80000},
    {"BlockLongestBlocks", blockKernel, longestBlocks, givenLines, 0, 70, {2000, 9000}, {128, 700}, rangeLow, asDrawn, {1, 4}, {1, 4}, 12, 90000},
    // First and third order, whose recursion has copies of its own, and
    // 64 lines or more, which take shorter blocks.
    {"BlockFirstOrder", blockKernel, anyLayout, givenLines, 0, 40, {300, 3000}, {16, 300}, rangeLow, asDrawn, {2, 2}, {2, 2}, 12, 96000},
    {"BlockThirdOrder", blockKernel, anyLayout, givenLines, 0, 40, {300, 3000}, {16, 300}, rangeLow, asDrawn, {4, 4}, {4, 4}, 12, 96100},
    {"BlockSixtyFourLines", blockKernel, longestBlocks, givenLines, 64, 70, {300, 900}, {64, 300}, rangeLow, asDrawn, {1, 4}, {1, 4}, 6, 96200},
    // Outputs of more than 8 MB, which the block kernel streams past the
    // cache.
    {"BlockStreamedOutputs", blockKernel, anyLayout, givenLines, 60, 70, {18000, 20000}, {64, 700}, rangeLow, asDrawn, {1, 3}, {1, 3}, 2, 95000},
    // A few short lines among long ones, wherever they stand: the mixed
    // kernel, its blocks as long as the long lines allow; filter lengths
    // with copies of their own and longer ones, signals shorter than a
    // block, rings that wrap, outputs streamed past the cache.
    {"MixedShortFirst", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {300, 1500}, {16, 300}, rangeLow, shortFirst, {0, 4}, {1, 4}, 12, 110000},
    {"MixedShortLast", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {300, 1500}, {16, 300}, rangeLow, shortLast, {0, 4}, {1, 4}, 12, 110100},
    {"MixedShortBetween", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {300, 1500}, {16, 300}, rangeLow, shortBetween, {0, 4}, {1, 4}, 12, 110200},
    {"MixedFewShortAnywhere", mixedKernel, anyLayout, givenLines, mixedFewestLines, 70, {300, 1500}, {16, 300}, rangeLow, fewShortAnywhere, {0, 4}, {1, 4}, 20, 110300},
    {"MixedFirstOrder", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {300, 1500}, {16, 300}, rangeLow, fewShortAnywhere, {2, 2}, {2, 2}, 8, 110400},
    {"MixedThirdOrder", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {300, 1500}, {16, 300}, rangeLow, fewShortAnywhere, {4, 4}, {4, 4}, 8, 110500},
    {"MixedLongFilters", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {200, 600}, {16, 300}, rangeLow, fewShortAnywhere, {7, 10}, {1, 9}, 8, 110600},
    {"MixedShorterThanABlock", mixedKernel, anyLayout, givenLines, mixedFewestLines, 40, {16, 40}, {64, 90}, rangeLow, fewShortAnywhere, {0, 4}, {1, 4}, 8, 110700},
    {"MixedRingsWrap", mixedKernel, anyLayout, givenLines, mixedFewestLines, 30, {9000, 20000}, {16, 60}, rangeLow, fewShortAnywhere, {1, 3}, {1, 3}, 3, 110800},
    {"MixedStreamedOutputs", mixedKernel, anyLayout, givenLines, 40, 40, {27000, 28000}, {16, 700}, rangeLow, fewShortAnywhere, {1, 3}, {1, 3}, 1, 110900},
};
// clang-format on

const ValueMix &mixFor(unsigned seed) {
  static const ValueMix mixes[] = {
      ValueMix(),
      [] {
        ValueMix m;
        m.special = 0.01;
        return m;
      }(),
      [] {
        ValueMix m;
        m.zeroGains = 0.8;
        return m;
      }(),
      [] {
        ValueMix m;
        m.zeroDivisor = 0.2;
        return m;
      }(),
      [] {
        ValueMix m;
        m.tiny = true;
        return m;
      }(),
      [] {
        ValueMix m;
        m.powerOfTwoDivisors = 1;
        m.special = 0.01;
        return m;
      }(),
  };
  return mixes[seed % (sizeof mixes / sizeof mixes[0])];
}

struct TargetAndCase {
  std::int32_t target;
  FastCase shape;
};

void PrintTo(const TargetAndCase &c, std::ostream *os) {
  *os << targetName(c.target) << "/" << c.shape.name;
}

// The layout and copy the case aims at, from the call's report: lines in
// registers or through rows, the longest blocks, and the copy for fixed
// filter orders wherever the row (or, for a single line, the scalar
// kernel) has one for the case's lengths.
void expectLayout(const FastCase &c, const RandomShape &shape, const KernelChoice &ran) {
  if (c.layout == inRegisters) {
    EXPECT_GT(ran.lineVectors, 0);
  }
  if (c.layout == throughRows) {
    EXPECT_EQ(ran.lineVectors, 0);
  }
  if (c.layout == longestBlocks) {
    EXPECT_EQ(ran.blockLength, longestBlock(shape.L));
  }
  const bool fixedLengths = c.Nb.lo == c.Nb.hi && c.Na.lo == c.Na.hi && c.Nb.lo == c.Na.lo &&
                            (c.Na.lo == 2 || c.Na.lo == 4);
  if (!fixedLengths) return;
  bool hasCopy = true;
  if (ran.target != noTarget) {
    const Target &row = targets().rows[ran.target];
    hasCopy = ran.kernel == sampleKernel ? row.sampleFixedOrders : row.blockFixedOrders;
  }
  EXPECT_EQ(ran.fixedOrder, hasCopy ? c.Na.lo : 0);
}

// The short lines a case asks for, over delays drawn long: one of delay
// n % 4 first, last or in between, or two to four on distinct lines
// anywhere, the first two of delays 0 and 1.
void placeShortLines(ShortLines where, std::mt19937 &rng, int n, std::vector<std::int32_t> &d) {
  const int L = static_cast<int>(d.size());
  switch (where) {
    case asDrawn: return;
    case shortFirst: d[0] = n % 4; return;
    case shortLast: d[L - 1] = n % 4; return;
    case shortBetween: d[1 + n % (L - 2)] = n % 4; return;
    case fewShortAnywhere: {
      const int count = 2 + n % (mixedKernelMostShortLines - 1);
      for (int q = 0; q < count; ++q) {
        int j;
        do j = std::uniform_int_distribution<int>(0, L - 1)(rng);
        while (d[j] < mixedShortBelow);
        d[j] = q < 2 ? q : std::uniform_int_distribution<int>(0, mixedShortBelow - 1)(rng);
      }
      return;
    }
  }
}

// A few short lines among many long ones take the mixed kernel; a case
// aiming at another gets more short lines, of its smallest delay.
void keepOffMixedKernel(std::vector<std::int32_t> &d, int smallest) {
  if (static_cast<int>(d.size()) < mixedFewestLinesOnAnyRow || smallest >= mixedShortBelow) return;
  int shortLines = 0;
  for (std::int32_t v : d) shortLines += v < mixedShortBelow;
  for (std::size_t j = 0; j < d.size() && shortLines <= mixedKernelMostShortLines; ++j)
    if (d[j] >= mixedShortBelow) {
      d[j] = smallest;
      ++shortLines;
    }
}

class Targets : public ::testing::TestWithParam<TargetAndCase> {};

TEST_P(Targets, MatchReference) {
  const TargetAndCase &param = GetParam();
  const FastCase &c = param.shape;
  // The per-sample kernel's widest, on the row that runs narrow networks.
  const std::int32_t narrowTarget = targetFor(param.target, 2, 0);
  ASSERT_NE(narrowTarget, noTarget);
  const Target &narrow = targets().rows[narrowTarget];
  const int widest = narrow.sampleMostLines;
  forcedTarget = param.target;
  for (int n = 0; n < c.networks; ++n) {
    const unsigned seed = c.firstSeed + unsigned(n);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    auto pick = [&](Range r) { return std::uniform_int_distribution<int>(r.lo, r.hi)(rng); };
    // The smallest delay, by the lane width of the row that runs the network.
    auto smallestAt = [&](int width) {
      return c.smallest == atWidth      ? width + n % 3
             : c.smallest == belowWidth ? 1 + n % (width - 1)
             : c.smallest == zeroAndOne ? n % 2
                                        : c.delay.lo + n % 3;
    };
    RandomShape shape;
    int smallest;
    if (c.range == givenLines) {
      const Range lines = {c.fewestLines ? c.fewestLines : widest + 1, c.mostLines};
      ASSERT_LE(lines.lo, lines.hi) << "no line count past the per-sample kernel's widest";
      shape.L = pick(lines);
      const std::int32_t running = shape.L > 1 ? targetFor(param.target, shape.L, 0) : narrowTarget;
      ASSERT_NE(running, noTarget);
      smallest = smallestAt(targets().rows[running].lanes);
    } else {
      smallest = smallestAt(narrow.lanes);
      const int reach = sampleReach(widest, smallest);
      if (c.range == pastReachLines) {
        ASSERT_LT(reach, widest) << "no line count past the per-sample kernel's reach";
      }
      shape.L = pick(c.range == narrowLines ? Range{2, reach} : Range{reach + 1, widest});
    }
    shape.N = pick(c.N);
    shape.Nb = pick(c.Nb);
    shape.Na = pick(c.Na);
    shape.d = randomDelays(rng, shape.L, c.delay.lo, c.delay.hi);
    // Make sure the chosen smallest delay occurs, since it sets the block
    // length and picks the kernel.
    for (auto &v : shape.d)
      if (v < smallest) v = smallest;
    shape.d[std::uniform_int_distribution<int>(0, shape.L - 1)(rng)] = smallest;
    // Delays of 0 and 1 side by side, among long ones.
    if (c.smallest == zeroAndOne && n % 3 == 0)
      shape.d[std::uniform_int_distribution<int>(0, shape.L - 1)(rng)] = 1 - smallest;
    placeShortLines(c.shortLines, rng, n, shape.d);
    if (c.kernel != mixedKernel) keepOffMixedKernel(shape.d, smallest);
    // The mixed kernel stays on the row asked, as a network of long delays
    // alone does; the others go where their smallest delay sends them.
    int dMin = c.kernel == mixedKernel ? 1 << 12 : smallest;
    for (int v : shape.d)
      if (c.kernel != mixedKernel) dMin = v < dMin ? v : dMin;
    const ReferenceNetwork net = randomNetwork(rng, shape, mixFor(seed));
    const ReferenceOutput want = referenceRun(net);
    const bool withSum = n % 4 != 3;
    const CoreOutput got = runCore(net, withSum, 8 * (n % 2), runForced);
    const KernelChoice &ran = forcedChoice;
    ASSERT_EQ(ran.kernel, c.kernel) << describeNetwork(net);
    ASSERT_EQ(targetName(ran.target), targetName(targetFor(param.target, shape.L, dMin)))
        << describeNetwork(net);
    expectLayout(c, shape, ran);
    ASSERT_TRUE(sameOutputs(net, want, got, withSum));
    ASSERT_TRUE(keptScratchContract(net));
  }
}

// Every row with every case, but for the cases past the per-sample
// kernel's reach on rows whose kernel reaches its widest at those delays
// (two lanes take up to 8 lines per sample whatever the delays).
std::vector<TargetAndCase> allTargetsAndCases() {
  std::vector<TargetAndCase> all;
  for (std::int32_t target = 0; target < targets().count; ++target) {
    const std::int32_t narrow = targetFor(target, 2, 0);
    const int widest = narrow == noTarget ? 0 : targets().rows[narrow].sampleMostLines;
    for (const FastCase &c : fastCases)
      if (c.range != pastReachLines || sampleReach(widest, c.delay.lo) < widest)
        all.push_back({target, c});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Rows, Targets, ::testing::ValuesIn(allTargetsAndCases()),
                         [](const ::testing::TestParamInfo<TargetAndCase> &param) {
                           return targetName(param.param.target) + "_" + param.param.shape.name;
                         });

// Shapes every target leaves to the general kernel.
struct FallbackCase {
  const char *name;
  std::int32_t N, L, delay0, delayRest;
};

// Below fewestSamples setting a kernel up costs more than the general one.
const FallbackCase fallbackCases[] = {
    {"FewSamples", 15, 6, 50, 50},
    {"FewSamplesDelayZero", 15, 6, 0, 50},
    {"OneLineFewSamples", 15, 1, 0, 0},
    {"WideFewSamples", 15, 20, 50, 50},
};

void PrintTo(const FallbackCase &c, std::ostream *os) { *os << c.name; }

class GeneralFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(GeneralFallback, RunsAndMatches) {
  const FallbackCase &c = GetParam();
  RandomShape shape;
  shape.N = c.N;
  shape.L = c.L;
  shape.Nb = 2;
  shape.Na = 2;
  shape.d.assign(c.L, c.delayRest);
  shape.d[0] = c.delay0;
  std::mt19937 rng(31);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  for (std::int32_t target = fastestTarget; target < targets().count; ++target) {
    forcedTarget = target;
    const CoreOutput got = runCore(net, true, 0, runForced);
    EXPECT_EQ(targetName(forcedChoice.target), "none") << targetName(target) << " asked";
    EXPECT_EQ(forcedChoice.kernel, generalKernel);
    EXPECT_FALSE(forcedChoice.askedProcessor);
    EXPECT_TRUE(sameOutputs(net, referenceRun(net), got, true));
    EXPECT_TRUE(keptScratchContract(net));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneralFallback, ::testing::ValuesIn(fallbackCases),
                         [](const ::testing::TestParamInfo<FallbackCase> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
