// Four lanes, for processors and systems with AVX2.
#include "core/targets/processor_support.h"
#include "core/targets/target_pragmas.h"
#include "core/targets/target_row.h"

#if defined(__x86_64__) || defined(__i386__)

// The lanes and kernel headers must follow this line, since only functions defined inside the
// region are compiled for AVX2.
QUORVANE_TARGET_BEGIN("avx2")
#include "core/targets/lanes_vector4-inl.h"
#include "core/kernels/target_kernels-inl.h"
namespace {
typedef KernelConfiguration<Vector4Lanes> Avx2Kernels;
void runAvx2(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
             double *s, double *y) {
  Avx2Kernels::run(call, shape, choice, s, y);
}
}  // namespace
// Closed before avx2Target because targetTable calls that on any x86 processor, with or without
// AVX2.
QUORVANE_TARGET_END

Target avx2Target() { return targetRow<Avx2Kernels>("avx2", processorAvx2, runAvx2, false); }

#endif
