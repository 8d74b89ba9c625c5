// Eight lanes, for wide networks on processors and systems with AVX-512F
// (see target_kernels-inl.h for the configuration eight lanes get).
#include "core/targets/processor_support.h"
#include "core/targets/target_pragmas.h"
#include "core/targets/target_row.h"

#if defined(__x86_64__) || defined(__i386__)

QUORVANE_TARGET_BEGIN("avx512f")
#include "core/targets/lanes_vector8-inl.h"
#include "core/kernels/target_kernels-inl.h"
namespace {
typedef KernelConfiguration<Vector8Lanes> Avx512Kernels;
void runAvx512(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
               double *s, double *y) {
  Avx512Kernels::run(call, shape, choice, s, y);
}
}  // namespace
QUORVANE_TARGET_END

Target avx512Target() {
  return targetRow<Avx512Kernels>("avx512", processorAvx2 | processorAvx512, runAvx512, false);
}

#endif
