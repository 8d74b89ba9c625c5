// Two lanes on x86: SSE2 is part of every processor this module is built
// for, so the row needs nothing asked.
#include "core/targets/target_row.h"

#if defined(__x86_64__) || defined(__i386__)

#include "core/targets/lanes_vector2-inl.h"
#include "core/kernels/target_kernels-inl.h"

namespace {
typedef KernelConfiguration<Vector2Lanes> Sse2Kernels;
void runSse2(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
             double *s, double *y) {
  Sse2Kernels::run(call, shape, choice, s, y);
}
}  // namespace

Target sse2Target() { return targetRow<Sse2Kernels>("sse2", 0, runSse2, false); }

#endif
