// The one path every entry takes into the kernels: the two scratch blocks
// taken (or the caller's), the kernel chosen and run on a call's arrays,
// the blocks released. Internal to core/.
#ifndef QUORVANE_CORE_NETWORK_CALL_H
#define QUORVANE_CORE_NETWORK_CALL_H

#include <cstdint>

#include "core/delay_network.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"
#include "core/target_table.h"

// asked as chooseKernel takes it. A call with a history (call.historyIn or
// call.historyOut set) keeps its delays as given and gets a kernel that
// takes the history.
KernelChoice runNetworkCall(const TargetTable &table, std::int32_t asked, const NetworkCall &call,
                            std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                            std::int32_t Na, DelayNetworkAllocate allocate,
                            DelayNetworkRelease release);

// The same on the caller's two blocks, each delayNetworkScratchBytes long.
KernelChoice runOnScratch(const TargetTable &table, std::int32_t asked, const NetworkCall &call,
                          std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                          std::int32_t Na, double *s, double *y);

#endif
