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
#include "every_row.h"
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

// What a case aims at and the networks it draws; the defaults are those
// of a case that says nothing of them.
struct FastCase {
  const char *name = nullptr;
  Kernel kernel = generalKernel;
  Layout layout = anyLayout;
  LineRange range = givenLines;
  int fewestLines = 0, mostLines = 0;  // givenLines: these (a fewestLines of
                                       // pastWidest: just past the
                                       // per-sample kernel's widest)
  Range N = {0, 0}, delay = {0, 0};
  SmallestDelay smallest = rangeLow;
  ShortLines shortLines = asDrawn;
  Range Nb = {0, 4}, Na = {1, 4};
  int networks = 0;
  unsigned firstSeed = 0;
};

// L(pastWidest, most): from one line past the most the per-sample kernel
// of the row that runs narrow networks holds, up to `most`.
const int pastWidest = 0;

// A case written out by name, one setting at a time, so that each reads
// as one line of the table, starting from the kernel it aims at.
class Aim {
 public:
  Aim(const char *name, Kernel kernel) {
    c_.name = name;
    c_.kernel = kernel;
  }
  operator FastCase() const { return c_; }

  // Lines: from 2 up to the per-sample kernel's reach, which holds them in
  // registers; past that reach up to its widest; or L's own range.
  Aim inRegisters() const { return lines(narrowLines, 0, 0).layout(Layout::inRegisters); }
  Aim pastReach() const { return lines(pastReachLines, 0, 0); }
  Aim L(int fewest, int most) const { return lines(givenLines, fewest, most); }
  // Lines past the per-sample kernel's widest, up to `most`, which it
  // runs through rows; the block kernel's longest blocks.
  Aim throughRows(int most) const { return L(pastWidest, most).layout(Layout::throughRows); }
  Aim longestBlocks() const { return layout(Layout::longestBlocks); }

  Aim N(int lo, int hi) const { return set(&FastCase::N, Range{lo, hi}); }
  Aim d(int lo, int hi) const { return set(&FastCase::delay, Range{lo, hi}); }
  Aim dMinAtWidth() const { return set(&FastCase::smallest, atWidth); }
  Aim dMinBelowWidth() const { return set(&FastCase::smallest, belowWidth); }
  Aim dMinZeroAndOne() const { return set(&FastCase::smallest, zeroAndOne); }

  Aim shortFirst() const { return set(&FastCase::shortLines, ShortLines::shortFirst); }
  Aim shortLast() const { return set(&FastCase::shortLines, ShortLines::shortLast); }
  Aim shortBetween() const { return set(&FastCase::shortLines, ShortLines::shortBetween); }
  Aim fewShortAnywhere() const { return set(&FastCase::shortLines, ShortLines::fewShortAnywhere); }

  Aim Nb(int lo, int hi) const { return set(&FastCase::Nb, Range{lo, hi}); }
  Aim Na(int lo, int hi) const { return set(&FastCase::Na, Range{lo, hi}); }
  // Nb = Na = 2 and 4, the lengths the kernels have copies of their own for.
  Aim firstOrder() const { return Nb(2, 2).Na(2, 2); }
  Aim thirdOrder() const { return Nb(4, 4).Na(4, 4); }
  // Filters longer than the kernels' unrolled terms.
  Aim longFilters() const { return Nb(7, 10).Na(1, 9); }

  // How many networks, from which seed on.
  Aim networks(int count) const { return set(&FastCase::networks, count); }
  Aim seed(unsigned first) const { return set(&FastCase::firstSeed, first); }

 private:
  template <class T>
  Aim set(T FastCase::*field, T value) const {
    Aim a = *this;
    a.c_.*field = value;
    return a;
  }
  Aim lines(LineRange range, int fewest, int most) const {
    return set(&FastCase::range, range)
        .set(&FastCase::fewestLines, fewest)
        .set(&FastCase::mostLines, most);
  }
  Aim layout(Layout layout) const { return set(&FastCase::layout, layout); }
  FastCase c_;
};

Aim perSample(const char *name) { return Aim(name, sampleKernel); }
Aim inBlocks(const char *name) { return Aim(name, blockKernel); }
Aim singleLine(const char *name) { return Aim(name, lineKernel).L(1, 1); }
Aim mixed(const char *name) { return Aim(name, mixedKernel); }

// The most lines any row's per-sample kernel takes; past them even short
// delays run in blocks.
const int sampleMost = sampleKernelMostLines;

// One case a line, so that the table reads as a table.
// clang-format off
const FastCase fastCases[] = {
    perSample("SampleShortDelays").inRegisters().N(100, 300).d(4, 12).dMinAtWidth().networks(60).seed(10000),
    perSample("SampleLongDelays").inRegisters().N(2500, 4000).d(40, 400).Nb(0, 5).Na(1, 5).networks(30).seed(20000),
    perSample("SampleRingsWrap").inRegisters().N(9000, 25000).d(4, 60).dMinAtWidth().Nb(1, 3).Na(1, 3).networks(10).seed(30000),
    // Short lines need a signal group, a short history and lane masks
    // beside the usual tables: below about 80 samples a two-line network's
    // blocks have no room for them, and the block kernel takes it.
    perSample("SampleDelayBelowWidth").inRegisters().N(80, 200).d(1, 12).dMinBelowWidth().networks(40).seed(35000),
    perSample("SampleDelayZeroAndOne").inRegisters().N(80, 200).d(0, 6).dMinZeroAndOne().networks(30).seed(36000),
    perSample("SampleDelayZeroAndLong").inRegisters().N(1200, 2000).d(0, 400).dMinZeroAndOne().networks(20).seed(36200),
    perSample("SampleDelayZeroRingsWrap").inRegisters().N(9000, 20000).d(0, 40).dMinZeroAndOne().Nb(1, 3).Na(1, 3).networks(6).seed(36500),
    // Filters longer than the kernel's unrolled terms, so that short lines'
    // later terms read the input history from its loop.
    perSample("SampleDelayZeroLongFilters").inRegisters().N(200, 400).d(0, 6).dMinZeroAndOne().longFilters().networks(20).seed(36700),
    // First and third order, which have kernels of their own, with delays
    // below the width and without (signals long enough that two lines'
    // rings fit their blocks).
    perSample("SampleFirstOrderShort").inRegisters().N(1200, 2000).d(0, 400).dMinZeroAndOne().firstOrder().networks(16).seed(36800),
    perSample("SampleFirstOrderLong").inRegisters().N(1200, 2000).d(8, 300).dMinAtWidth().firstOrder().networks(16).seed(36850),
    perSample("SampleThirdOrderShort").inRegisters().N(1200, 2000).d(0, 400).dMinBelowWidth().thirdOrder().networks(16).seed(36900),
    perSample("SampleThirdOrderLong").inRegisters().N(1200, 2000).d(8, 300).dMinAtWidth().thirdOrder().networks(16).seed(36950),
    // The longer the smallest delay, the longer the block kernel's blocks
    // and the fewer lines the per-sample kernel keeps: from 16 and from 64.
    perSample("SampleAllDelaysLong").inRegisters().N(600, 2000).d(64, 300).networks(20).seed(36980),
    inBlocks("BlockPastSampleReach").pastReach().N(600, 2000).d(16, 300).networks(20).seed(37900),
    inBlocks("BlockPastSampleReachLongDelays").pastReach().N(600, 2000).d(64, 300).networks(20).seed(37950),
    singleLine("SingleLineShortDelays").N(16, 300).d(0, 6).networks(30).seed(37000),
    singleLine("SingleLineLongDelays").N(700, 1500).d(0, 300).networks(20).seed(37200),
    // The filter lengths the single-line kernel has compiled in.
    singleLine("SingleLineTwoByTwo").N(16, 900).d(0, 300).firstOrder().networks(8).seed(37300),
    singleLine("SingleLineFourByFour").N(16, 900).d(0, 300).thirdOrder().networks(8).seed(37400),
    singleLine("SingleLineLongSignal").N(9000, 20000).d(0, 40).Nb(1, 6).Na(1, 6).networks(6).seed(37500),
    // Past the registers' lines with a delay below 8, the per-sample kernel
    // runs through rows; signals long enough for its tables and ring to
    // fit the blocks (its gains alone are L*L doubles).
    perSample("SampleRowsDelayZeroAndOne").throughRows(40).N(500, 900).d(0, 200).dMinZeroAndOne().networks(30).seed(38000),
    perSample("SampleRowsDelayOneAndTwo").throughRows(20).N(100, 300).d(1, 12).networks(40).seed(40000),
    perSample("SampleRowsThirdOrder").throughRows(30).N(300, 900).d(0, 300).dMinBelowWidth().thirdOrder().networks(12).seed(40500),
    perSample("SampleRowsLongFilters").throughRows(20).N(200, 400).d(0, 6).dMinZeroAndOne().longFilters().networks(12).seed(40700),
    perSample("SampleRowsRingsWrap").throughRows(20).N(9000, 25000).d(1, 60).Nb(1, 3).Na(1, 3).networks(8).seed(70000),
    // Wider still, the block kernel takes short delays in blocks of one to
    // three samples.
    inBlocks("BlockDelayZeroAndOne").L(sampleMost + 1, sampleMost + 6).N(16, 120).d(0, 200).dMinZeroAndOne().networks(6).seed(38500),
    inBlocks("BlockDelayOneAndTwo").L(sampleMost + 1, sampleMost + 6).N(16, 120).d(1, 12).networks(6).seed(40200),
    inBlocks("BlockManyLines").L(pastWidest, 70).N(16, 600).d(10, 150).networks(40).seed(50000),
    inBlocks("BlockShorterThanABlock").L(pastWidest, 20).N(16, 31).d(64, 90).Nb(1, 3).Na(1, 3).networks(40).seed(60000),
    inBlocks("BlockRingsWrap").L(sampleMost + 1, sampleMost + 4).N(1000, 1600).d(1, 60).Nb(1, 3).Na(1, 3).networks(3).seed(70500),
    inBlocks("BlockWholeVectors").L(pastWidest, 40).N(300, 3000).d(16, 300).networks(30).seed(80000),
    inBlocks("BlockLongestBlocks").L(pastWidest, 70).longestBlocks().N(2000, 9000).d(128, 700).Nb(1, 4).Na(1, 4).networks(12).seed(90000),
    // First and third order, whose recursion has copies of its own, and
    // 64 lines or more, which take shorter blocks.
    inBlocks("BlockFirstOrder").L(pastWidest, 40).N(300, 3000).d(16, 300).firstOrder().networks(12).seed(96000),
    inBlocks("BlockThirdOrder").L(pastWidest, 40).N(300, 3000).d(16, 300).thirdOrder().networks(12).seed(96100),
    inBlocks("BlockSixtyFourLines").L(64, 70).longestBlocks().N(300, 900).d(64, 300).Nb(1, 4).Na(1, 4).networks(6).seed(96200),
    // Outputs of more than 8 MB, which the block kernel streams past the
    // cache.
    inBlocks("BlockStreamedOutputs").L(60, 70).N(18000, 20000).d(64, 700).Nb(1, 3).Na(1, 3).networks(2).seed(95000),
    // A few short lines among long ones, wherever they stand: the mixed
    // kernel, its blocks as long as the long lines allow; filter lengths
    // with copies of their own and longer ones, signals shorter than a
    // block, rings that wrap, outputs streamed past the cache.
    mixed("MixedShortFirst").L(mixedFewestLines, 40).N(300, 1500).d(16, 300).shortFirst().networks(12).seed(110000),
    mixed("MixedShortLast").L(mixedFewestLines, 40).N(300, 1500).d(16, 300).shortLast().networks(12).seed(110100),
    mixed("MixedShortBetween").L(mixedFewestLines, 40).N(300, 1500).d(16, 300).shortBetween().networks(12).seed(110200),
    mixed("MixedFewShortAnywhere").L(mixedFewestLines, 70).N(300, 1500).d(16, 300).fewShortAnywhere().networks(20).seed(110300),
    mixed("MixedFirstOrder").L(mixedFewestLines, 40).N(300, 1500).d(16, 300).fewShortAnywhere().firstOrder().networks(8).seed(110400),
    mixed("MixedThirdOrder").L(mixedFewestLines, 40).N(300, 1500).d(16, 300).fewShortAnywhere().thirdOrder().networks(8).seed(110500),
    mixed("MixedLongFilters").L(mixedFewestLines, 40).N(200, 600).d(16, 300).fewShortAnywhere().longFilters().networks(8).seed(110600),
    mixed("MixedShorterThanABlock").L(mixedFewestLines, 40).N(16, 40).d(64, 90).fewShortAnywhere().networks(8).seed(110700),
    mixed("MixedRingsWrap").L(mixedFewestLines, 30).N(9000, 20000).d(16, 60).fewShortAnywhere().Nb(1, 3).Na(1, 3).networks(3).seed(110800),
    mixed("MixedStreamedOutputs").L(40, 40).N(27000, 28000).d(16, 700).fewShortAnywhere().Nb(1, 3).Na(1, 3).networks(1).seed(110900),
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
      const Range lines = {c.fewestLines != pastWidest ? c.fewestLines : widest + 1, c.mostLines};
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

// Shapes every target leaves to the general kernel: below fewestSamples
// setting a kernel up costs more than the general one.
struct FallbackCase {
  const char *name;
  std::int32_t N, L, firstDelay, otherDelays;
};

const FallbackCase fallbackCases[] = {
    // {name, N, L, the first line's delay, the others'}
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
  shape.d.assign(c.L, c.otherDelays);
  shape.d[0] = c.firstDelay;
  std::mt19937 rng(31);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  // Without asking the processor, whatever the row asked.
  const RowCheck leavesItToTheGeneralKernel = [](std::int32_t, const KernelChoice &ran) {
    EXPECT_EQ(targetName(ran.target), "none");
    EXPECT_EQ(ran.kernel, generalKernel);
    EXPECT_FALSE(ran.askedProcessor);
  };
  forceEveryRow(net, fastestTarget, leavesItToTheGeneralKernel);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneralFallback, ::testing::ValuesIn(fallbackCases),
                         [](const ::testing::TestParamInfo<FallbackCase> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
