// The networks the benchmark renders: 10 s at 48 kHz, delays spread from a
// few hundred to a few thousand samples, absorption filters set for a 2 s
// reverberation time, and a random orthogonal feedback matrix.
#ifndef QUORVANE_BENCH_BENCH_NETWORK_H
#define QUORVANE_BENCH_BENCH_NETWORK_H

#include <cstdint>
#include <vector>

struct BenchCase {
  std::int32_t L;
  std::int32_t order;  // Nb = Na = order
};

struct BenchNetwork {
  std::int32_t N, L, Nb, Na;
  std::vector<double> x, b, a, A;
  std::vector<std::int32_t> d;
};

const double benchSampleRate = 48000.0;
const double benchSeconds = 10.0;

BenchNetwork makeBenchNetwork(const BenchCase &c);

// Multiply-add pairs per sample: numerator, recursion and feedback sums.
double multiplyAddsPerSample(const BenchNetwork &net);

#endif
