// Outputs large enough that the block kernel streams them past the cache,
// with Y's columns starting at every alignment: the first block's partial
// line, the values each block leaves to the next, and the last block's tail
// must all land, on every row of the table this processor has.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/targets/processor_support.h"
#include "core_run.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"

namespace {

struct LargeCase {
  std::int32_t N, L, smallestDelay, Nb, Na;
  std::size_t misalignment;  // bytes Y and ysum are moved off their alignment
  bool withSum;
  unsigned seed;
};

// N is odd, so consecutive columns start at different offsets in a line;
// a smallest delay of 16 gives 8-sample blocks (exactly one line), of 130
// the longest blocks.
const LargeCase largeCases[] = {
    {60001, 20, 130, 2, 2, 0, true, 1},
    {60003, 21, 16, 3, 3, 8, true, 2},
    {70001, 18, 41, 1, 4, 8, false, 3},
};

TEST(LargeOutputs, StreamedColumnsMatchReference) {
  for (const LargeCase &c : largeCases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    std::mt19937 rng(c.seed);
    RandomShape shape;
    shape.N = c.N;
    shape.L = c.L;
    shape.Nb = c.Nb;
    shape.Na = c.Na;
    shape.d = randomDelays(rng, c.L, c.smallestDelay, 900);
    shape.d[c.seed % c.L] = c.smallestDelay;
    const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
    const ReferenceOutput want = referenceRun(net);
    for (std::int32_t target = 0; target < targets().count; ++target) {
      const Target &row = targets().rows[target];
      // A row the processor lacks runs another, which its own turn covers.
      if ((row.needs & ~askProcessor()) != 0) continue;
      SCOPED_TRACE(row.name);
      forcedTarget = target;
      const CoreOutput got = runCore(net, c.withSum, c.misalignment, runForced);
      ASSERT_EQ(targetName(forcedChoice.target), row.name);
      ASSERT_EQ(forcedChoice.kernel, blockKernel);
      ASSERT_TRUE(forcedChoice.streamOutputs);
      ASSERT_TRUE(sameOutputs(net, want, got, c.withSum));
    }
  }
}

}  // namespace
