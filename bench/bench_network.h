// The networks the benchmark renders: 10 s at 48 kHz, absorption filters
// set for a 2 s reverberation time along each line's delay, and a random
// orthogonal feedback matrix. The delays follow one of a few patterns, each
// standing for a kind of design users make.
#ifndef QUORVANE_BENCH_BENCH_NETWORK_H
#define QUORVANE_BENCH_BENCH_NETWORK_H

#include <cstdint>
#include <string>
#include <vector>

enum class DelayPattern {
  spread,        // a few hundred to a few thousand samples, geometric
  fromZero,      // 0 to 400 samples, evenly spaced: line 0 has no delay
  shortAndLong,  // three lines of 1-3 samples among long ones (see below)
};

struct BenchCase {
  std::int32_t L;
  std::int32_t order;  // Nb = Na = order
  DelayPattern delays;
};

// Every case the benchmark times, in the order of its tables.
const std::vector<BenchCase> &benchCases();

// "L:16/order:2", with the delay pattern where it is not the spread one.
std::string caseName(const BenchCase &c);
// The delays in words, for the tables: "500-3000", "0-400", ...
std::string delaysText(const BenchCase &c);

struct BenchNetwork {
  std::int32_t N, L, Nb, Na;
  std::vector<double> x, b, a, A;
  std::vector<std::int32_t> d;
};

const double benchSampleRate = 48000.0;
const double benchSeconds = 10.0;
const std::int32_t benchSamples = 480000;  // benchSeconds at benchSampleRate

BenchNetwork makeBenchNetwork(const BenchCase &c);

// Multiply-add pairs per sample: numerator, recursion and feedback sums.
double multiplyAddsPerSample(const BenchCase &c);

// Bytes of the arguments and of the outputs of one render of c.
double inputBytes(const BenchCase &c);
double outputBytes(const BenchCase &c);

#endif
