// Straightforward form of the sample loop: one sample at a time, all lines'
// filters first, then all lines' feedback.
//
// Numeric invariants (a compiler must not be allowed to break them; the build
// turns FMA contraction off and keeps fast-math options away):
//  - every sum starts at +0.0 and adds its terms in increasing index;
//  - every product and sum rounds on its own: no fused multiply-add, no
//    reassociation, no splitting a sum into partial sums;
//  - the filter output is a true division by a(j, 0), never a reciprocal;
//  - no value is tested for zero, infinity or NaN, and zero terms are formed
//    and added like any other (0 * inf must still give NaN).
#include "delay_network.h"

void runDelayNetwork(const double *x, std::int32_t N, std::int32_t L,
                     const std::int32_t *d, const double *b, std::int32_t Nb,
                     const double *a, std::int32_t Na, const double *A,
                     double *Y, double *ysum, DelayNetworkAllocate allocate,
                     DelayNetworkRelease release) {
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  const std::int32_t P = (Nb > Na ? Nb : Na) + D;
  const std::int32_t T = N + P;
  const std::size_t count = static_cast<std::size_t>(L * T);

  double *s = static_cast<double *>(allocate(8 * count));
  double *y = static_cast<double *>(allocate(8 * count));

  // Lead-in of P silent samples, then the signal; outputs start silent.
  for (std::int32_t j = 0; j < L; ++j) {
    double *sj = s + static_cast<std::size_t>(T) * j;
    double *yj = y + static_cast<std::size_t>(T) * j;
    const double *xj = x + static_cast<std::size_t>(N) * j;
    for (std::int32_t i = 0; i < P; ++i) sj[i] = 0.0;
    for (std::int32_t n = 0; n < N; ++n) sj[P + n] = xj[n];
    for (std::int32_t i = 0; i < T; ++i) yj[i] = 0.0;
  }

  for (std::int32_t i = P; i < T; ++i) {
    // Filter stage: reads s up to i - d(j), so a delay-0 line sees the plain
    // input sample before this sample's feedback is added below.
    for (std::int32_t j = 0; j < L; ++j) {
      const double *sj = s + static_cast<std::size_t>(T) * j;
      double *yj = y + static_cast<std::size_t>(T) * j;
      double num = 0.0;
      for (std::int32_t k = 0; k < Nb; ++k)
        num += b[j + static_cast<std::size_t>(L) * k] * sj[i - d[j] - k];
      double rec = 0.0;
      for (std::int32_t k = 1; k < Na; ++k)
        rec += a[j + static_cast<std::size_t>(L) * k] * yj[i - k];
      yj[i] = (num - rec) / a[j];
    }
    // Feedback stage: needs every line's y(i) from the stage above.
    for (std::int32_t j = 0; j < L; ++j) {
      double fb = 0.0;
      for (std::int32_t k = 0; k < L; ++k)
        fb += A[j + static_cast<std::size_t>(L) * k] *
              y[i + static_cast<std::size_t>(T) * k];
      double &sij = s[i + static_cast<std::size_t>(T) * j];
      sij = fb + sij;
    }
  }

  for (std::int32_t n = 0; n < N; ++n) {
    for (std::int32_t j = 0; j < L; ++j) {
      const double v = y[P + n + static_cast<std::size_t>(T) * j];
      if (ysum) ysum[n] = ysum[n] + v;
      Y[n + static_cast<std::size_t>(N) * j] = v;
    }
  }

  release(s);
  release(y);
}
