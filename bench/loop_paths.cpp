#include "loop_paths.h"

#include <cstdlib>

#include "blocked_plan.h"
#include "delay_network_paths.h"

namespace {

struct PathName {
  DelayNetworkPath path;
  const char *name;
  std::int32_t lanes;
};

const PathName pathNames[] = {
    {delayNetworkAvx512, "AVX-512", 8},
    {delayNetworkAvx2, "AVX2", 4},
    {delayNetworkSse2, "SSE2", 2},
    {delayNetworkGeneral, "general", 1},
};

const PathName &named(DelayNetworkPath path) {
  for (const PathName &p : pathNames)
    if (p.path == path) return p;
  return pathNames[sizeof pathNames / sizeof pathNames[0] - 1];
}

// An order of the paths by width, from the table above.
std::int32_t lanesOf(DelayNetworkPath path) { return named(path).lanes; }

}  // namespace

std::string widestPath() { return named(fastestSupportedPath()).name; }
std::int32_t widestLanes() { return lanesOf(fastestSupportedPath()); }

std::vector<std::string> narrowerPathsWorthTiming() {
  std::vector<std::string> paths;
  if (widestLanes() > named(delayNetworkAvx2).lanes) paths.push_back(named(delayNetworkAvx2).name);
  return paths;
}

bool runsAsItself(const std::string &name) {
  for (const PathName &p : pathNames)
    if (name == p.name) return p.path != delayNetworkGeneral && p.lanes <= widestLanes();
  return false;
}

LoopRun renderOn(const std::string &path, const BenchNetwork &net, double *Y, double *ysum,
                 DelayNetworkAllocate allocate, DelayNetworkRelease release) {
  DelayNetworkPath wanted = fastestSupportedPath();  // what runDelayNetwork asks for
  for (const PathName &p : pathNames)
    if (path == p.name) wanted = p.path;
  const DelayNetworkRun ran =
      runDelayNetworkOn(wanted, net.x.data(), net.N, net.L, net.d.data(), net.b.data(), net.Nb,
                        net.a.data(), net.Na, net.A.data(), Y, ysum, allocate, release);
  LoopRun run;
  run.path = named(ran.path).name;
  run.lanes = named(ran.path).lanes;
  switch (ran.kernel) {
    case delayNetworkSampleKernel:
      run.kernel = "per sample";
      run.visits = KernelVisits::perSample;
      break;
    case delayNetworkBlockKernel:
      run.kernel = "blocks";
      run.visits = KernelVisits::blocks;
      break;
    default:
      run.kernel = "general";
      run.visits = KernelVisits::lineByLine;
      run.lanes = 1;
      break;
  }
  return run;
}

bool blockPlanOf(const BenchNetwork &net, std::int32_t lanes, double *Y, std::int32_t *block,
                 bool *streamsY) {
  NetworkShapeArgs shape;
  shape.x = net.x.data();
  shape.N = net.N;
  shape.L = net.L;
  shape.d = net.d.data();
  shape.b = net.b.data();
  shape.Nb = net.Nb;
  shape.a = net.a.data();
  shape.Na = net.Na;
  shape.A = net.A.data();
  shape.Y = Y;
  shape.ysum = nullptr;
  shape.D = 0;
  shape.dMin = net.L > 0 ? net.d[0] : 0;
  for (std::int32_t delay : net.d) {
    if (delay > shape.D) shape.D = delay;
    if (delay < shape.dMin) shape.dMin = delay;
  }
  shape.P = (net.Nb > net.Na ? net.Nb : net.Na) + shape.D;
  shape.T = net.N + shape.P;
  // The plan only lays the blocks out and never touches them: reserving
  // them is enough.
  const std::size_t bytes = 8 * static_cast<std::size_t>(net.L) * shape.T;
  void *s = std::malloc(bytes), *y = std::malloc(bytes);
  BlockedPlan plan;
  const bool planned = s && y &&
                       planBlocked(shape, lanes, static_cast<double *>(s),
                                   static_cast<double *>(y), &plan);
  std::free(s);
  std::free(y);
  if (planned) {
    *block = plan.B;
    *streamsY = plan.streamOutputs;
  }
  return planned;
}
