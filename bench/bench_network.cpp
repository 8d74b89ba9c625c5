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

// The shortest delay below any vector's width: lines of 1, 2 and 3 samples
// (a short-delay or physical-model design) among five long ones.
const std::int32_t shortAndLongDelays[] = {1, 2, 3, 557, 983, 1499, 2203, 2999};

std::vector<std::int32_t> delaysOf(const BenchCase &c) {
  const std::size_t L = static_cast<std::size_t>(c.L);
  std::vector<std::int32_t> d(L);
  for (std::size_t j = 0; j < L; ++j) {
    const double t = L > 1 ? double(j) / double(L - 1) : 0.0;
    switch (c.delays) {
      case DelayPattern::spread:  // geometric over 500 .. 3000, made odd
        d[j] = static_cast<std::int32_t>(500.0 * std::pow(6.0, t)) | 1;
        break;
      case DelayPattern::fromZero: d[j] = static_cast<std::int32_t>(std::lround(400.0 * t)); break;
      case DelayPattern::shortAndLong:
        d[j] = shortAndLongDelays[j % (sizeof shortAndLongDelays / sizeof shortAndLongDelays[0])];
        break;
      case DelayPattern::odd: d[j] = static_cast<std::int32_t>(2 * j + 1); break;
    }
  }
  return d;
}

}  // namespace

const std::vector<BenchCase> &renderCases() {
  static const std::vector<BenchCase> cases = {
      {4, 2, DelayPattern::spread},    {16, 2, DelayPattern::spread},
      {64, 2, DelayPattern::spread},   {4, 4, DelayPattern::spread},
      {16, 4, DelayPattern::spread},   {64, 4, DelayPattern::spread},
      {12, 2, DelayPattern::fromZero}, {8, 2, DelayPattern::shortAndLong},
      {1, 2, DelayPattern::spread},    {32, 2, DelayPattern::fromZero},
  };
  return cases;
}

// One line of two samples takes the general kernel in either loop, so the
// difference is the call's own cost; four lines of 16 samples and 16 of 64
// take the baseline target's per-sample kernel without asking the
// processor; 16 lines of 1024 ask it, and run on the widest row.
const std::vector<BenchCase> &smallCallCases() {
  static const std::vector<BenchCase> cases = {
      {1, 2, DelayPattern::odd, 2},
      {4, 2, DelayPattern::odd, 16},
      {16, 2, DelayPattern::odd, 64},
      {16, 2, DelayPattern::odd, 1024},
  };
  return cases;
}

std::string caseName(const BenchCase &c) {
  std::string name = "L:" + std::to_string(c.L) + "/order:" + std::to_string(c.order);
  if (c.delays == DelayPattern::fromZero) name += "/delays:0-400";
  if (c.delays == DelayPattern::shortAndLong) name += "/delays:1-3+long";
  if (c.delays == DelayPattern::odd) name += "/delays:odd";
  if (c.N != benchSamples) name += "/N:" + std::to_string(c.N);
  return name;
}

std::string delaysText(const BenchCase &c) {
  const std::vector<std::int32_t> d = delaysOf(c);
  std::string text;
  if (c.delays == DelayPattern::shortAndLong || c.delays == DelayPattern::odd) {
    for (std::int32_t v : d) text += (text.empty() ? "" : ", ") + std::to_string(v);
    return text;
  }
  text = std::to_string(d.front());
  if (d.back() != d.front()) text += "-" + std::to_string(d.back());
  return text;
}

BenchNetwork makeBenchCoefficients(const BenchCase &c) {
  BenchNetwork net;
  net.N = c.N;
  net.L = c.L;
  net.Nb = net.Na = c.order;
  const std::size_t L = static_cast<std::size_t>(c.L);
  std::mt19937 rng(1234 + c.L);

  net.d = delaysOf(c);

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
  return net;
}

BenchNetwork makeBenchNetwork(const BenchCase &c) {
  BenchNetwork net = makeBenchCoefficients(c);
  const std::size_t L = static_cast<std::size_t>(c.L);

  // White noise on every line: a cheap generator, the values are immaterial.
  net.x.resize(static_cast<std::size_t>(net.N) * L);
  std::uint64_t state = 88172645463325252ull;
  for (double &v : net.x) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    v = double(state >> 11) * 0x1p-53 - 0.5;
  }
  return net;
}
