#include "reference_network.h"

#include <algorithm>

// Compiled with FMA contraction off (see tests/CMakeLists.txt), so each
// line below is exactly the rounded operations it shows.
ReferenceOutput referenceRun(const ReferenceNetwork &net) {
  const std::int32_t N = net.N, L = net.L, Nb = net.Nb, Na = net.Na;
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j) D = std::max(D, net.d[j]);
  const std::int32_t P = std::max(Nb, Na) + D;
  const std::int32_t T = N + P;

  auto xAt = [&](std::int32_t n, std::int32_t j) { return net.x[n + std::size_t(N) * j]; };
  auto bAt = [&](std::int32_t j, std::int32_t k) { return net.b[j + std::size_t(L) * k]; };
  auto aAt = [&](std::int32_t j, std::int32_t k) { return net.a[j + std::size_t(L) * k]; };
  auto AAt = [&](std::int32_t j, std::int32_t k) { return net.A[j + std::size_t(L) * k]; };

  // s[j][i] and y[j][i]: line j's input and filter output at time i.
  // Built line by line: with no lines, no history is ever made, however
  // long T is.
  std::vector<std::vector<double>> s(L), y(L);
  for (std::int32_t j = 0; j < L; ++j) {
    s[j].assign(T, 0.0);
    y[j].assign(T, 0.0);
    for (std::int32_t n = 0; n < N; ++n) s[j][P + n] = xAt(n, j);
  }

  for (std::int32_t i = P; i < T; ++i) {
    for (std::int32_t j = 0; j < L; ++j) {
      double num = 0.0;
      for (std::int32_t k = 0; k < Nb; ++k) {
        const double term = bAt(j, k) * s[j][i - net.d[j] - k];
        num = num + term;
      }
      double rec = 0.0;
      for (std::int32_t k = 1; k < Na; ++k) {
        const double term = aAt(j, k) * y[j][i - k];
        rec = rec + term;
      }
      const double diff = num - rec;
      y[j][i] = diff / aAt(j, 0);
    }
    for (std::int32_t j = 0; j < L; ++j) {
      double fb = 0.0;
      for (std::int32_t k = 0; k < L; ++k) {
        const double term = AAt(j, k) * y[k][i];
        fb = fb + term;
      }
      s[j][i] = fb + s[j][i];
    }
  }

  ReferenceOutput out;
  out.Y.assign(std::size_t(N) * L, 0.0);
  out.ysum.assign(N, 0.0);
  for (std::int32_t n = 0; n < N; ++n)
    for (std::int32_t j = 0; j < L; ++j) {
      out.ysum[n] = out.ysum[n] + y[j][P + n];
      out.Y[n + std::size_t(N) * j] = y[j][P + n];
    }
  return out;
}
