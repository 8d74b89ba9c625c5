// Inside the sample loop: the ways it can run one network. Not part of the
// module's interface; the tests include it to force each way in turn.
//
// Every path computes the same numbers bit for bit (see delay_network.cpp
// for the rules they share); they differ only in how they order the work
// and use the two scratch blocks.
#ifndef QUORVANE_CORE_DELAY_NETWORK_PATHS_H
#define QUORVANE_CORE_DELAY_NETWORK_PATHS_H

#include <cstddef>
#include <cstdint>

#include "delay_network.h"

enum DelayNetworkPath {
  delayNetworkGeneral,  // one sample at a time, any shape
  delayNetworkSse2,     // blocks of samples, two lanes per vector
  delayNetworkAvx2,     // blocks of samples, four lanes per vector
};

// The arguments of one call and the sizes derived from them.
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

// The path the processor and operating system allow at best: AVX2 when the
// processor has it and the system saves its registers, SSE2 otherwise.
// Asked afresh on every call (cpuid and xgetbv cost next to nothing).
DelayNetworkPath fastestSupportedPath();

// runDelayNetwork with the path named rather than chosen. A blocked path
// whose preconditions do not hold for this network (or which the processor
// lacks) falls back to the general one. Returns the path that ran.
DelayNetworkPath runDelayNetworkOn(DelayNetworkPath wanted, const double *x,
                                   std::int32_t N, std::int32_t L,
                                   const std::int32_t *d, const double *b,
                                   std::int32_t Nb, const double *a,
                                   std::int32_t Na, const double *A, double *Y,
                                   double *ysum, DelayNetworkAllocate allocate,
                                   DelayNetworkRelease release);

// The paths themselves, on the two blocks runDelayNetwork took (s and y,
// 8*L*T bytes each, contents undefined). A blocked path returns false,
// having written nothing but scratch, when the network does not suit it.
void runGeneralPath(const NetworkShapeArgs &net, double *s, double *y);
bool runBlockedSse2(const NetworkShapeArgs &net, double *s, double *y);
bool runBlockedAvx2(const NetworkShapeArgs &net, double *s, double *y);

#endif
