// The reference every test compares against: the network written as plainly
// as possible, one scalar operation at a time, in the documented orders.
// Slow on purpose; nothing here may be optimised.
#ifndef QUORVANE_TESTS_REFERENCE_NETWORK_H
#define QUORVANE_TESTS_REFERENCE_NETWORK_H

#include <cstdint>
#include <vector>

struct ReferenceNetwork {
  std::int32_t N = 0, L = 0, Nb = 0, Na = 1;
  std::vector<double> x;        // N x L, column-major
  std::vector<std::int32_t> d;  // L delays
  std::vector<double> b;        // L x Nb
  std::vector<double> a;        // L x Na
  std::vector<double> A;        // L x L
};

struct ReferenceOutput {
  std::vector<double> Y;     // N x L
  std::vector<double> ysum;  // N
  // What the samples after the signal read of it, in the order the loop
  // carries it: per line its last d + Nb - 1 inputs s (none when Nb is 0),
  // oldest first; then per line its last Na - 1 outputs y, oldest first.
  std::vector<double> history;
};

// One block of a signal rendered in blocks: its length, and the b, a and A
// its samples use (the network's sizes).
struct ReferenceBlock {
  std::int32_t N = 0;
  std::vector<double> b, a, A;
};

// A network written out by hand, its fields in the order they stand.
inline ReferenceNetwork referenceNetwork(std::int32_t N, std::int32_t L, std::int32_t Nb,
                                         std::int32_t Na, std::vector<double> x,
                                         std::vector<std::int32_t> d, std::vector<double> b,
                                         std::vector<double> a, std::vector<double> A) {
  ReferenceNetwork net;
  net.N = N;
  net.L = L;
  net.Nb = Nb;
  net.Na = Na;
  net.x = x;
  net.d = d;
  net.b = b;
  net.a = a;
  net.A = A;
  return net;
}

ReferenceOutput referenceRun(const ReferenceNetwork &net);

// The network over net.x (net.N samples) from a history (in the order
// above; empty: silence), each sample with the coefficients of the block
// it falls in: the blocks' lengths add up to net.N, and net.b, net.a and
// net.A are not read. referenceRun is this with one block and silence.
ReferenceOutput referenceRunBlocks(const ReferenceNetwork &net,
                                   const std::vector<ReferenceBlock> &blocks,
                                   const std::vector<double> &history);

#endif
