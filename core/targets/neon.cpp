// Two lanes on arm64: NEON is part of every arm64 processor, so the row
// needs nothing asked. The same kernels as on x86 over the same two-lane
// type: the same sums in the same order, and so the same bits.
#include "core/targets/target_row.h"

#if defined(__aarch64__)

#include "core/targets/lanes_vector2-inl.h"
#include "core/kernels/target_kernels-inl.h"

namespace {
typedef KernelConfiguration<Vector2Lanes> NeonKernels;
void runNeon(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
             double *s, double *y) {
  NeonKernels::run(call, shape, choice, s, y);
}
}  // namespace

Target neonTarget() { return targetRow<NeonKernels>("neon", 0, runNeon, false); }

#endif
