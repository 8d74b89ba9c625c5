// The kernels that need no target: they run in scalars at the baseline
// flags, on any processor.
#ifndef QUORVANE_CORE_KERNELS_SCALAR_KERNELS_H
#define QUORVANE_CORE_KERNELS_SCALAR_KERNELS_H

#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"

// The recursion exactly as written, on the two blocks: any shape.
void runGeneralKernel(const NetworkCall &call, const NetworkShape &shape, double *s, double *y);

// A single line (L = 1), in the copy choice.fixedOrder names.
void runLineKernel(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                   double *s, double *y);

#endif
