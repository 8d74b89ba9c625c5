// runDelayNetwork: sizes, the two scratch blocks, and the choice of path.
//
// Numeric invariants every path keeps (a compiler must not be allowed to
// break them; the build turns FMA contraction off and keeps fast-math
// options away, and no path assumes more than the platform's baseline
// instruction set unless the processor was asked):
//  - every sum starts at +0.0 and adds its terms in increasing index;
//  - every product and sum rounds on its own: no fused multiply-add, no
//    reassociation, no splitting a sum into partial sums (vector lanes each
//    carry one whole sum of their own);
//  - the filter output is a true division by a(j, 0), never an inexact
//    reciprocal: only a power of two's, which is exact and gives the
//    division's bits in every mode, may stand in (exact_reciprocal.h);
//  - no value is tested for zero, infinity or NaN, and zero terms are formed
//    and added like any other (0 * inf must still give NaN);
//  - the floating-point mode is the caller's: nothing switches on
//    flush-to-zero or changes the rounding.
#include "delay_network.h"

#include "delay_network_paths.h"

namespace {

std::int32_t largestDelay(std::int32_t L, const std::int32_t *d) {
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  return D;
}

// Doubles in each block: L*T for the network as given.
std::size_t scratchCount(std::int32_t N, std::int32_t L, const std::int32_t *d,
                         std::int32_t Nb, std::int32_t Na) {
  const std::int32_t T = N + (Nb > Na ? Nb : Na) + largestDelay(L, d);
  return static_cast<std::size_t>(L * T);
}

// The network on the two blocks s and y, each of scratchCount doubles.
DelayNetworkRun runOnScratch(std::int32_t wanted, const double *x, std::int32_t N,
                             std::int32_t L, const std::int32_t *d, const double *b,
                             std::int32_t Nb, const double *a, std::int32_t Na,
                             const double *A, double *Y, double *ysum, double *s,
                             double *y) {
  NetworkShapeArgs net;
  net.x = x; net.N = N; net.L = L; net.d = d;
  net.b = b; net.Nb = Nb; net.a = a; net.Na = Na; net.A = A;
  net.Y = Y; net.ysum = ysum;
  const std::int32_t D = largestDelay(L, d);
  const std::int32_t filterLength = Nb > Na ? Nb : Na;

  // A line whose delay is N or more reads nothing but the lead-in's +0 for
  // every sample, and the results do not depend on the lead-in's length
  // (only on where the signal starts within it): so each delay is taken as
  // at most N, and P and T follow from those. The products of such a
  // line's coefficients with the +0 it reads are still formed (inf * 0 is
  // NaN), only from a shorter lead-in; and a call touches the blocks only
  // as far as its work needs, whatever the delays. When that changes any
  // delay, the block s has room past the shortened histories (at least one
  // double per line), where the delays as used are kept: nothing else may
  // be allocated.
  net.D = D > N ? N : D;
  net.P = filterLength + net.D;
  net.T = N + net.P;
  if (net.D < D) {
    std::int32_t *clamped = reinterpret_cast<std::int32_t *>(
        s + static_cast<std::size_t>(L) * static_cast<std::size_t>(net.T));
    for (std::int32_t j = 0; j < L; ++j) clamped[j] = d[j] > N ? N : d[j];
    net.d = clamped;
  }
  net.dMin = L > 0 ? net.d[0] : 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (net.d[j] < net.dMin) net.dMin = net.d[j];

  const VectorPathTable table = vectorPathTable();
  DelayNetworkRun ran = {pathFor(table, wanted, L, net.dMin), delayNetworkScalarKernel};
  if (ran.path != noVectorPath) ran.kernel = table.rows[ran.path].run(net, s, y);
  if (ran.kernel == delayNetworkScalarKernel) {
    ran.path = noVectorPath;
    runGeneralPath(net, s, y);
  }
  return ran;
}

}  // namespace

DelayNetworkRun runDelayNetworkOn(std::int32_t wanted, const double *x,
                                   std::int32_t N, std::int32_t L,
                                   const std::int32_t *d, const double *b,
                                   std::int32_t Nb, const double *a,
                                   std::int32_t Na, const double *A, double *Y,
                                   double *ysum, DelayNetworkAllocate allocate,
                                   DelayNetworkRelease release) {
  // The two blocks keep the sizes of the network as given.
  const std::size_t count = scratchCount(N, L, d, Nb, Na);
  double *s = static_cast<double *>(allocate(8 * count));
  double *y = static_cast<double *>(allocate(8 * count));
  const DelayNetworkRun ran = runOnScratch(wanted, x, N, L, d, b, Nb, a, Na, A, Y, ysum, s, y);
  release(s);
  release(y);
  return ran;
}

void runDelayNetwork(const double *x, std::int32_t N, std::int32_t L,
                     const std::int32_t *d, const double *b, std::int32_t Nb,
                     const double *a, std::int32_t Na, const double *A,
                     double *Y, double *ysum, DelayNetworkAllocate allocate,
                     DelayNetworkRelease release) {
  runDelayNetworkOn(fastestVectorPath, x, N, L, d, b, Nb, a, Na, A, Y, ysum, allocate, release);
}

std::size_t delayNetworkScratchBytes(std::int32_t N, std::int32_t L, const std::int32_t *d,
                                     std::int32_t Nb, std::int32_t Na) {
  return 8 * scratchCount(N, L, d, Nb, Na);
}

void runDelayNetworkInScratch(const double *x, std::int32_t N, std::int32_t L,
                              const std::int32_t *d, const double *b, std::int32_t Nb,
                              const double *a, std::int32_t Na, const double *A,
                              double *Y, double *ysum, double *s, double *y) {
  runOnScratch(fastestVectorPath, x, N, L, d, b, Nb, a, Na, A, Y, ysum, s, y);
}
