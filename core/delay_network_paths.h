// Inside the sample loop: the ways it can run one network. Not part of the
// module's interface; the tests and the benchmark include it to force each
// way in turn.
//
// Every path computes the same numbers bit for bit (see delay_network.cpp
// for the rules they share); they differ only in how they order the work
// and use the two scratch blocks.
#ifndef QUORVANE_CORE_DELAY_NETWORK_PATHS_H
#define QUORVANE_CORE_DELAY_NETWORK_PATHS_H

#include <cstddef>
#include <cstdint>

#include "delay_network.h"

// How a vector path orders the work; which one runs depends on the
// network's shape (see sample_plan.h and blocked_plan.h).
enum DelayNetworkKernel {
  delayNetworkScalarKernel,     // the general path
  delayNetworkSampleKernel,     // per sample, lanes across lines: narrow networks
  delayNetworkBlockKernel,      // blocks of samples: wide networks
  delayNetworkLineKernel,       // a single line, in scalars
};

// The arguments of one call and the sizes derived from them. The delays are
// those the loop uses, each at most N (see runDelayNetworkOn), and D, P
// and T follow from them: the blocks can be longer than L*T doubles, and
// nothing past L*T is any path's to use.
struct NetworkShapeArgs {
  const double *x;
  std::int32_t N, L;
  const std::int32_t *d;
  const double *b;
  std::int32_t Nb;
  const double *a;
  std::int32_t Na;
  const double *A;
  double *Y, *ysum;
  std::int32_t D, dMin;  // largest and smallest delay (0 when L is 0)
  std::int32_t P, T;     // lead-in and history length
};

// One row of the table of vector paths (vector_path_table.cpp): an
// instruction set, or portable lanes standing in for one, and the kernels
// compiled for it.
struct VectorPath {
  const char *name;
  std::int32_t lanes;      // doubles per vector
  std::int32_t registers;  // the vector registers its kernels are sized to
  // Whether this processor and operating system can run it; asked afresh on
  // every call (cpuid and xgetbv cost next to nothing).
  bool (*supported)();
  // Runs the network on the two blocks runDelayNetwork took (s and y,
  // 8*L*T bytes each, contents undefined) and returns the kernel that ran,
  // or delayNetworkScalarKernel, having written nothing but scratch, when
  // the network suits none of its kernels.
  DelayNetworkKernel (*run)(const NetworkShapeArgs &net, double *s, double *y);
  // The most lines its per-sample kernel holds in registers, for the
  // shortest delays (see sampleReach and runsPerSample). A path without one
  // (0) runs only networks the next path of its kind does not take per
  // sample: narrower ones leave most of each vector idle.
  std::int32_t sampleMostLines;
  // Portable lanes with the width and register budget of a native path,
  // so that its kernel configuration runs on any machine. Reached only by
  // forcing; never chosen.
  bool standIn;
};

inline VectorPath vectorPathRow(const char *name, std::int32_t lanes, std::int32_t registers,
                                std::int32_t sampleMostLines, bool (*supported)(),
                                DelayNetworkKernel (*run)(const NetworkShapeArgs &, double *,
                                                          double *),
                                bool standIn) {
  VectorPath row;
  row.name = name;
  row.lanes = lanes;
  row.registers = registers;
  row.supported = supported;
  row.run = run;
  row.sampleMostLines = sampleMostLines;
  row.standIn = standIn;
  return row;
}

// The most lines a per-sample kernel of mostLines takes from a network
// whose smallest delay is dMin: the block kernel runs blocks of at most
// half that delay, and the longer its blocks, the fewer lines the
// per-sample kernel is faster for. Measured side by side in four lanes
// (two where said): at 13 to 16 lines blocks win from a smallest delay of
// 16 (16 lines: 78 against 92 ns a sample; with a delay of 0, blocks of
// one sample took 318 against 69), at 9 to 12 from 64 (20-30 % less time
// than per sample; even at 32); up to 8 lines per sample is as fast as
// blocks or faster whatever the delays (7 and 8 lines in two lanes: 30-36
// against 35-166 ns below a delay of 64, even from it).
inline std::int32_t sampleReach(std::int32_t mostLines, std::int32_t dMin) {
  const std::int32_t reach = dMin < 16 ? 16 : dMin < 64 ? 12 : 8;
  return mostLines < reach ? mostLines : reach;
}

// The per-sample path takes networks of at most this many lines.
const std::int32_t samplePathMostLines = 256;

// Networks too wide for a per-sample kernel's registers run per sample all
// the same, through rows, while some delay is shorter than this: the block
// kernel's blocks (at most half the smallest delay) are then a few samples
// long and cost more per sample than the rows. Measured against blocks,
// ns a sample, first order, delays up to 3000: in four lanes with a
// smallest delay of 0, 17 lines 236 against 747, 32 lines 275 against 776,
// 64 lines 672 against 2106, 128 lines 2688 against 7411; with 8 about
// even (32 lines 264 against 266), with 16 blocks faster (258 against
// 214). In two lanes rows were faster up to 8 (12 lines 99 against 114)
// and even at 16.
const std::int32_t sampleRowsBelowDelay = 8;

// Whether a path whose per-sample kernel holds up to mostLines lines in
// registers (0: it has none) runs a network of L lines whose smallest
// delay is dMin per sample.
inline bool runsPerSample(std::int32_t mostLines, std::int32_t L, std::int32_t dMin) {
  if (mostLines == 0) return false;
  if (L <= sampleReach(mostLines, dMin)) return true;
  return L <= samplePathMostLines && dMin < sampleRowsBelowDelay;
}

// The vector paths built for this architecture, widest first; a native
// path before its stand-in of the same width.
const std::int32_t mostVectorPaths = 8;
struct VectorPathTable {
  VectorPath rows[mostVectorPaths];
  std::int32_t count;
};
VectorPathTable vectorPathTable();

// A row's index by name, or noVectorPath.
const std::int32_t noVectorPath = -1;
// Asks for the first native row, whatever the table holds.
const std::int32_t fastestVectorPath = -2;
std::int32_t findVectorPath(const VectorPathTable &table, const char *name);

// The row a network of L lines whose smallest delay is dMin runs on when
// `wanted` is asked for: the first row from `wanted` on, of its kind
// (native or stand-in), that the processor supports and that takes the
// network; noVectorPath when none does. runDelayNetwork asks for
// fastestVectorPath.
std::int32_t pathFor(const VectorPathTable &table, std::int32_t wanted, std::int32_t L,
                     std::int32_t dMin);

// What one call ran: a row of the table and one of its kernels, or
// noVectorPath and the scalar kernel for the general path.
struct DelayNetworkRun {
  std::int32_t path;
  DelayNetworkKernel kernel;
};

// runDelayNetwork with a row of the table asked for (see pathFor); a vector
// path that does not suit this network, or noVectorPath, runs the general
// path. Returns what ran.
DelayNetworkRun runDelayNetworkOn(std::int32_t wanted, const double *x,
                                   std::int32_t N, std::int32_t L,
                                   const std::int32_t *d, const double *b,
                                   std::int32_t Nb, const double *a,
                                   std::int32_t Na, const double *A, double *Y,
                                   double *ysum, DelayNetworkAllocate allocate,
                                   DelayNetworkRelease release);

// The general path: the recursion exactly as written, on the two blocks.
void runGeneralPath(const NetworkShapeArgs &net, double *s, double *y);

// A single line (single_line_path.cpp); false, having written nothing, for
// any other network or very few samples.
bool runSingleLinePath(const NetworkShapeArgs &net, double *s, double *y);

#endif
