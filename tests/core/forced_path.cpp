#include "forced_path.h"

DelayNetworkPath forcedPath = delayNetworkGeneral;
DelayNetworkRun forcedRun = {delayNetworkGeneral, delayNetworkScalarKernel};

void runForced(const double *x, std::int32_t N, std::int32_t L,
               const std::int32_t *d, const double *b, std::int32_t Nb,
               const double *a, std::int32_t Na, const double *A, double *Y,
               double *ysum, DelayNetworkAllocate allocate,
               DelayNetworkRelease release) {
  forcedRun = runDelayNetworkOn(forcedPath, x, N, L, d, b, Nb, a, Na, A, Y, ysum,
                                allocate, release);
}

int lanesOf(DelayNetworkPath path) {
  return path == delayNetworkAvx512 ? 8 : path == delayNetworkAvx2 ? 4 : 2;
}
