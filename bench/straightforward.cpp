/*
 * Works out the network's shape from the raw arguments, takes two equal scratch blocks from the
 * caller's allocator, runs the general kernel on them and hands both back.
 */
#include "bench/straightforward.h"

#include "core/kernels/scalar_kernels.h"

void runStraightforward(const double *x, std::int32_t N, std::int32_t L, const std::int32_t *d,
                        const double *b, std::int32_t Nb, const double *a, std::int32_t Na,
                        const double *A, double *Y, double *ysum, DelayNetworkAllocate allocate,
                        DelayNetworkRelease release) {
  NetworkShape shape = {};
  shape.N = N;
  shape.L = L;
  shape.Nb = Nb;
  shape.Na = Na;
  shape.d = d;
  // The minimum has to start from a real delay, since one started at 0 could never rise; D can
  // start from the zero the initialiser left. With no lines, d is not read.
  shape.dMin = L > 0 ? d[0] : 0;
  for (std::int32_t j = 0; j < L; ++j) {
    if (d[j] > shape.D) shape.D = d[j];
    if (d[j] < shape.dMin) shape.dMin = d[j];
  }
  shape.P = (Nb > Na ? Nb : Na) + shape.D;
  shape.T = N + shape.P;
  shape.outputsAligned = true;
  const std::size_t bytes = 8 * static_cast<std::size_t>(L) * static_cast<std::size_t>(shape.T);
  double *s = static_cast<double *>(allocate(bytes));
  double *y = static_cast<double *>(allocate(bytes));
  const NetworkCall call = {x, b, a, A, Y, ysum};
  runGeneralKernel(call, shape, s, y);
  release(s);
  release(y);
}
