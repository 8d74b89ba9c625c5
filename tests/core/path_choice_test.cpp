// The table of vector paths and the choice made from it: which rows the
// processor allows, what runs when a row is forced that it lacks, and what
// an ordinary call runs.
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core_run.h"
#include "delay_network_paths.h"
#include "forced_path.h"
#include "processor_support.h"
#include "random_network.h"
#include "reference_network.h"

namespace {

// Widest first, names unique, and each stand-in as wide as its kind's
// widest native row at most (it stands in for a row of its width).
TEST(PathChoice, TableIsWidestFirstWithUniqueNames) {
  const VectorPathTable &t = pathTable();
  ASSERT_GT(t.count, 0);
  std::set<std::string> names;
  for (std::int32_t r = 0; r < t.count; ++r) {
    const VectorPath &row = t.rows[r];
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    EXPECT_EQ(findVectorPath(t, row.name), r);
    if (r > 0) EXPECT_LE(row.lanes, t.rows[r - 1].lanes) << row.name;
    if (row.sampleMostLines > 0) EXPECT_EQ(row.sampleMostLines % row.lanes, 0) << row.name;
  }
  EXPECT_EQ(findVectorPath(t, "none"), noVectorPath);
}

#if defined(__x86_64__) || defined(__i386__)
// The run-time checks against the compiler's own reading of cpuid. libgcc's
// also asks XCR0 whether the system saves the registers: the ymm state for
// AVX2, the opmask and zmm state for AVX-512F.
TEST(PathChoice, WiderPathsExactlyWhereTheProcessorHasThem) {
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool avx512 = avx2 && __builtin_cpu_supports("avx512f");
  EXPECT_EQ(x86HasAvx2(), avx2);
  EXPECT_EQ(x86HasAvx512(), avx512);
  const VectorPathTable &t = pathTable();
  EXPECT_EQ(t.rows[findVectorPath(t, "avx2")].supported(), avx2);
  EXPECT_EQ(t.rows[findVectorPath(t, "avx512")].supported(), avx512);
  EXPECT_TRUE(t.rows[findVectorPath(t, "sse2")].supported());
}
#endif

#if defined(__aarch64__)
TEST(PathChoice, NeonNeedsNoCheck) {
  const VectorPathTable &t = pathTable();
  const std::int32_t neon = findVectorPath(t, "neon");
  ASSERT_NE(neon, noVectorPath);
  EXPECT_TRUE(t.rows[neon].supported());
  EXPECT_EQ(t.rows[neon].lanes, 2);
}
#endif

// An ordinary call runs the widest native row the processor has that takes
// the network, never a stand-in.
TEST(PathChoice, OrdinaryCallsRunTheWidestNativeRow) {
  const VectorPathTable &t = pathTable();
  for (std::int32_t dMin : {0, 16, 64})
    for (std::int32_t L : {1, 4, 12, 13, 16, 17, 64}) {
      SCOPED_TRACE(::testing::Message() << L << " lines, smallest delay " << dMin);
      const std::int32_t chosen = pathFor(t, fastestVectorPath, L, dMin);
      std::int32_t first = 0;
      while (first < t.count && t.rows[first].standIn) ++first;
      if (first == t.count) {
        EXPECT_EQ(chosen, noVectorPath);
        continue;
      }
      ASSERT_NE(chosen, noVectorPath);
      EXPECT_FALSE(t.rows[chosen].standIn);
      EXPECT_EQ(pathName(chosen), pathName(expectedPath(first, L, dMin)));
    }
}

// Forcing any row runs that row where the processor has it and the row
// takes the network, else the next of its kind that does; on a wide
// network, so that eight lanes keep it, and checked against the reference.
TEST(PathChoice, ForcedRowsRunThemselvesOrGiveWay) {
  NetworkShape shape;
  shape.N = 400; shape.L = 20; shape.Nb = 2; shape.Na = 2;
  shape.d.assign(shape.L, 40);
  std::mt19937 rng(37);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  const ReferenceOutput want = referenceRun(net);
  const VectorPathTable &t = pathTable();
  for (std::int32_t path = 0; path < t.count; ++path) {
    forcedPath = path;
    const CoreOutput got = runCore(net, true, 0, runForced);
    const std::int32_t ran = forcedRun.path;
    ASSERT_NE(ran, noVectorPath) << pathName(path) << " asked";
    EXPECT_TRUE(t.rows[ran].supported()) << pathName(path) << " asked";
    EXPECT_EQ(t.rows[ran].standIn, t.rows[path].standIn) << pathName(path) << " asked";
    if (t.rows[path].supported()) EXPECT_EQ(ran, path);
    else EXPECT_GT(ran, path) << pathName(path) << " asked";
    EXPECT_EQ(forcedRun.kernel, delayNetworkBlockKernel) << pathName(path) << " asked";
    EXPECT_TRUE(sameOutputs(net, want, got, true));
  }
}

}  // namespace
