// The yardstick: the network run by core's general kernel, the recursion
// exactly as written, one sample of every line at a time over whole
// histories, through the same allocation contract as runDelayNetwork.
// Called directly rather than by asking runDelayNetworkOn for no target,
// since that still gives a single line the line kernel.
#ifndef QUORVANE_BENCH_STRAIGHTFORWARD_H
#define QUORVANE_BENCH_STRAIGHTFORWARD_H

#include "core/delay_network.h"

// runDelayNetwork's contract, for networks whose delays are all below N
// (every benchmark network's), so that the shape is the network's own.
void runStraightforward(const double *x, std::int32_t N, std::int32_t L, const std::int32_t *d,
                        const double *b, std::int32_t Nb, const double *a, std::int32_t Na,
                        const double *A, double *Y, double *ysum, DelayNetworkAllocate allocate,
                        DelayNetworkRelease release);

#endif
