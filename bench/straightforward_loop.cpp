/*
 * Runs the network one sample at a time over two scratch blocks, s for each line's input history
 * and y for its filter outputs, both led by P zeros. Each step filters every line, then mixes the
 * outputs through A back into s, where later steps read them after the line's delay.
 */
#include "straightforward_loop.h"

// Compiled with the module's numeric flags (no FMA contraction), so it
// computes the same bits as the shipped loop; the benchmark checks that.
void runStraightforward(const double *x, std::int32_t N, std::int32_t L,
                        const std::int32_t *d, const double *b, std::int32_t Nb,
                        const double *a, std::int32_t Na, const double *A,
                        double *Y, double *ysum, DelayNetworkAllocate allocate,
                        DelayNetworkRelease release) {
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  // The lead-in keeps every look-back inside the block: with Nb = 4, Na = 2 and D = 10, P is 14,
  // and the earliest read, at i = 14, is 14 - 10 - 3 = 1.
  const std::int32_t P = (Nb > Na ? Nb : Na) + D;
  const std::int32_t T = N + P;
  const std::size_t count = static_cast<std::size_t>(L * T);

  double *s = static_cast<double *>(allocate(8 * count));
  double *y = static_cast<double *>(allocate(8 * count));

  for (std::int32_t j = 0; j < L; ++j) {
    double *sj = s + static_cast<std::size_t>(T) * j;
    double *yj = y + static_cast<std::size_t>(T) * j;
    const double *xj = x + static_cast<std::size_t>(N) * j;
    for (std::int32_t i = 0; i < P; ++i) sj[i] = 0.0;
    for (std::int32_t n = 0; n < N; ++n) sj[P + n] = xj[n];
    for (std::int32_t i = 0; i < T; ++i) yj[i] = 0.0;
  }

  for (std::int32_t i = P; i < T; ++i) {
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
    // Needs its own loop, since each line's feedback sums the outputs of all lines at i. It is
    // added to the input already stored at i, which a line of delay d (1 or more) first reads d
    // steps later.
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
      // Lines are added to what ysum already holds, so it must come in zeroed to end as their
      // plain sum; null skips it.
      if (ysum) ysum[n] = ysum[n] + v;
      Y[n + static_cast<std::size_t>(N) * j] = v;
    }
  }

  release(s);
  release(y);
}
