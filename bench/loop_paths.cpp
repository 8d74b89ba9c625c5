/*
 * Looks up which rows of the vector path table this processor runs, renders a network on a chosen
 * row, and turns the path and kernel the render reports into names, a lane count and a visiting
 * order. Rows are passed around as indexes into the table, with noVectorPath where there is none,
 * so that value is tested before a row is read. blockPlanOf calls the block planner without
 * rendering, to learn the block size and whether Y is streamed.
 */
#include "loop_paths.h"

#include <cstdlib>

#include "blocked_plan.h"
#include "delay_network_paths.h"

namespace {

// The first row of the table this processor runs natively: the widest.
std::int32_t widestRow(const VectorPathTable &table) {
  // The first match is the widest only while the table lists wider rows first.
  for (std::int32_t r = 0; r < table.count; ++r)
    if (!table.rows[r].standIn && table.rows[r].supported()) return r;
  return noVectorPath;
}

}  // namespace

std::string widestPath() {
  const VectorPathTable table = vectorPathTable();
  const std::int32_t r = widestRow(table);
  return r == noVectorPath ? "general" : table.rows[r].name;
}

std::int32_t widestLanes() {
  const VectorPathTable table = vectorPathTable();
  const std::int32_t r = widestRow(table);
  // Without a native vector row the work is done in scalars, one lane.
  return r == noVectorPath ? 1 : table.rows[r].lanes;
}

std::vector<std::string> narrowerPathsWorthTiming() {
  std::vector<std::string> paths;
  // When the widest row has 4 lanes or fewer, no 4-lane row is narrower than it.
  if (widestLanes() <= 4) return paths;
  const VectorPathTable table = vectorPathTable();
  for (std::int32_t r = 0; r < table.count; ++r)
    if (!table.rows[r].standIn && table.rows[r].supported() && table.rows[r].lanes == 4)
      paths.push_back(table.rows[r].name);
  return paths;
}

bool runsAsItself(const std::string &name) {
  const VectorPathTable table = vectorPathTable();
  const std::int32_t r = findVectorPath(table, name.c_str());
  // Unlike widestRow, this accepts a standIn row if it is supported; an unknown name gives false.
  return r != noVectorPath && table.rows[r].supported();
}

LoopRun renderOn(const std::string &path, const BenchNetwork &net, double *Y, double *ysum,
                 DelayNetworkAllocate allocate, DelayNetworkRelease release) {
  const VectorPathTable table = vectorPathTable();
  // What runDelayNetwork asks for, unless a path is named.
  const std::int32_t wanted = path.empty() ? fastestVectorPath : findVectorPath(table, path.c_str());
  // A name the table lacks goes in as noVectorPath. What is reported below comes from ran, not
  // from wanted.
  const DelayNetworkRun ran =
      runDelayNetworkOn(wanted, net.x.data(), net.N, net.L, net.d.data(), net.b.data(), net.Nb,
                        net.a.data(), net.Na, net.A.data(), Y, ysum, allocate, release);
  LoopRun run;
  // A scalar kernel counts as general even when ran.path names a row.
  const bool vector = ran.path != noVectorPath && ran.kernel != delayNetworkScalarKernel;
  run.path = vector ? table.rows[ran.path].name : "general";
  run.lanes = vector ? table.rows[ran.path].lanes : 1;
  switch (ran.kernel) {
    case delayNetworkSampleKernel:
      run.kernel = "per sample";
      run.visits = KernelVisits::perSample;
      break;
    case delayNetworkBlockKernel:
      run.kernel = "blocks";
      run.visits = KernelVisits::blocks;
      break;
    case delayNetworkLineKernel:
      // In scalars, whichever path's table row ran it.
      run.kernel = "single line";
      // Replaces the row's lane count set above, while run.path keeps the row's name.
      run.lanes = 1;
      run.visits = KernelVisits::perSample;
      break;
    case delayNetworkScalarKernel:
      run.kernel = "general";
      run.visits = KernelVisits::lineByLine;
      break;
    default:  // a kernel this file has no name for yet: one sample at a time
      run.kernel = "kernel " + std::to_string(static_cast<int>(ran.kernel));
      run.visits = KernelVisits::perSample;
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
  // Starts from a real delay, because starting from 0 would keep the minimum at 0.
  shape.dMin = net.L > 0 ? net.d[0] : 0;
  for (std::int32_t delay : net.d) {
    if (delay > shape.D) shape.D = delay;
    if (delay < shape.dMin) shape.dMin = delay;
  }
  // With Nb = 3, Na = 2 and delays 5 and 9, D = 9 and P = 3 + 9 = 12. N = 100 then gives T = 112,
  // and two lines reserve 8 * 2 * 112 = 1792 bytes per block.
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
  // Any addresses plan holds into these blocks are dead from here on, so only its block size and
  // streaming choice are read.
  std::free(s);
  std::free(y);
  if (planned) {
    *block = plan.B;
    *streamsY = plan.streamOutputs;
  }
  // False also when a reservation failed; block and streamsY are then left as the caller set them.
  return planned;
}
