// Delays far longer than the signal: such a line reads only the lead-in's
// zeros, and the loop must cost what the signal costs, not what the delay
// would. Held against the reference on every target (delays past N, exactly
// N and just below, among ordinary ones; zero and non-finite coefficients,
// since inf * 0 must still give NaN), with the scratch blocks still of the
// full 8*L*T bytes; and shown to touch only a sliver of those blocks when
// one delay is 10^8.
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core_run.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"

#if defined(__unix__) && UINTPTR_MAX > 0xffffffffu
#include <sys/mman.h>
#include <unistd.h>
#define QUORVANE_TEST_MAPPED_SCRATCH 1
#endif

namespace {

struct LongDelayCase {
  const char *name;
  std::int32_t N, Nb, Na;
  std::vector<std::int32_t> d;
  double special;  // ValueMix::special
  unsigned seed;
};

void PrintTo(const LongDelayCase &c, std::ostream *os) { *os << c.name; }

const std::vector<LongDelayCase> &longDelayCases() {
  static const std::vector<LongDelayCase> cases = {
      {"OneLine", 40, 2, 2, {300000}, 0.0, 1},
      {"NarrowMixed", 200, 3, 2, {5, 250000, 7, 200, 199, 201}, 0.0, 2},
      {"NarrowNonFinite", 120, 2, 3, {4, 90000, 130, 6}, 0.05, 3},
      {"AllPastTheSignal", 64, 2, 2, {70000, 65, 64, 100000}, 0.05, 4},
      {"DelayZeroAndLong", 100, 2, 2, {0, 1, 400000, 3}, 0.0, 5},
      {"WideMixed",
       300,
       2,
       2,
       {9, 40, 200000, 17, 33, 12, 80, 9, 290, 301, 120000, 14, 20, 25, 31, 44, 60, 300},
       0.02,
       6},
      {"NoSamples", 0, 2, 1, {5000, 3}, 0.0, 7},
  };
  return cases;
}

class LongDelays : public ::testing::TestWithParam<LongDelayCase> {};

TEST_P(LongDelays, MatchReferenceOnEveryTarget) {
  const LongDelayCase &c = GetParam();
  RandomShape shape;
  shape.N = c.N;
  shape.L = static_cast<std::int32_t>(c.d.size());
  shape.Nb = c.Nb;
  shape.Na = c.Na;
  shape.d = c.d;
  std::mt19937 rng(c.seed);
  ValueMix mix;
  mix.special = c.special;
  ReferenceNetwork net = randomNetwork(rng, shape, mix);
  // A long line with an infinite coefficient outputs NaN from its zeros.
  if (c.special > 0) net.b[1] = 1.0 / 0.0;
  const ReferenceOutput want = referenceRun(net);
  for (std::int32_t target = noTarget; target < targets().count; ++target) {
    SCOPED_TRACE(targetName(target));
    forcedTarget = target;
    const CoreOutput got = runCore(net, true, 8 * (target & 1), runForced);
    EXPECT_TRUE(sameOutputs(net, want, got, true));
    EXPECT_TRUE(keptScratchContract(net));
  }
  EXPECT_TRUE(sameOutputs(net, want, runCore(net, true), true));
  EXPECT_TRUE(keptScratchContract(net));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LongDelays, ::testing::ValuesIn(longDelayCases()),
                         [](const ::testing::TestParamInfo<LongDelayCase> &param) {
                           return std::string(param.param.name);
                         });

#ifdef QUORVANE_TEST_MAPPED_SCRATCH
// Scratch straight from the system, never touched by the allocator, so
// that the pages resident when a block is released are the ones the loop
// touched.
struct MappedBlock {
  void *at;
  std::size_t bytes, touched;
};
std::vector<MappedBlock> mappedBlocks;

void *mappedAllocate(std::size_t bytes) {
  void *at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (at == MAP_FAILED) std::abort();
  mappedBlocks.push_back({at, bytes, 0});
  return at;
}

void mappedRelease(void *at) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (MappedBlock &block : mappedBlocks) {
    if (block.at != at) continue;
    std::vector<unsigned char> resident((block.bytes + page - 1) / page);
    if (mincore(at, block.bytes, resident.data()) != 0) std::abort();
    for (unsigned char r : resident) block.touched += (r & 1) * page;
    munmap(at, block.bytes);
  }
}

// One call on fresh mapped scratch, its outputs into got; mappedBlocks then
// holds what it touched of each block.
KernelChoice runOnMappedScratch(std::int32_t target, const ReferenceNetwork &net, CoreOutput *got) {
  mappedBlocks.clear();
  got->Y.assign(std::size_t(net.N) * net.L, 0.0);
  got->ysum.assign(net.N, 0.0);
  return runDelayNetworkOn(targets(), target, net.x.data(), net.N, net.L, net.d.data(),
                           net.b.data(), net.Nb, net.a.data(), net.Na, net.A.data(), got->Y.data(),
                           got->ysum.data(), mappedAllocate, mappedRelease);
}

// N = 2000 and four lines, one of them delayed by 10^8 samples: each block
// is 3.2 GB, of which the call may touch only what its signal needs.
TEST(LongDelays, ADelayOfTenToTheEighthTouchesASliverOfTheBlocks) {
  RandomShape shape;
  shape.N = 2000;
  shape.L = 4;
  shape.Nb = 2;
  shape.Na = 2;
  shape.d = {30, 100000000, 50, 70};
  std::mt19937 rng(11);
  ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  const std::size_t blockBytes = std::size_t(8) * 4 * (2000 + 2 + 100000000);
  for (std::int32_t target = noTarget; target < targets().count; ++target) {
    SCOPED_TRACE(targetName(target));
    CoreOutput got;
    runOnMappedScratch(target, net, &got);
    ASSERT_EQ(mappedBlocks.size(), 2u);
    for (const MappedBlock &block : mappedBlocks) {
      EXPECT_EQ(block.bytes, blockBytes);
      EXPECT_LT(block.touched, block.bytes / 1000) << block.touched << " bytes touched";
    }
    // The reference cannot hold 2 x 3.2 GB of histories; the long line
    // reads only zeros at any delay of N or more, so it is checked with
    // one of 3N, which the shape tests above hold against longer ones.
    if (target == noTarget) {
      ReferenceNetwork shorter = net;
      shorter.d[1] = 3 * net.N;
      const ReferenceOutput want = referenceRun(shorter);
      EXPECT_TRUE(sameOutputs(net, want, got, true));
    }
  }
}

// A single line's histories are rings sized by its delay and filters, not
// by the signal: a long render touches a few pages of its 1.6 MB blocks.
TEST(LongDelays, ASingleLineTouchesOnlyItsRings) {
  RandomShape shape;
  shape.N = 200000;
  shape.L = 1;
  shape.Nb = 3;
  shape.Na = 3;
  shape.d = {501};
  std::mt19937 rng(12);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  const ReferenceOutput want = referenceRun(net);
  CoreOutput got;
  const KernelChoice ran = runOnMappedScratch(fastestTarget, net, &got);
  EXPECT_EQ(ran.kernel, lineKernel);
  ASSERT_EQ(mappedBlocks.size(), 2u);
  for (const MappedBlock &block : mappedBlocks)
    EXPECT_LT(block.touched, std::size_t(64) << 10) << block.touched << " bytes touched";
  EXPECT_TRUE(sameOutputs(net, want, got, true));
}
#endif

}  // namespace
