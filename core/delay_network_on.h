// runDelayNetwork with a target asked for, reporting the whole choice it
// carried out: for the tests, which force every row in turn and read what
// ran, and for the benchmark. Not part of the module's interface.
#ifndef QUORVANE_CORE_DELAY_NETWORK_ON_H
#define QUORVANE_CORE_DELAY_NETWORK_ON_H

#include <cstdint>

#include "core/delay_network.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"
#include "core/target_table.h"

// asked as chooseKernel takes it: fastestTarget, a row of table, or
// noTarget for the general kernel.
KernelChoice runDelayNetworkOn(const TargetTable &table, std::int32_t asked, const double *x,
                               std::int32_t N, std::int32_t L, const std::int32_t *d,
                               const double *b, std::int32_t Nb, const double *a, std::int32_t Na,
                               const double *A, double *Y, double *ysum,
                               DelayNetworkAllocate allocate, DelayNetworkRelease release);

// The same on targetTable(), the rows an ordinary call chooses from.
KernelChoice runDelayNetworkOn(std::int32_t asked, const double *x, std::int32_t N, std::int32_t L,
                               const std::int32_t *d, const double *b, std::int32_t Nb,
                               const double *a, std::int32_t Na, const double *A, double *Y,
                               double *ysum, DelayNetworkAllocate allocate,
                               DelayNetworkRelease release);

// runDelayNetworkWithHistory, the same way, on a call's arrays
// (call.historyIn and call.historyOut as that function takes them).
KernelChoice runDelayNetworkWithHistoryOn(const TargetTable &table, std::int32_t asked,
                                          const NetworkCall &call, std::int32_t N, std::int32_t L,
                                          const std::int32_t *d, std::int32_t Nb, std::int32_t Na,
                                          DelayNetworkAllocate allocate,
                                          DelayNetworkRelease release);

#endif
