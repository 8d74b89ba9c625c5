// How the per-sample kernel lays out its work in the two scratch blocks.
//
// The per-sample kernel is for narrow networks, whose lines all fit in a few
// vectors, and for wider ones with delays too short for blocks (the kernel
// chooser says which): it runs the recursion exactly as written, one
// sample at a time, with lanes across lines, whatever the delays (single
// lines have a scalar kernel of their own). A line's input is stored where
// its own
// numerator will read it: row q of the input ring holds, in lane j, what
// entered line j at time q - d(j) (times counted from the signal's start,
// modulo the ring), so one vector load per numerator term serves every
// line despite their different delays. A group's new inputs are
// scattered, one lane at a time, to the rows their delays point at.
// Lines of in-group delays (below W) never go to the ring: their numerators read
// a short history of whole input rows (the newest kept in a register), so
// that no input waits on a scattered store. Everything of one sample sits
// in one loop iteration, so the processor overlaps the other lines' work
// and the feedback with the recursion's divide.
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_PLAN_H
#define QUORVANE_CORE_KERNELS_SAMPLE_PLAN_H

#include <cstdint>

#include "core/kernels/network.h"

// The widest network the per-sample kernel takes: its tables hold L*L
// gains, which past this many lines no longer stay in cache.
const std::int32_t sampleKernelMostLines = 256;

struct SamplePlan {
  std::int32_t Lp;            // L rounded up to the vector width (row length)
  std::int32_t repeatedRows;  // Nb-1, or 0: see the ring below
  // s block: the input ring, ringRows rows of Lp, row q at
  // inputRows[(q & ringMask) * Lp]. Its last repeatedRows rows are
  // repeated just before row 0, so the Nb rows one numerator reads can be
  // addressed back from the newest without wrapping.
  double *inputRows;
  std::int32_t ringMask, ringRows;  // ringRows = ringMask + 1
  // y block, in this order:
  double *bRows;       // Nb rows of Lp: b(j, k) at bRows[k*Lp + j], 0 padded
  double *aRows;       // Na rows of Lp: a(j, k); padding lanes a divisor
                       // of 1, then +0 - (+0) (see SampleTables::fill)
  double *gainRows;    // Lp rows of Lp: A(j, k) at gainRows[k*Lp + j], 0 padded;
                       // the rows of padding lines k >= L hold -0
  double *outputRows;  // Na-1+W rows of Lp: the Na-1 outputs before a
                       // group of W samples, then the group's
  double *signalRows;  // W rows of Lp: a group's signal samples, row
                       // r lane j holding x(i0 + r - P, j), 0 padded
  // The newest inputs of every line, time t (not delay-shifted) at
  // historyRows[((t - P) & historyMask) * Lp]: what the lines of in-group
  // delays read, and the group's inputs the ring's scatter takes.
  double *historyRows;
  std::int32_t historyMask;
  // W rows of Lp: row e has every bit set in lane j when line j's delay is
  // e, and none elsewhere.
  std::uint64_t *delayMasks;
};

// Whether the layout for lanes of W doubles fits the two blocks (L*T
// doubles each): short signals leave too little room.
bool sampleLayoutFits(const NetworkShape &shape, std::int32_t W);

// The layout for lanes of W doubles, in blocks it fits.
SamplePlan planSample(const NetworkShape &shape, std::int32_t W, double *s, double *y);

#endif
