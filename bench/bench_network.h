// The networks the benchmark renders: absorption filters set for a 2 s
// reverberation time along each line's delay, and a random orthogonal
// feedback matrix. The delays follow one of a few patterns, each standing
// for a kind of design users make.
#ifndef QUORVANE_BENCH_BENCH_NETWORK_H
#define QUORVANE_BENCH_BENCH_NETWORK_H

#include <cstdint>
#include <string>
#include <vector>

const double benchSampleRate = 48000.0;
const std::int32_t benchSamples = 480000;  // 10 s at benchSampleRate

enum class DelayPattern {
  spread,        // a few hundred to a few thousand samples, geometric
  fromZero,      // 0 to 400 samples, evenly spaced: line 0 has no delay
  shortAndLong,  // three lines of 1-3 samples among long ones (see below)
  odd,           // 1, 3, 5, ...: short enough for the small calls' signals
};

struct BenchCase {
  std::int32_t L;
  std::int32_t order;  // Nb = Na = order
  DelayPattern delays;
  std::int32_t N = benchSamples;
};

// The renders the benchmark times, in the order of its tables: 10 s of
// signal each.
const std::vector<BenchCase> &renderCases();
// The small calls, timed per call: a host calling on short buffers.
const std::vector<BenchCase> &smallCallCases();

// "L:16/order:2", with the delay pattern where it is not the spread one and
// N where it is not benchSamples.
std::string caseName(const BenchCase &c);
// The delays in words: "501-2999", "0-400", "1, 2, 3, 557, ...".
std::string delaysText(const BenchCase &c);

struct BenchNetwork {
  std::int32_t N, L, Nb, Na;
  std::vector<double> x, b, a, A;
  std::vector<std::int32_t> d;
};

BenchNetwork makeBenchNetwork(const BenchCase &c);
// The same network without its signal (x empty): what a benchmark needs
// to know of a case's shape when it is registered, before any network is
// kept.
BenchNetwork makeBenchCoefficients(const BenchCase &c);

#endif
