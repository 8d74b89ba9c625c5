// Carries out a kernel choice on a target's lanes in the configuration its
// entry states (core/targets/NAME.cpp): the vectors of lines the
// per-sample kernel holds, the feedback tiles, the vectors of lines whose
// recursions run side by side, the rows' chunk and the copies for fixed
// filter orders. The entry's numbers are all there is: nothing here works
// one out from the lanes. Compiled once per target (see lanes_scalar-inl.h),
// inside the target's region.
#ifndef QUORVANE_CORE_KERNELS_TARGET_KERNELS_INL_H
#define QUORVANE_CORE_KERNELS_TARGET_KERNELS_INL_H

#include "core/kernels/block_kernel-inl.h"
#include "core/kernels/kernel_choice.h"
#include "core/kernels/mixed_kernel-inl.h"
#include "core/kernels/network.h"
#include "core/kernels/sample_kernel-inl.h"

namespace {

// The lanes the kernels run over: the target's lane type L with the
// numbers of entry E that the kernels read from their lane type, where no
// template argument carries them.
template <class L, class E>
struct EntryKernelLanes : L {
  static const int rowChunk = E::rowChunk;
  static const bool blockFixedOrders = E::blockFixedOrders;
  static const int tilesWriteYUpTo = E::tilesWriteYUpTo;
};

template <class L, class E>
void runTargetKernels(const NetworkCall &call, const NetworkShape &shape,
                      const KernelChoice &choice, double *s, double *y) {
  typedef EntryKernelLanes<L, E> S;
  if constexpr (E::sampleVectors > 0) {
    if (choice.kernel == sampleKernel)
      return runSampleKernel<S, E::sampleVectors, E::sampleFixedOrders>(call, shape, choice, s, y);
  }
  if (choice.kernel == mixedKernel)
    return runMixedKernel<S, E::tileVectors, E::tileLines, E::recursionVectors>(call, shape, choice,
                                                                                s, y);
  runBlockKernel<S, E::tileVectors, E::tileLines, E::recursionVectors>(call, shape, choice, s, y);
}

}  // namespace

#endif
