// A signal rendered in blocks, each block from the history the one before
// handed out, on every row of the target table forced in turn, against
// the reference bit for bit: one call over the whole signal when the
// coefficients stay, the loop with the coefficients switched at each
// block's first sample when they change, and a block from a history of
// arbitrary values (every position distinct, so a kernel that ignores the
// history, or reads it one place off, shows). The histories handed out are
// compared too. A history call must get the kernel, in the configuration,
// that a whole call of its shape gets, and the cases reach each kernel and
// its configurations with a history.
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bit_compare.h"
#include "core/delay_network_on.h"
#include "core/kernels/network_history.h"
#include "core/kernels/sample_plan.h"
#include "core_run.h"
#include "every_row.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"
#include "scratch_log.h"

namespace {

struct Rendered {
  std::vector<double> Y, ysum, history;
  std::vector<KernelChoice> choices;  // what the calls reported
};

::testing::AssertionResult sameChoice(const KernelChoice &whole, const KernelChoice &got) {
  const bool same = whole.kernel == got.kernel && whole.target == got.target &&
                    whole.lineVectors == got.lineVectors &&
                    whole.inGroupDelays == got.inGroupDelays &&
                    whole.fixedOrder == got.fixedOrder && whole.blockLength == got.blockLength &&
                    whole.lagged == got.lagged && whole.wholeCacheLines == got.wholeCacheLines &&
                    whole.streamOutputs == got.streamOutputs && whole.shortBelow == got.shortBelow;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "history call " << describeChoice(got) << ", block " << got.blockLength
         << (got.lagged ? " lagged" : "") << (got.streamOutputs ? " streamed" : "")
         << "; whole call " << describeChoice(whole) << ", block " << whole.blockLength
         << (whole.lagged ? " lagged" : "") << (whole.streamOutputs ? " streamed" : "");
}

// What a whole call (no history) of the block's shape gets: the delays
// stay as given only where none exceeds the block, so only there is the
// shape the same.
void expectWholeCallsChoice(std::int32_t asked, const ReferenceNetwork &net,
                            const ReferenceBlock &block, const std::vector<double> &x,
                            const KernelChoice &got) {
  if (*std::max_element(net.d.begin(), net.d.end()) > block.N) return;
  std::vector<double> Y(x.size()), ysum(block.N, 0.0);
  const KernelChoice whole = runDelayNetworkOn(
      targets(), asked, x.data(), block.N, net.L, net.d.data(), block.b.data(), net.Nb,
      block.a.data(), net.Na, block.A.data(), Y.data(), ysum.data(), scratchAllocate,
      scratchRelease);
  EXPECT_TRUE(sameChoice(whole, got)) << "block of " << block.N;
}

std::string kernelNames(const std::vector<KernelChoice> &choices) {
  const char *const names[] = {"general", "line", "sample", "block", "mixed"};
  std::set<Kernel> kernels;
  for (const KernelChoice &c : choices) kernels.insert(c.kernel);
  std::string text;
  for (Kernel k : kernels) text += std::string(text.empty() ? "" : " ") + names[k];
  return text;
}

// Renders net.x in the blocks given (their lengths add up to net.N, each
// with its own coefficients) on the row asked for, the first from `start`
// (empty: silence, passed as null); the last hands out no history when
// lastWantsHistory is false. Every call must keep the scratch contract.
Rendered renderInBlocks(std::int32_t asked, const ReferenceNetwork &net,
                        const std::vector<ReferenceBlock> &blocks, const std::vector<double> &start,
                        bool lastWantsHistory) {
  const std::int32_t L = net.L;
  const std::size_t historyLength =
      std::size_t(delayNetworkHistoryLength(L, net.d.data(), net.Nb, net.Na));
  Rendered out;
  out.Y.assign(std::size_t(net.N) * L, 0.0);
  out.ysum.assign(net.N, 0.0);
  std::vector<double> history = start;
  std::int32_t first = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const ReferenceBlock &block = blocks[k];
    const std::int32_t N = block.N;
    std::vector<double> x(std::size_t(N) * L), Y(std::size_t(N) * L, 0.0), ysum(N, 0.0);
    for (std::int32_t j = 0; j < L; ++j)
      for (std::int32_t n = 0; n < N; ++n)
        x[n + std::size_t(N) * j] = net.x[first + n + std::size_t(net.N) * j];
    const bool wantsHistory = lastWantsHistory || k + 1 < blocks.size();
    std::vector<double> next(wantsHistory ? historyLength : 0, 1.5);  // overwritten
    scratchLogReset();
    const NetworkCall call = {x.data(),
                              block.b.data(),
                              block.a.data(),
                              block.A.data(),
                              Y.data(),
                              ysum.data(),
                              history.empty() ? nullptr : history.data(),
                              wantsHistory ? next.data() : nullptr};
    const KernelChoice choice =
        runDelayNetworkWithHistoryOn(targets(), asked, call, N, L, net.d.data(), net.Nb, net.Na,
                                     scratchAllocate, scratchRelease);
    ReferenceNetwork sizes = net;
    sizes.N = N;
    EXPECT_TRUE(keptScratchContract(sizes)) << "block " << k;
    out.choices.push_back(choice);
    expectWholeCallsChoice(asked, net, block, x, choice);
    for (std::int32_t j = 0; j < L; ++j)
      for (std::int32_t n = 0; n < N; ++n)
        out.Y[first + n + std::size_t(net.N) * j] = Y[n + std::size_t(N) * j];
    std::copy(ysum.begin(), ysum.end(), out.ysum.begin() + first);
    history = next;
    first += N;
  }
  out.history = history;
  return out;
}

::testing::AssertionResult sameValues(const char *what, const std::vector<double> &want,
                                      const std::vector<double> &got) {
  if (want.size() != got.size())
    return ::testing::AssertionFailure()
           << what << " has " << got.size() << " values, reference " << want.size();
  const long at = firstDifference(want.data(), got.data(), long(want.size()));
  if (at >= 0)
    return ::testing::AssertionFailure()
           << what << "[" << at << "] is " << got[at] << ", reference " << want[at];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameRender(const ReferenceOutput &want, const Rendered &got,
                                      bool withHistory) {
  ::testing::AssertionResult same = sameValues("Y", want.Y, got.Y);
  if (same) same = sameValues("ysum", want.ysum, got.ysum);
  if (same && withHistory) same = sameValues("history", want.history, got.history);
  return same;
}

// How a signal is cut into blocks.
enum Split {
  edgeLengths,         // 0, 1 and the chooser's edge of 16 samples, then the rest
  belowSmallestDelay,  // every block shorter than the smallest delay (or 1)
  pastLargestDelay,    // a block longer than the largest delay among short ones
  randomLengths,       // lengths drawn from 0 to twice the largest delay
  lastWantsNone,       // halves, the last handing out no history
};
const Split splits[] = {edgeLengths, belowSmallestDelay, pastLargestDelay, randomLengths,
                        lastWantsNone};

std::vector<std::int32_t> blockLengths(Split split, const ReferenceNetwork &net,
                                       std::mt19937 &rng) {
  const std::int32_t dMin = *std::min_element(net.d.begin(), net.d.end());
  const std::int32_t D = *std::max_element(net.d.begin(), net.d.end());
  std::vector<std::int32_t> lengths;
  switch (split) {
    case edgeLengths: lengths = {0, 1, 0, 1, 2, 15, 16, 17}; break;
    case belowSmallestDelay: lengths.assign(net.N, std::max(1, (dMin - 1) / 2 + 1)); break;
    case pastLargestDelay: lengths = {3, D + 1, 5, 2 * D + 7}; break;
    case randomLengths: {
      std::uniform_int_distribution<std::int32_t> length(0, 2 * D + 2);
      while (int(lengths.size()) < net.N) lengths.push_back(length(rng));
      break;
    }
    case lastWantsNone: lengths = {net.N / 2}; break;
  }
  // Cut to the signal; the rest in one block.
  std::vector<std::int32_t> cut;
  std::int32_t left = net.N;
  for (std::int32_t length : lengths) {
    if (left == 0) break;
    cut.push_back(std::min(length, left));
    left -= cut.back();
  }
  if (left > 0) cut.push_back(left);
  return cut;
}

std::vector<ReferenceBlock> sameCoefficients(const ReferenceNetwork &net,
                                             const std::vector<std::int32_t> &lengths) {
  std::vector<ReferenceBlock> blocks;
  for (std::int32_t N : lengths) blocks.push_back(ReferenceBlock{N, net.b, net.a, net.A});
  return blocks;
}

// The configuration a case reaches with a history, besides its kernel.
enum Reach {
  anyConfiguration,
  linesInRegisters,  // per-sample: lineVectors > 0
  linesThroughRows,  // per-sample: lineVectors == 0
  inGroupDelays,     // per-sample: some delay below the lanes
  laggedBlocks,      // block
  unlaggedBlocks,    // block: one-sample blocks of a delay below 2
  streamedOutputs,   // block or mixed
};

bool reaches(Reach reach, const KernelChoice &c) {
  switch (reach) {
    case anyConfiguration: return true;
    case linesInRegisters: return c.lineVectors > 0;
    case linesThroughRows: return c.lineVectors == 0;
    case inGroupDelays: return c.inGroupDelays;
    case laggedBlocks: return c.lagged;
    case unlaggedBlocks: return !c.lagged;
    case streamedOutputs: return c.streamOutputs;
  }
  return false;
}

struct StreamCase {
  const char *what;
  RandomShape shape;
  Kernel kernel;   // what runs the longer blocks on some row forced
  double special;  // chance of a special value (0, -0, NaN, infinities, ...)
  Reach reach;     // and in what configuration
};

// The splits a case is cut by, of those a test asks: a network whose
// outputs stream takes only the edge lengths, which leave one block large
// enough to stream, so that its runs stay short.
std::vector<Split> splitsFor(const StreamCase &c, const std::vector<Split> &asked) {
  if (c.reach == streamedOutputs) return {edgeLengths};
  return asked;
}

// L delays from lo to hi, evenly spread, then the delays given at lines
// given (`at` pairs of line and delay).
std::vector<std::int32_t> delaysSpread(std::int32_t L, std::int32_t lo, std::int32_t hi,
                                       std::vector<std::pair<std::int32_t, std::int32_t>> at = {}) {
  std::vector<std::int32_t> d(L);
  for (std::int32_t j = 0; j < L; ++j) d[j] = lo + (L > 1 ? (hi - lo) * j / (L - 1) : 0);
  for (const auto &p : at) d[p.first] = p.second;
  return d;
}

// clang-format off
const StreamCase streamCases[] = {
    {"one line, first order", {400, 1, 2, 2, {37}}, lineKernel, 0, anyConfiguration},
    {"one line, fourth order", {300, 1, 4, 4, {5}}, lineKernel, 0, anyConfiguration},
    {"one line, Na = 1", {300, 1, 3, 1, {64}}, lineKernel, 0, anyConfiguration},
    {"one line, delay 0, Nb = 1", {200, 1, 1, 3, {0}}, lineKernel, 0, anyConfiguration},
    {"one line, Nb = 0", {200, 1, 0, 2, {9}}, lineKernel, 0, anyConfiguration},
    {"one line, Nb = 2, Na = 3", {500, 1, 2, 3, {130}}, lineKernel, 0, anyConfiguration},
    {"one line, a delay past most blocks", {900, 1, 2, 2, {700}}, lineKernel, 0, anyConfiguration},
    {"four lines, delays 0 to 40", {300, 4, 2, 3, {0, 3, 17, 40}}, sampleKernel, 0, inGroupDelays},
    {"three lines, Nb = 0", {200, 3, 0, 2, {4, 1, 9}}, sampleKernel, 0, inGroupDelays},
    {"five lines, Na = 1", {200, 5, 2, 1, {6, 2, 11, 7, 3}}, sampleKernel, 0, inGroupDelays},
    {"three lines, special values", {200, 3, 3, 2, {5, 12, 8}}, sampleKernel, 0.04, anyConfiguration},
    {"four lines in registers, first order", {400, 4, 2, 2, {8, 13, 21, 34}}, sampleKernel, 0, linesInRegisters},
    {"four lines, delays 0 and 1 among long", {700, 4, 3, 1, {0, 1, 40, 77}}, sampleKernel, 0, inGroupDelays},
    {"twenty lines through rows, Nb = 0", {400, 20, 0, 2, delaysSpread(20, 1, 12)}, sampleKernel, 0, linesThroughRows},
    {"four lines, a numerator longer than the groups' history", {300, 4, 13, 2, {10, 20, 30, 46}}, sampleKernel, 0, anyConfiguration},
    {"three lines, delay 1, a long numerator", {300, 3, 12, 3, {1, 9, 33}}, sampleKernel, 0, inGroupDelays},
    {"eight long lines", {700, 8, 2, 2, {101, 150, 133, 240, 177, 301, 199, 260}}, sampleKernel, 0, linesInRegisters},
    {"twenty long lines in blocks", {700, 20, 2, 3, delaysSpread(20, 20, 300)}, blockKernel, 0, laggedBlocks},
    {"forty lines, Na = 1, special values", {600, 40, 3, 1, delaysSpread(40, 64, 250)}, blockKernel, 0.01, laggedBlocks},
    {"past the per-sample kernel's widest, delays 0 and 1", {120, sampleKernelMostLines + 2, 1, 2, delaysSpread(sampleKernelMostLines + 2, 0, 30, {{5, 1}})}, blockKernel, 0, unlaggedBlocks},
    {"sixty lines, outputs streamed", {18000, 60, 1, 2, delaysSpread(60, 64, 700)}, blockKernel, 0, streamedOutputs},
    {"a short line first", {600, 26, 2, 2, delaysSpread(26, 20, 300, {{0, 3}})}, mixedKernel, 0, anyConfiguration},
    {"a short line last, Nb = 0", {600, 26, 0, 3, delaysSpread(26, 20, 300, {{25, 0}})}, mixedKernel, 0, anyConfiguration},
    {"short lines 0 and 1 between", {600, 30, 3, 1, delaysSpread(30, 17, 280, {{7, 0}, {19, 1}})}, mixedKernel, 0, anyConfiguration},
};
// clang-format on

// The case's network, its last third zeros: the blocks there are its tail.
ReferenceNetwork streamNetwork(const StreamCase &c, std::mt19937 &rng) {
  ValueMix mix;
  mix.special = c.special;
  ReferenceNetwork net = randomNetwork(rng, c.shape, mix);
  for (std::int32_t j = 0; j < net.L; ++j)
    for (std::int32_t n = 2 * net.N / 3; n < net.N; ++n) net.x[n + std::size_t(net.N) * j] = 0.0;
  return net;
}

// Every row of the table, then the fastest and the general kernel.
std::vector<std::int32_t> everyAsk() {
  std::vector<std::int32_t> asks;
  for (std::int32_t r = 0; r < targets().count; ++r) asks.push_back(r);
  asks.push_back(fastestTarget);
  asks.push_back(noTarget);
  return asks;
}

// Over a case's splits, the longer blocks on the rows forced got the
// kernel and configuration the case is for (blocks shorter than the
// chooser's fewest samples get the general kernel).
void expectCaseKernel(const StreamCase &c, const std::vector<KernelChoice> &ranOnRows) {
  const bool reached = std::any_of(ranOnRows.begin(), ranOnRows.end(), [&](const KernelChoice &k) {
    return k.kernel == c.kernel && reaches(c.reach, k);
  });
  EXPECT_TRUE(reached) << c.what << ": ran " << kernelNames(ranOnRows);
}

TEST(StreamBlocks, GiveOneCallOverTheSignal) {
  unsigned seed = 2700;
  for (const StreamCase &c : streamCases) {
    std::vector<KernelChoice> ranOnRows;
    for (Split split : splitsFor(c, {std::begin(splits), std::end(splits)})) {
      std::mt19937 rng(++seed);
      const ReferenceNetwork net = streamNetwork(c, rng);
      const std::vector<ReferenceBlock> blocks =
          sameCoefficients(net, blockLengths(split, net, rng));
      const ReferenceOutput want = referenceRun(net);
      for (std::int32_t asked : everyAsk()) {
        SCOPED_TRACE(std::string(c.what) + ", split " + std::to_string(split) + ", blocks " +
                     std::to_string(blocks.size()) + ", on " + targetName(asked));
        const Rendered got = renderInBlocks(asked, net, blocks, {}, split != lastWantsNone);
        EXPECT_TRUE(sameRender(want, got, split != lastWantsNone));
        if (asked != noTarget)
          ranOnRows.insert(ranOnRows.end(), got.choices.begin(), got.choices.end());
      }
    }
    expectCaseKernel(c, ranOnRows);
  }
}

// Arbitrary values, every one distinct and of either sign.
std::vector<double> arbitraryHistory(const ReferenceNetwork &net, std::mt19937 &rng) {
  std::uniform_real_distribution<double> magnitude(0.25, 2.0);
  std::vector<double> history(delayNetworkHistoryLength(net.L, net.d.data(), net.Nb, net.Na));
  for (std::size_t i = 0; i < history.size(); ++i)
    history[i] = (i % 2 ? -1.0 : 1.0) * (magnitude(rng) + double(i));
  return history;
}

// Coefficients of the network's sizes, drawn afresh for each block.
std::vector<ReferenceBlock> switchedCoefficients(const StreamCase &c,
                                                 const std::vector<std::int32_t> &lengths,
                                                 std::mt19937 &rng) {
  std::vector<ReferenceBlock> blocks;
  for (std::int32_t N : lengths) {
    const ReferenceNetwork drawn = streamNetwork(c, rng);
    blocks.push_back(ReferenceBlock{N, drawn.b, drawn.a, drawn.A});
  }
  return blocks;
}

TEST(StreamBlocks, StartFromTheHistoryGivenAndSwitchCoefficients) {
  unsigned seed = 2750;
  for (const StreamCase &c : streamCases) {
    std::vector<KernelChoice> ranOnRows;
    for (Split split : splitsFor(c, {edgeLengths, belowSmallestDelay, randomLengths})) {
      std::mt19937 rng(++seed);
      const ReferenceNetwork net = streamNetwork(c, rng);
      const std::vector<ReferenceBlock> blocks =
          switchedCoefficients(c, blockLengths(split, net, rng), rng);
      const std::vector<double> start = arbitraryHistory(net, rng);
      const ReferenceOutput want = referenceRunBlocks(net, blocks, start);
      for (std::int32_t asked : everyAsk()) {
        SCOPED_TRACE(std::string(c.what) + ", split " + std::to_string(split) + ", on " +
                     targetName(asked));
        const Rendered got = renderInBlocks(asked, net, blocks, start, true);
        EXPECT_TRUE(sameRender(want, got, true));
        if (asked != noTarget)
          ranOnRows.insert(ranOnRows.end(), got.choices.begin(), got.choices.end());
      }
    }
    expectCaseKernel(c, ranOnRows);
  }
}

// A single block from an arbitrary history, of each length from none to
// past the largest delay: what each history position feeds shows in the
// outputs and in the history handed out.
TEST(StreamBlocks, OneBlockReadsEveryPlaceOfTheHistory) {
  unsigned seed = 2790;
  for (const StreamCase &c : streamCases) {
    for (std::int32_t N : {0, 1, 7, 16, 24, 40, 200}) {
      std::mt19937 rng(++seed);
      StreamCase sized = c;
      sized.shape.N = N;
      const ReferenceNetwork net = streamNetwork(sized, rng);
      const std::vector<double> start = arbitraryHistory(net, rng);
      const std::vector<ReferenceBlock> blocks = sameCoefficients(net, {N});
      const ReferenceOutput want = referenceRunBlocks(net, blocks, start);
      for (std::int32_t asked : {std::int32_t(0), fastestTarget, noTarget}) {
        SCOPED_TRACE(std::string(c.what) + ", N " + std::to_string(N) + ", on " +
                     targetName(asked));
        const Rendered got = renderInBlocks(asked, net, blocks, start, true);
        EXPECT_TRUE(sameRender(want, got, true));
      }
    }
  }
}

}  // namespace
