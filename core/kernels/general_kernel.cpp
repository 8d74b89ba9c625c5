// The general kernel: the loop exactly as the recursion reads, one sample
// at a time, all lines' filters first, then all lines' feedback. It takes
// any shape, including delay-0 lines and single lines, and serves as the
// yardstick the other kernels must match bit for bit.
//
// Layout: s(i, j) at s[i + T*j] and y(i, j) at y[i + T*j], whole histories.
// A carried history (network_history.h) ends the lead-in, and the input
// history handed out is the end of each line's s.
//
// The recursion sum starts from a +0 the compiler cannot see
// (run_time_zero.h): subtracting it when Na = 1 gives -0 for a +0
// numerator when rounding toward minus infinity, as the loop does.
#include "core/kernels/network_history.h"
#include "core/kernels/run_time_zero.h"
#include "core/kernels/scalar_kernels.h"

void runGeneralKernel(const NetworkCall &call, const NetworkShape &shape, double *s, double *y) {
  const std::int32_t N = shape.N, L = shape.L, Nb = shape.Nb, Na = shape.Na;
  const std::int32_t P = shape.P, T = shape.T;
  const double *b = call.b, *a = call.a, *A = call.A;
  const std::int32_t *d = shape.d;
  const double recursionStart = runTimeZero();
  const std::size_t outputHistory = static_cast<std::size_t>(inputHistoryTotal(L, d, Nb));
  const std::int32_t outputCount = Na - 1;

  // The lead-in, the silence before the signal: P silent samples, ending
  // in the carried history where there is one, then the signal; outputs
  // start silent or from their history.
  std::size_t inputHistory = 0;
  for (std::int32_t j = 0; j < L; ++j) {
    double *sj = s + static_cast<std::size_t>(T) * j;
    double *yj = y + static_cast<std::size_t>(T) * j;
    const double *xj = call.x + static_cast<std::size_t>(N) * j;
    for (std::int32_t i = 0; i < P; ++i) sj[i] = 0.0;
    for (std::int32_t n = 0; n < N; ++n) sj[P + n] = xj[n];
    for (std::int32_t i = 0; i < T; ++i) yj[i] = 0.0;
    const std::int32_t inputCount = inputHistoryLength(d[j], Nb);
    if (call.historyIn) {
      fillLeadIn(sj, -1, P, call.historyIn + inputHistory, inputCount);
      fillLeadIn(yj, -1, P, call.historyIn + outputHistory + std::size_t(outputCount) * j,
                 outputCount);
    }
    inputHistory += static_cast<std::size_t>(inputCount);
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
      double rec = recursionStart;
      for (std::int32_t k = 1; k < Na; ++k)
        rec += a[j + static_cast<std::size_t>(L) * k] * yj[i - k];
      yj[i] = (num - rec) / a[j];
    }
    // Feedback stage: needs every line's y(i) from the stage above.
    for (std::int32_t j = 0; j < L; ++j) {
      double fb = 0.0;
      for (std::int32_t k = 0; k < L; ++k)
        fb += A[j + static_cast<std::size_t>(L) * k] * y[i + static_cast<std::size_t>(T) * k];
      double &sij = s[i + static_cast<std::size_t>(T) * j];
      sij = fb + sij;
    }
  }

  for (std::int32_t n = 0; n < N; ++n) {
    for (std::int32_t j = 0; j < L; ++j) {
      const double v = y[P + n + static_cast<std::size_t>(T) * j];
      if (call.ysum) call.ysum[n] = call.ysum[n] + v;
      call.Y[n + static_cast<std::size_t>(N) * j] = v;
    }
  }

  if (call.historyOut) {
    std::size_t at = 0;
    for (std::int32_t j = 0; j < L; ++j) {
      const std::int32_t count = inputHistoryLength(d[j], Nb);
      takeEnd(s + static_cast<std::size_t>(T) * j, -1, T, call.historyOut + at, count);
      at += static_cast<std::size_t>(count);
    }
  }
}
