// The kernel chooser pinned against a small hand-made table with a stub
// for the processor's answer, each case's outcome worked out by hand; then
// the real table: which rows this processor allows, and what runs when a
// row is forced that it lacks.
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/kernel_chooser.h"
#include "core/targets/processor_support.h"
#include "core_run.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"

namespace {

// ---- the chooser on a hand-made table ------------------------------------

const unsigned needsMid = 1, needsWide = 2;

Target row(const char *name, std::int32_t lanes, unsigned needs, std::int32_t sampleMostLines,
           bool sampleFixedOrders, std::int32_t mixedFewestLines, bool standIn) {
  Target t = {};
  t.name = name;
  t.lanes = lanes;
  t.registers = 16;
  t.needs = needs;
  t.run = nullptr;  // never run: the chooser only reads the fields
  t.sampleMostLines = sampleMostLines;
  t.sampleFixedOrders = sampleFixedOrders;
  t.blockFixedOrders = true;
  t.mixedFewestLines = mixedFewestLines;
  t.standIn = standIn;
  return t;
}

// Widest first, each stand-in after its native row; the wide rows have no
// per-sample kernel, as eight lanes have none, and a mixed kernel bound of
// their own, so that a row's bound is seen to be that row's.
TargetTable handTable() {
  TargetTable t;
  t.rows[0] = row("wide8", 8, needsWide | needsMid, 0, false, 28, false);
  t.rows[1] = row("wide8s", 8, 0, 0, false, 28, true);
  t.rows[2] = row("mid4", 4, needsMid, 16, true, 24, false);
  t.rows[3] = row("mid4s", 4, 0, 16, false, 24, true);
  t.rows[4] = row("base2", 2, 0, 8, true, 24, false);
  t.count = 5;
  return t;
}

// The stub processor: what it has, and how often it was asked.
unsigned stubFeatures = 0;
int stubAsks = 0;
unsigned askStub() {
  ++stubAsks;
  return stubFeatures;
}

const unsigned allFeatures = needsWide | needsMid;
const std::int32_t fastest = fastestTarget;
const std::int32_t none = noTarget;
const std::int32_t wide8 = 0, wide8s = 1, mid4 = 2, mid4s = 3, base2 = 4;

struct ChoiceCase {
  const char *name;
  std::int32_t asked;
  unsigned features;
  std::int32_t N, L;
  // The first shortLines lines have delays 0, 1, 2, ..., the others dMin
  // but for the last, dMax.
  std::int32_t shortLines, dMin, dMax, Nb, Na;
  bool aligned;
  // Expected:
  std::int32_t target;
  Kernel kernel;
  std::int32_t lineVectors, fixedOrder, blockLength;
  bool streams;
  int asks;
};

// One case a line, so that the table reads as a table.
// clang-format off
const ChoiceCase choiceCases[] = {
    // Narrow networks go per sample to the widest row with a per-sample
    // kernel; the processor is asked once, whatever the rows that need it.
    {"NarrowOnMid", fastest, allFeatures, 48000, 4, 0, 0, 400, 2, 2, true, mid4, sampleKernel, 1, 2, 0, false, 1},
    {"NarrowWithoutFeatures", fastest, 0, 48000, 4, 0, 0, 400, 2, 2, true, base2, sampleKernel, 2, 2, 0, false, 1},
    {"TwelveLinesFromTwenty", fastest, allFeatures, 4800, 12, 0, 20, 400, 2, 2, true, mid4, sampleKernel, 3, 2, 0, false, 1},
    {"ThirdOrder", fastest, allFeatures, 4800, 8, 0, 0, 400, 4, 4, true, mid4, sampleKernel, 2, 4, 0, false, 1},
    {"UnequalOrders", fastest, allFeatures, 4800, 8, 0, 0, 400, 1, 2, true, mid4, sampleKernel, 2, 0, 0, false, 1},
    // Past the reach for the smallest delay, blocks on the wide row, as
    // long as half that delay allows, a power of two.
    {"ThirteenLinesFromTwenty", fastest, allFeatures, 4800, 13, 0, 20, 400, 2, 2, true, wide8, blockKernel, 0, 2, 8, false, 1},
    {"WideLongDelays", fastest, allFeatures, 4800, 32, 0, 100, 900, 2, 2, true, wide8, blockKernel, 0, 2, 32, false, 1},
    {"BlockRecursionCopyNeedsOnlyNa", fastest, allFeatures, 4800, 32, 0, 100, 900, 1, 4, true, wide8, blockKernel, 0, 4, 32, false, 1},
    {"WideLongDelaysOnMid", fastest, needsMid, 4800, 32, 0, 100, 900, 2, 2, true, mid4, blockKernel, 0, 2, 32, false, 1},
    // Short delays keep wider networks per sample, through rows, up to 256
    // lines; past that, one-sample blocks.
    {"WideShortDelaysThroughRows", fastest, allFeatures, 4800, 40, 0, 3, 900, 2, 2, true, mid4, sampleKernel, 0, 2, 0, false, 1},
    {"WiderThanRows", fastest, allFeatures, 4800, 300, 0, 3, 900, 2, 2, true, wide8, blockKernel, 0, 2, 1, false, 1},
    // 64 lines take blocks of 32; 8*64*20000 bytes of outputs are streamed,
    // but only when Y can be written in whole lines.
    {"StreamedOutputs", fastest, allFeatures, 20000, 64, 0, 100, 900, 2, 2, true, wide8, blockKernel, 0, 2, 32, true, 1},
    {"MisalignedOutputsNotStreamed", fastest, allFeatures, 20000, 64, 0, 100, 900, 2, 2, false, wide8, blockKernel, 0, 2, 32, false, 1},
    // A short signal leaves the y block room for blocks of 8, not 16.
    {"ShortSignalShortensBlocks", wide8, allFeatures, 16, 20, 0, 40, 40, 2, 2, true, wide8, blockKernel, 0, 2, 8, false, 1},
    // The scalar kernels need no row and ask nothing.
    {"SingleLine", fastest, allFeatures, 4800, 1, 0, 10, 10, 2, 2, true, none, lineKernel, 0, 2, 0, false, 0},
    {"SingleLineLongFilter", fastest, allFeatures, 4800, 1, 0, 10, 10, 3, 3, true, none, lineKernel, 0, 0, 0, false, 0},
    {"FewSamples", fastest, allFeatures, 15, 8, 0, 10, 10, 2, 2, true, none, generalKernel, 0, 0, 0, false, 0},
    {"NoLines", fastest, allFeatures, 4800, 0, 0, 0, 0, 2, 2, true, none, generalKernel, 0, 0, 0, false, 0},
    {"GeneralAsked", none, allFeatures, 4800, 8, 0, 10, 10, 2, 2, true, none, generalKernel, 0, 0, 0, false, 0},
    {"GeneralAskedSingleLine", none, allFeatures, 4800, 1, 0, 10, 10, 2, 2, true, none, generalKernel, 0, 0, 0, false, 0},
    // Too little work to win a question's cost back: the baseline row.
    // Two lines of 15000 samples are exactly askingProducts.
    {"SmallCallAsksNothing", fastest, allFeatures, 64, 4, 0, 0, 10, 2, 2, true, base2, sampleKernel, 2, 2, 0, false, 0},
    {"JustBelowAskingAsksNothing", fastest, allFeatures, 14999, 2, 0, 0, 400, 2, 2, true, base2, sampleKernel, 1, 2, 0, false, 0},
    {"AskingFromTheThreshold", fastest, allFeatures, 15000, 2, 0, 0, 400, 2, 2, true, mid4, sampleKernel, 1, 2, 0, false, 1},
    // Forced rows: the row itself where the processor has it, else the
    // next of its kind; stand-ins need nothing asked.
    {"ForcedMissingGivesWay", mid4, 0, 4800, 4, 0, 0, 400, 2, 2, true, base2, sampleKernel, 2, 2, 0, false, 1},
    {"ForcedSmallCallStillAsks", mid4, allFeatures, 64, 4, 0, 0, 10, 2, 2, true, mid4, sampleKernel, 1, 2, 0, false, 1},
    {"ForcedStandIn", mid4s, 0, 4800, 4, 0, 0, 400, 2, 2, true, mid4s, sampleKernel, 1, 0, 0, false, 0},
    {"ForcedWideStandInHandsOnNarrow", wide8s, 0, 4800, 4, 0, 0, 400, 2, 2, true, mid4s, sampleKernel, 1, 0, 0, false, 0},
    {"ForcedWideStandInKeepsWide", wide8s, 0, 4800, 32, 0, 100, 900, 2, 2, true, wide8s, blockKernel, 0, 2, 32, false, 0},
    // A few short lines among at least the row's mixedFewestLines: the
    // mixed kernel, on the row asked (the wide rows keep it), its blocks as
    // long as the long lines' delays allow; one short line more, or one
    // line fewer, and the network goes per sample as it would without the
    // long ones. Between the two rows' bounds, the narrower row's.
    {"FewShortLinesAmongLong", fastest, allFeatures, 4800, 32, 1, 100, 900, 2, 2, true, wide8, mixedKernel, 0, 2, 32, false, 1},
    {"FourShortLinesShortBlocks", fastest, allFeatures, 4800, 32, 4, 20, 900, 2, 2, true, wide8, mixedKernel, 0, 2, 8, false, 1},
    {"MixedOnMid", fastest, needsMid, 4800, 24, 2, 100, 900, 2, 2, true, mid4, mixedKernel, 0, 2, 32, false, 1},
    {"FiveShortLinesPerSample", fastest, allFeatures, 4800, 32, 5, 100, 900, 2, 2, true, mid4, sampleKernel, 0, 2, 0, false, 1},
    {"BetweenTheRowsMixedBounds", fastest, allFeatures, 4800, 26, 1, 100, 900, 2, 2, true, mid4, mixedKernel, 0, 2, 32, false, 1},
    {"TooFewLinesForMixed", fastest, allFeatures, 4800, 23, 1, 100, 900, 2, 2, true, mid4, sampleKernel, 0, 2, 0, false, 1},
    {"NoShortLineNoMixed", fastest, allFeatures, 4800, 32, 0, 16, 900, 2, 2, true, wide8, blockKernel, 0, 2, 8, false, 1},
    {"ForcedBaseline", base2, allFeatures, 4800, 32, 0, 100, 900, 2, 2, true, base2, blockKernel, 0, 2, 32, false, 0},
};
// clang-format on

void PrintTo(const ChoiceCase &c, std::ostream *os) { *os << c.name; }

class Chooser : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Chooser, ChoosesAsWorkedOut) {
  const ChoiceCase &c = GetParam();
  std::vector<std::int32_t> d(c.L, c.dMin);
  if (c.L > 1) d.back() = c.dMax;
  for (std::int32_t j = 0; j < c.shortLines; ++j) d[j] = j;
  NetworkShape shape = {};
  shape.N = c.N;
  shape.L = c.L;
  shape.Nb = c.Nb;
  shape.Na = c.Na;
  shape.d = d.data();
  shape.dMin = c.L == 0 ? 0 : c.shortLines > 0 ? 0 : c.dMin;
  shape.D = c.L > 1 ? c.dMax : shape.dMin;
  shape.P = (c.Nb > c.Na ? c.Nb : c.Na) + shape.D;
  shape.T = c.N + shape.P;
  shape.outputsAligned = c.aligned;
  const TargetTable table = handTable();
  stubFeatures = c.features;
  stubAsks = 0;
  const KernelChoice got = chooseKernel(table, c.asked, shape, askStub);
  EXPECT_EQ(got.target == noTarget ? "none" : table.rows[got.target].name,
            std::string(c.target == none ? "none" : table.rows[c.target].name));
  EXPECT_EQ(got.kernel, c.kernel);
  EXPECT_EQ(got.lineVectors, c.lineVectors);
  EXPECT_EQ(got.fixedOrder, c.fixedOrder);
  EXPECT_EQ(got.blockLength, c.blockLength);
  EXPECT_EQ(got.streamOutputs, c.streams);
  if (c.kernel == sampleKernel) {
    EXPECT_EQ(got.inGroupDelays, shape.dMin < table.rows[c.target].lanes);
  }
  if (c.kernel == blockKernel) {
    EXPECT_EQ(got.lagged, c.dMin >= 2);
  }
  EXPECT_EQ(got.shortBelow, c.kernel == mixedKernel ? mixedShortBelow : 0);
  if (c.kernel == mixedKernel) {
    EXPECT_TRUE(got.lagged);
  }
  EXPECT_EQ(stubAsks, c.asks);
  EXPECT_EQ(got.askedProcessor, c.asks > 0);
}

INSTANTIATE_TEST_SUITE_P(Hand, Chooser, ::testing::ValuesIn(choiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase> &param) {
                           return std::string(param.param.name);
                         });

// ---- the real table -------------------------------------------------------

bool supported(const Target &row) { return (row.needs & ~askProcessor()) == 0; }

// Widest first, names unique, and each per-sample kernel a whole number of
// vectors wide.
TEST(TargetTable, IsWidestFirstWithUniqueNames) {
  const TargetTable &t = targets();
  ASSERT_GT(t.count, 0);
  std::set<std::string> names;
  for (std::int32_t r = 0; r < t.count; ++r) {
    const Target &row = t.rows[r];
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    EXPECT_EQ(findTarget(t, row.name), r);
    if (r > 0) {
      EXPECT_LE(row.lanes, t.rows[r - 1].lanes) << row.name;
    }
    if (row.sampleMostLines > 0) {
      EXPECT_EQ(row.sampleMostLines % row.lanes, 0) << row.name;
    }
    if (row.standIn) {
      EXPECT_EQ(row.needs, 0u) << row.name;
    }
  }
  EXPECT_EQ(findTarget(t, "none"), noTarget);
}

#if defined(__x86_64__) || defined(__i386__)
// The processor's answer against the compiler's own reading of cpuid.
// libgcc's also asks XCR0 whether the system saves the registers: the ymm
// state for AVX2, the opmask and zmm state for AVX-512F.
TEST(TargetTable, WiderRowsExactlyWhereTheProcessorHasThem) {
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool avx512 = avx2 && __builtin_cpu_supports("avx512f");
  const unsigned has = askProcessor();
  EXPECT_EQ((has & processorAvx2) != 0, avx2);
  EXPECT_EQ((has & processorAvx512) != 0, avx512);
  const TargetTable &t = targets();
  EXPECT_EQ(supported(t.rows[findTarget(t, "avx2")]), avx2);
  EXPECT_EQ(supported(t.rows[findTarget(t, "avx512")]), avx512);
  EXPECT_EQ(t.rows[findTarget(t, "sse2")].needs, 0u);
}
#endif

#if defined(__aarch64__)
TEST(TargetTable, NeonNeedsNothingAsked) {
  const TargetTable &t = targets();
  const std::int32_t neon = findTarget(t, "neon");
  ASSERT_NE(neon, noTarget);
  EXPECT_EQ(t.rows[neon].needs, 0u);
  EXPECT_EQ(t.rows[neon].lanes, 2);
}
#endif

// Forcing any row runs that row where the processor has it, else the next
// of its kind; on a wide network, so that eight lanes keep it, and checked
// against the reference. An ordinary call runs a native row.
TEST(TargetTable, ForcedRowsRunThemselvesOrGiveWay) {
  RandomShape shape;
  shape.N = 400;
  shape.L = 20;
  shape.Nb = 2;
  shape.Na = 2;
  shape.d.assign(shape.L, 40);
  std::mt19937 rng(37);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  const ReferenceOutput want = referenceRun(net);
  const TargetTable &t = targets();
  for (std::int32_t asked = fastestTarget; asked < t.count; ++asked) {
    if (asked == noTarget) continue;
    SCOPED_TRACE(targetName(asked) + " asked");
    forcedTarget = asked;
    const CoreOutput got = runCore(net, true, 0, runForced);
    const std::int32_t ran = forcedChoice.target;
    ASSERT_NE(ran, noTarget);
    EXPECT_TRUE(supported(t.rows[ran]));
    EXPECT_EQ(forcedChoice.kernel, blockKernel);
    EXPECT_TRUE(sameOutputs(net, want, got, true));
    if (asked == fastestTarget) {
      EXPECT_FALSE(t.rows[ran].standIn);
      continue;
    }
    EXPECT_EQ(t.rows[ran].standIn, t.rows[asked].standIn);
    if (supported(t.rows[asked])) {
      EXPECT_EQ(ran, asked);
    } else EXPECT_GT(ran, asked);
  }
}

}  // namespace
