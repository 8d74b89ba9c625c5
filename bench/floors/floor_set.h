// The floors' loops as each entry of core/targets/ compiles them
// (floor_body-inl.h) and as scalar.cpp does, and the arguments they take. Everything goes by reference or through memory, so that no vector
// passes between functions compiled for different instruction sets.
#ifndef QUORVANE_BENCH_FLOORS_FLOOR_SET_H
#define QUORVANE_BENCH_FLOORS_FLOOR_SET_H

#include <cstddef>
#include <cstdint>

#include "core/targets/target_list.h"

// What stands for the division by a(j, 0) on a chain: the division, a
// multiply by its exact reciprocal (a power of two), or nothing (a(j, 0)
// = 1: x / 1 has the bits of x for every x, and a NaN stays a NaN).
enum class Divisor { divides, multiplies, dropped };

// One vector of lines' filter recursion, steps outputs long.
struct RecursionRun {
  const double *a;  // Na vectors: a(j, k) of the vector's lines, the first
                    // the reciprocals of a(j, 0) unless they divide
  Divisor divisor;
  const double *num;  // numeratorRing vectors: numerator sums, cycled
  long steps;
  double *last;  // one vector: the chain's last outputs
};
const int numeratorRing = 64;
const std::int32_t mostRecursionTerms = 8;

// `products` independent multiply chains beside `sums` independent add
// chains, iterations long: one chain of one kind times that operation's
// latency, many of one kind its throughput, both kinds the multiply-add
// peak: either count 0, or both the same, each at most mostPeakChains.
struct PeakRun {
  const double *seed;  // five vectors: factor, step, spread, first product, first sum
  long iterations;
  std::int32_t products, sums;
  double *sink;  // 2 * mostPeakChains vectors: where the chains end
};
const std::int32_t mostPeakChains = 16;

// The bytes a render must move, once each, in order: x (N x L) read and
// copied to Y, and ysum (N) written.
struct MemoryRun {
  const double *x;
  double *Y, *ysum;  // Y aligned to 64 bytes
  std::size_t count, N;  // count = N * L
  bool streaming;      // whole 64-byte lines stored past the cache
  const double *zero;  // one vector of +0
};

// One line's loop-carried cycle through its feedback and its numerator
// (floors.cpp says which operations), traversed steps times.
struct ChainRun {
  // feedbackAdds + numeratorAdds + 1 values, the operands off the chain:
  // the feedback's other terms and the input sample, the numerator's other
  // terms, and the recursion's sum.
  const double *addends;
  std::int32_t feedbackAdds, numeratorAdds;
  const double *factors;  // three: the feedback gain, the numerator tap and
                          // the divisor (its reciprocal unless it divides)
  Divisor divisor;
  long steps;
  double *last;  // the chain's last output
};

struct FloorSet {
  const char *name;  // the entry's, as its row's; "scalar"
  std::int32_t lanes, registers;
  bool (*recursion)(const RecursionRun &run, std::int32_t Na);  // false: no chain for Na
  bool (*peak)(const PeakRun &run);  // false: no loop for those counts
  void (*memory)(const MemoryRun &run);
};

// One per entry of core/targets/target_list.h (NAMEFloors), each only for
// a processor that has it, and the scalar set for the general and line
// kernels.
#define QUORVANE_DECLARE_FLOORS(entry) FloorSet entry##Floors();
QUORVANE_TARGETS(QUORVANE_DECLARE_FLOORS)
FloorSet scalarFloors();

// The chain in scalars, as the baseline compiles them: it is one line's
// operations in turn, with no lanes to fill.
void chainFloor(const ChainRun &run);

#endif
