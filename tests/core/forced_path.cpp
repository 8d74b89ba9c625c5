/*
 * Passes the row in forcedPath to the loop and keeps its report in forcedRun, while expectedPath
 * works out separately, from the table's rows, which one should run. Set the first global before a
 * run and read the second before the next run overwrites it.
 */
#include "forced_path.h"

const VectorPathTable &pathTable() {
  static const VectorPathTable table = vectorPathTable();
  return table;
}

std::int32_t forcedPath = noVectorPath;
DelayNetworkRun forcedRun = {noVectorPath, delayNetworkScalarKernel};

void runForced(const double *x, std::int32_t N, std::int32_t L,
               const std::int32_t *d, const double *b, std::int32_t Nb,
               const double *a, std::int32_t Na, const double *A, double *Y,
               double *ysum, DelayNetworkAllocate allocate,
               DelayNetworkRelease release) {
  forcedRun = runDelayNetworkOn(forcedPath, x, N, L, d, b, Nb, a, Na, A, Y, ysum,
                                allocate, release);
}

std::string pathName(std::int32_t path) {
  return path == noVectorPath ? "general" : pathTable().rows[path].name;
}

namespace {

std::int32_t nextOfKind(std::int32_t r) {
  const VectorPathTable &t = pathTable();
  // Starts past r, so the walk in expectedPath only moves down the table and must end.
  std::int32_t next = r + 1;
  while (next < t.count && t.rows[next].standIn != t.rows[r].standIn) ++next;
  return next < t.count ? next : noVectorPath;
}

bool takes(std::int32_t r, std::int32_t L, std::int32_t dMin) {
  const VectorPath &row = pathTable().rows[r];
  if (!row.supported()) return false;
  if (row.sampleMostLines > 0) return true;
  const std::int32_t next = nextOfKind(r);
  // The last row of a kind has no other to hand the network to, so it keeps it whatever L and dMin
  // are.
  return next == noVectorPath || !runsPerSample(pathTable().rows[next].sampleMostLines, L, dMin);
}

}  // namespace

std::int32_t expectedPath(std::int32_t asked, std::int32_t L, std::int32_t dMin) {
  for (std::int32_t r = asked; r != noVectorPath; r = nextOfKind(r))
    if (takes(r, L, dMin)) return r;
  return noVectorPath;
}
