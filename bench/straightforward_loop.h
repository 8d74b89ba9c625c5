// The sample loop written the plain way, one sample at a time with whole
// histories, kept here as the yardstick the benchmark measures the shipped
// loop against. Same arguments and allocation contract as runDelayNetwork.
#ifndef QUORVANE_BENCH_STRAIGHTFORWARD_LOOP_H
#define QUORVANE_BENCH_STRAIGHTFORWARD_LOOP_H

#include "delay_network.h"

void runStraightforward(const double *x, std::int32_t N, std::int32_t L,
                        const std::int32_t *d, const double *b, std::int32_t Nb,
                        const double *a, std::int32_t Na, const double *A,
                        double *Y, double *ysum, DelayNetworkAllocate allocate,
                        DelayNetworkRelease release);

#endif
