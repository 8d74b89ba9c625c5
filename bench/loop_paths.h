// Everything the benchmark asks of the loop's choice of vector path: which
// paths this processor runs, a render on the module's own choice or on a
// path named by the user, and what ran. Nothing else in bench/ knows how
// the core names or chooses its paths.
#ifndef QUORVANE_BENCH_LOOP_PATHS_H
#define QUORVANE_BENCH_LOOP_PATHS_H

#include <cstdint>
#include <string>
#include <vector>

#include "bench_network.h"
#include "delay_network.h"

// How a kernel visits the samples, as far as the memory floor needs it.
enum class KernelVisits {
  lineByLine,   // the general path: one sample of every line in turn
  perSample,    // a vector of lines, a sample or a few at a time
  blocks,       // blocks of samples of each line (see blockPlanOf)
};

// What one render ran on.
struct LoopRun {
  std::string path;    // as the loop's table names it ("avx2", ...); "general" for the scalar path
  std::int32_t lanes;  // doubles per vector of that path, 1 for the general one
  std::string kernel;  // "per sample", "blocks", ...
  KernelVisits visits;
};

// The widest path this processor and system run, and its lanes.
std::string widestPath();
std::int32_t widestLanes();

// The paths that also get figures of their own beside the module's choice:
// AVX2 where the processor has a wider path, since many users' machines
// have none.
std::vector<std::string> narrowerPathsWorthTiming();

// Whether name is a vector path of the loop's table that this processor
// runs (a portable stand-in runs anywhere). False for names the loop does
// not know.
bool runsAsItself(const std::string &name);

// One render. An empty path is the module's own choice, exactly as the
// module calls the loop; otherwise the loop runs the named path where the
// network suits it.
LoopRun renderOn(const std::string &path, const BenchNetwork &net, double *Y,
                 double *ysum, DelayNetworkAllocate allocate, DelayNetworkRelease release);

// The block kernel's block length for the whole of net, rendering into Y
// with vectors of `lanes`, and whether it streams Y past the cache.
bool blockPlanOf(const BenchNetwork &net, std::int32_t lanes, double *Y, std::int32_t *block,
                 bool *streamsY);

#endif
