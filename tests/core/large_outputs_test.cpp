// Outputs large enough that the block kernel streams them past the cache,
// with Y's columns starting at every alignment: the first block's partial
// line, the values each block leaves to the next, and the last block's tail
// must all land, on every row of the table this processor has.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "blocked_plan.h"
#include "core_run.h"
#include "delay_network_paths.h"
#include "forced_path.h"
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

// The fixture's own check: these networks are ones the plan streams.
bool streams(const ReferenceNetwork &net, std::int32_t W) {
  NetworkShapeArgs shape = {};
  shape.N = net.N;
  shape.L = net.L;
  shape.Nb = net.Nb;
  shape.Na = net.Na;
  shape.dMin = net.d[0];
  shape.D = net.d[0];
  for (std::int32_t v : net.d) {
    if (v < shape.dMin) shape.dMin = v;
    if (v > shape.D) shape.D = v;
  }
  shape.P = (net.Nb > net.Na ? net.Nb : net.Na) + shape.D;
  shape.T = net.N + shape.P;
  std::vector<double> s(static_cast<std::size_t>(net.L) * shape.T),
      y(static_cast<std::size_t>(net.L) * shape.T), Y(1);
  shape.Y = Y.data();
  BlockedPlan plan;
  return planBlocked(shape, W, s.data(), y.data(), &plan) && plan.streamOutputs;
}

TEST(LargeOutputs, StreamedColumnsMatchReference) {
  for (const LargeCase &c : largeCases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    std::mt19937 rng(c.seed);
    NetworkShape shape;
    shape.N = c.N;
    shape.L = c.L;
    shape.Nb = c.Nb;
    shape.Na = c.Na;
    shape.d = randomDelays(rng, c.L, c.smallestDelay, 900);
    shape.d[c.seed % c.L] = c.smallestDelay;
    const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
    const ReferenceOutput want = referenceRun(net);
    for (std::int32_t path = 0; path < pathTable().count; ++path) {
      const VectorPath &row = pathTable().rows[path];
      // A row the processor lacks runs another, which its own turn covers.
      if (!row.supported()) continue;
      SCOPED_TRACE(row.name);
      forcedPath = path;
      ASSERT_TRUE(streams(net, row.lanes));
      const CoreOutput got = runCore(net, c.withSum, c.misalignment, runForced);
      ASSERT_EQ(pathName(forcedRun.path), row.name);
      ASSERT_EQ(forcedRun.kernel, delayNetworkBlockKernel);
      ASSERT_TRUE(sameOutputs(net, want, got, c.withSum));
    }
  }
}

}  // namespace
