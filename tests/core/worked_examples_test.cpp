// The loop's documented small examples: each network with the outputs
// worked out by hand, checked against both those values and the reference
// loop, so a slip in either the table or the reference shows too.
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "bit_compare.h"
#include "core_run.h"
#include "reference_network.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct WorkedExample {
  const char *name;
  ReferenceNetwork net;  // b, a, A column-major
  std::vector<double> Y, ysum;
};

const std::vector<WorkedExample> &workedExamples() {
  static const std::vector<WorkedExample> examples = {
      {"ImpulseOneLine",
       referenceNetwork(6, 1, 1, 1, {1, 0, 0, 0, 0, 0}, {2}, {1}, {1}, {0.5}),
       {0, 0, 1, 0, 0.5, 0},
       {0, 0, 1, 0, 0.5, 0}},
      // Sample 0 does not see its own feedback: the first output is 1/2.
      {"DelayZero",
       referenceNetwork(4, 1, 2, 1, {1, 0, 0, 0}, {0}, {1, 0.5}, {2}, {0.5}),
       {0.5, 0.3125, 0.0390625, 0.0048828125},
       {0.5, 0.3125, 0.0390625, 0.0048828125}},
      // b = [1 0; 0.5 0.5], a = [1 -0.5; 2 0], A = [0 0.5; 0.5 0].
      {"TwoLinesCrossFeedback",
       referenceNetwork(5, 2, 2, 2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2}, {1, 0.5, 0, 0.5},
                        {1, 2, -0.5, 0}, {0, 0.5, 0.5, 0}),
       {0, 1, 0.5, 0.25, 0.1875, 0, 0, 0, 0.125, 0.1875},
       {0, 1, 0.5, 0.375, 0.375}},
      // No numerator terms: +0 / -2 is -0 in Y, and ysum stays +0.
      {"NoNumerator",
       referenceNetwork(3, 1, 0, 1, {1, 2, 3}, {1}, {}, {-2}, {0.5}),
       {-0.0, -0.0, -0.0},
       {0, 0, 0}},
      // Line 1's delay reaches back into the lead-in for every sample.
      {"DelayPastSignal",
       referenceNetwork(3, 2, 1, 1, {1, 1, 1, 1, 1, 1}, {0, 3}, {1, -1}, {1, -1}, {1, 1, 1, 1}),
       {1, 1, 1, -0.0, -0.0, -0.0},
       {1, 1, 1}},
      {"DivisorZero",
       referenceNetwork(3, 1, 1, 1, {1, 0, -1}, {0}, {1}, {0}, {0}),
       {inf, nan, -inf},
       {inf, nan, -inf}},
      // Zero gains still carry a NaN: 0 * NaN is NaN.
      {"NaNCrossesZeroFeedback",
       referenceNetwork(3, 2, 1, 1, {nan, 0, 0, 1, 0, 0}, {0, 1}, {1, 1}, {1, 1}, {0, 0, 0, 0}),
       {nan, 0, 0, 0, nan, nan},
       {nan, nan, nan}},
  };
  return examples;
}

void PrintTo(const WorkedExample &ex, std::ostream *os) { *os << ex.name; }

class WorkedExampleTest : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, ReferenceGivesTheWorkedValues) {
  const WorkedExample &ex = GetParam();
  const ReferenceOutput ref = referenceRun(ex.net);
  ASSERT_EQ(ref.Y.size(), ex.Y.size());
  EXPECT_EQ(firstDifference(ref.Y.data(), ex.Y.data(), long(ex.Y.size())), -1);
  EXPECT_EQ(firstDifference(ref.ysum.data(), ex.ysum.data(), long(ex.ysum.size())), -1);
}

TEST_P(WorkedExampleTest, LoopGivesTheWorkedValues) {
  const WorkedExample &ex = GetParam();
  ReferenceOutput want;
  want.Y = ex.Y;
  want.ysum = ex.ysum;
  EXPECT_TRUE(sameOutputs(ex.net, want, runCore(ex.net, true), true));
  EXPECT_TRUE(keptScratchContract(ex.net));
  EXPECT_TRUE(sameOutputs(ex.net, want, runCore(ex.net, false), false));
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExampleTest, ::testing::ValuesIn(workedExamples()),
                         [](const ::testing::TestParamInfo<WorkedExample> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
