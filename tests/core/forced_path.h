// The sample loop on one named path, for the tests that hold each path
// against the reference; it keeps what actually ran, so that a silent
// fallback cannot pass for the path asked for.
#ifndef QUORVANE_TESTS_CORE_FORCED_PATH_H
#define QUORVANE_TESTS_CORE_FORCED_PATH_H

#include <cstdint>

#include "delay_network_paths.h"

// The path the next runForced call asks for, and what its last call ran.
extern DelayNetworkPath forcedPath;
extern DelayNetworkRun forcedRun;

// runDelayNetwork's parameters, so that runCore can call it in its place.
void runForced(const double *x, std::int32_t N, std::int32_t L,
               const std::int32_t *d, const double *b, std::int32_t Nb,
               const double *a, std::int32_t Na, const double *A, double *Y,
               double *ysum, DelayNetworkAllocate allocate,
               DelayNetworkRelease release);

// Doubles per vector on a vector path.
int lanesOf(DelayNetworkPath path);

#endif
