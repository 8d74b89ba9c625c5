#include "bench_network.h"

#include <cmath>
#include <random>

namespace {

// Modified Gram-Schmidt on a Gaussian matrix: a dense orthogonal matrix,
// the usual lossless feedback of a delay network.
std::vector<double> orthogonalMatrix(std::int32_t L, std::mt19937 &rng) {
  std::normal_distribution<double> gauss;
  std::vector<double> Q(static_cast<std::size_t>(L) * L);
  for (double &v : Q) v = gauss(rng);
  for (std::int32_t c = 0; c < L; ++c) {
    double *q = &Q[static_cast<std::size_t>(L) * c];
    for (std::int32_t p = 0; p < c; ++p) {
      const double *e = &Q[static_cast<std::size_t>(L) * p];
      double dot = 0;
      for (std::int32_t r = 0; r < L; ++r) dot += e[r] * q[r];
      for (std::int32_t r = 0; r < L; ++r) q[r] -= dot * e[r];
    }
    double norm = 0;
    for (std::int32_t r = 0; r < L; ++r) norm += q[r] * q[r];
    norm = std::sqrt(norm);
    for (std::int32_t r = 0; r < L; ++r) q[r] /= norm;
  }
  return Q;
}

}  // namespace

BenchNetwork makeBenchNetwork(const BenchCase &c) {
  BenchNetwork net;
  net.N = static_cast<std::int32_t>(benchSeconds * benchSampleRate);
  net.L = c.L;
  net.Nb = net.Na = c.order;
  const std::size_t L = static_cast<std::size_t>(c.L);
  std::mt19937 rng(1234 + c.L);

  // Delays spread geometrically over 500 .. 3000 samples, made odd.
  net.d.resize(L);
  for (std::size_t j = 0; j < L; ++j) {
    const double t = L > 1 ? double(j) / double(L - 1) : 0.0;
    net.d[j] = static_cast<std::int32_t>(500.0 * std::pow(6.0, t)) | 1;
  }

  // Per line a lowpass made of (order - 1) equal first-order sections,
  // scaled to lose 60 dB in 2 s along the line's delay.
  const double pole = 0.3, t60 = 2.0;
  net.b.assign(L * c.order, 0.0);
  net.a.assign(L * c.order, 0.0);
  for (std::size_t j = 0; j < L; ++j) {
    const double gain = std::pow(10.0, -3.0 * net.d[j] / (benchSampleRate * t60));
    std::vector<double> num{1.0}, den{1.0};
    double scale = gain;
    for (std::int32_t s = 1; s < c.order; ++s) {
      std::vector<double> n2(num.size() + 1, 0.0), d2(den.size() + 1, 0.0);
      for (std::size_t k = 0; k < num.size(); ++k) {
        n2[k] += num[k];
        n2[k + 1] += num[k];
        d2[k] += den[k];
        d2[k + 1] -= pole * den[k];
      }
      num = n2;
      den = d2;
      scale *= (1.0 - pole) / 2.0;
    }
    for (std::int32_t k = 0; k < c.order; ++k) {
      net.b[j + L * k] = scale * num[k];
      net.a[j + L * k] = den[k];
    }
  }

  net.A = orthogonalMatrix(c.L, rng);

  // White noise on every line: a cheap generator, the values are immaterial.
  net.x.resize(static_cast<std::size_t>(net.N) * L);
  std::uint64_t state = 88172645463325252ull;
  for (double &v : net.x) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    v = double(state >> 11) * 0x1p-53 - 0.5;
  }
  return net;
}

double multiplyAddsPerSample(const BenchNetwork &net) {
  return double(net.L) * (net.Nb + (net.Na - 1) + net.L);
}
