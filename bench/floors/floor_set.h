// The floors' loops as each entry of core/targets/ compiles them
// (floor_body-inl.h) and as scalar.cpp does, and the arguments they take. Everything goes by reference or through memory, so that no vector
// passes between functions compiled for different instruction sets.
#ifndef QUORVANE_BENCH_FLOORS_FLOOR_SET_H
#define QUORVANE_BENCH_FLOORS_FLOOR_SET_H

#include <cstddef>
#include <cstdint>

#include "core/targets/target_list.h"

// One vector of lines' filter recursion, steps outputs long.
struct RecursionRun {
  const double *a;  // Na vectors: a(j, k) of the vector's lines, the first
                    // the reciprocals of a(j, 0) when `multiplies`
  bool multiplies;
  const double *num;  // numeratorRing vectors: numerator sums, cycled
  long steps;
  double *last;  // one vector: the chain's last outputs
};
const int numeratorRing = 64;
const std::int32_t mostRecursionTerms = 8;

// Independent multiply and add chains, iterations long.
struct PeakRun {
  const double *seed;  // five vectors: factor, step, spread, first product, first sum
  long iterations;
  double *sink;  // 2 * peakChains vectors: where the chains end
};

// x copied to Y, a block of samples of every line in turn.
struct MemoryRun {
  const double *x;
  double *Y;  // aligned to 64 bytes
  std::size_t N, L;
  std::size_t block;   // samples of one line per visit
  bool blockKernel;    // prefetches as the block kernel does
  bool streaming;      // whole 64-byte lines of Y stored past the cache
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
                          // the divisor (its reciprocal when `multiplies`)
  bool multiplies;
  long steps;
  double *last;  // the chain's last output
};

struct FloorSet {
  const char *name;  // the entry's, as its row's; "scalar"
  std::int32_t lanes, peakChains;
  bool (*recursion)(const RecursionRun &run, std::int32_t Na);  // false: no chain for Na
  void (*peak)(const PeakRun &run);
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
