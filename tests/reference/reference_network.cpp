#include "reference_network.h"

#include <algorithm>

// Compiled with FMA contraction off (see tests/CMakeLists.txt), so each
// line below is exactly the rounded operations it shows.
ReferenceOutput referenceRun(const ReferenceNetwork &net) {
  ReferenceBlock whole;
  whole.N = net.N;
  whole.b = net.b;
  whole.a = net.a;
  whole.A = net.A;
  return referenceRunBlocks(net, {whole}, {});
}

ReferenceOutput referenceRunBlocks(const ReferenceNetwork &net,
                                   const std::vector<ReferenceBlock> &blocks,
                                   const std::vector<double> &history) {
  const std::int32_t N = net.N, L = net.L, Nb = net.Nb, Na = net.Na;
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j) D = std::max(D, net.d[j]);
  const std::int32_t P = std::max(Nb, Na) + D;
  const std::int32_t T = N + P;

  auto xAt = [&](std::int32_t n, std::int32_t j) { return net.x[n + std::size_t(N) * j]; };
  auto at = [&](const std::vector<double> &matrix, std::int32_t j, std::int32_t k) {
    return matrix[j + std::size_t(L) * k];
  };
  // How many inputs line j's numerator reads from before time i.
  auto inputsKept = [&](std::int32_t j) { return Nb > 0 ? net.d[j] + Nb - 1 : 0; };

  // s[j][i] and y[j][i]: line j's input and filter output at time i, the
  // signal starting at i = P. Built line by line: with no lines, no history
  // is ever made, however long T is.
  std::vector<std::vector<double>> s(L), y(L);
  for (std::int32_t j = 0; j < L; ++j) {
    s[j].assign(T, 0.0);
    y[j].assign(T, 0.0);
    for (std::int32_t n = 0; n < N; ++n) s[j][P + n] = xAt(n, j);
  }
  // The history given fills the times just before the signal.
  if (!history.empty()) {
    std::size_t next = 0;
    for (std::int32_t j = 0; j < L; ++j)
      for (std::int32_t q = inputsKept(j); q > 0; --q) s[j][P - q] = history[next++];
    for (std::int32_t j = 0; j < L; ++j)
      for (std::int32_t q = Na - 1; q > 0; --q) y[j][P - q] = history[next++];
  }

  std::int32_t i = P;
  for (const ReferenceBlock &block : blocks) {
    for (std::int32_t n = 0; n < block.N; ++n, ++i) {
      for (std::int32_t j = 0; j < L; ++j) {
        double num = 0.0;
        for (std::int32_t k = 0; k < Nb; ++k) {
          const double term = at(block.b, j, k) * s[j][i - net.d[j] - k];
          num = num + term;
        }
        double rec = 0.0;
        for (std::int32_t k = 1; k < Na; ++k) {
          const double term = at(block.a, j, k) * y[j][i - k];
          rec = rec + term;
        }
        const double diff = num - rec;
        y[j][i] = diff / at(block.a, j, 0);
      }
      for (std::int32_t j = 0; j < L; ++j) {
        double fb = 0.0;
        for (std::int32_t k = 0; k < L; ++k) {
          const double term = at(block.A, j, k) * y[k][i];
          fb = fb + term;
        }
        s[j][i] = fb + s[j][i];
      }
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
  for (std::int32_t j = 0; j < L; ++j)
    for (std::int32_t q = inputsKept(j); q > 0; --q) out.history.push_back(s[j][T - q]);
  for (std::int32_t j = 0; j < L; ++j)
    for (std::int32_t q = Na - 1; q > 0; --q) out.history.push_back(y[j][T - q]);
  return out;
}
