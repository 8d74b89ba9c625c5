// The per-sample kernel, written once over a lane type S and compiled once
// per instruction set (re-included by each target's source file, see
// lanes_scalar-inl.h): a layout in the scratch blocks (sample_plan.h), the
// state of one call on it (sample_run-inl.h) and two ways of stepping
// through a sample: sample_register_steps-inl.h steps a narrow network with
// every vector of lines in registers from one sample to the next,
// sample_row_steps-inl.h a wider one through rows. Both find a sample's
// rows (sample_rows-inl.h) and run its filters (sample_filter-inl.h) the
// same way; the tables and the lead-in are filled before the first sample
// (sample_tables-inl.h), and each group begins and ends the same way
// (sample_group-inl.h). Here are the loop over the groups, which both
// share, and the copy a choice names.
//
// Samples go in groups of S::W. A group's signal samples are transposed
// into rows first (lanes across lines). Within a group each sample runs the
// recursion and the feedback sums with lanes across lines and keeps its
// output and input rows; at the group's end the rows are transposed, so
// that Y and ysum are written a vector of samples at a time, and each
// line's new inputs are scattered to the rows its delay will read them
// from: a line whose delay is at least S::W reads none of them before the
// group has ended. A line of an in-group delay is never scattered: each numerator term
// takes the ring row and replaces that line's lane with its input from the
// history rows, or from the register holding the last sample's inputs
// (the critical path runs through it: a store and reload would lengthen
// every sample), or, for a delay-0 line's first term, from the signal row:
// that term reads the plain signal sample, this sample's feedback coming
// after the filter stage.
//
// Numeric invariants, the same as the general kernel's: every lane is one
// line's own sum (or, after a transpose, one sample's), started at +0 and
// added in increasing index; each product and sum is rounded on its own (no
// FMA); each filter output is a true division by a(j, 0), or for a vector
// of power-of-two divisors the multiply by their exact reciprocals, which
// gives the same bits (exact_reciprocal.h); the feedback sum
// of line j adds A(j, k) * y(i, k) for k = 0 .. L-1 in order, then the
// signal sample; ysum(n) adds the lines in increasing j onto what it holds
// on entry. Padding lanes compute zeros and are never stored anywhere a
// result is read from.
#ifndef QUORVANE_CORE_KERNELS_SAMPLE_KERNEL_INL_H
#define QUORVANE_CORE_KERNELS_SAMPLE_KERNEL_INL_H

#include <cstdint>

#include "core/kernels/kernel_choice.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/network.h"
#include "core/kernels/sample_group-inl.h"
#include "core/kernels/sample_plan.h"
#include "core/kernels/sample_register_steps-inl.h"
#include "core/kernels/sample_row_steps-inl.h"
#include "core/kernels/sample_run-inl.h"
#include "core/kernels/sample_tables-inl.h"

namespace {

// The groups of samples of a run, each sample one step of Steps
// (RegisterSteps or RowSteps), each group begun and ended by SampleGroup.
template <class Steps>
struct SampleKernel {
  typedef typename Steps::Run Run;
  typedef SampleGroup<Run> Group;
  typedef SampleTables<Run> Tables;
  typedef typename Steps::Carried Carried;
  static const int W = Run::W;

  // The groups run on a local copy of the run whose address never
  // leaves this function (everything they call is inlined): a vector store
  // may alias any memory, so fields reached through a reference would be
  // read again after every store; the copy's fields stay in registers.
  // About 12 % faster at 4 and 12 lines. The copy is of the run itself,
  // the steps taking it as an argument: a copy of a class derived from the
  // run (then the layout), its fields reached through the base, compiled (GCC 12) to 2 %
  // more instructions at 4 lines of second-order filters. Never inlined
  // into the dispatch below: inlined there beside its sibling copies, the
  // through-rows kernel took 7 % more instructions a sample (32 lines,
  // GCC 12).
  __attribute__((noinline)) static void run(const Run &kernel) {
    Tables::fill(kernel);
    const Run local(kernel);
    const std::int32_t i0 = groups(local);
    Group::finishPartialGroup(kernel, i0, kernel.shape.T - i0);
    if (kernel.call.historyOut) Tables::handOutHistory(kernel);
  }

  // Every whole group, then the samples of the last, shorter one (whose
  // outputs finishPartialGroup writes); returns where that one starts.
  static QUORVANE_INLINE std::int32_t groups(const Run &kernel) {
    Carried carried;
    Steps::start(kernel, carried);
    const std::int32_t T = kernel.shape.T;
    std::int32_t i0 = kernel.shape.P;
    for (; i0 + W <= T; i0 += W) {
      if constexpr (Run::anyInGroup) Group::loadSignalRows(kernel, i0, W);
      groupSamples<0>(kernel, i0, carried);
      Group::finishGroup(kernel, i0);
    }
    const int rest = T - i0;
    if constexpr (Run::anyInGroup) Group::loadSignalRows(kernel, i0, rest);
    for (int r = 0; r < rest; ++r) Steps::step(kernel, i0 + r, r, carried);
    return i0;
  }

  // Samples R .. W-1 of the group from i0, each with its row known when
  // compiled (an unroll pragma gives way on large bodies at low
  // optimisation).
  template <int R>
  static QUORVANE_INLINE void groupSamples(const Run &kernel, std::int32_t i0, Carried &carried) {
    if constexpr (R < W) {
      Steps::step(kernel, i0 + R, R, carried);
      groupSamples<R + 1>(kernel, i0, carried);
    }
  }
};

// The kernel of G vectors of lines in registers, or through rows when G
// is 0.
template <class S, int G, bool InGroup, int Order>
struct SampleSteps {
  typedef RegisterSteps<S, G, InGroup, Order> Steps;
};
template <class S, bool InGroup, int Order>
struct SampleSteps<S, 0, InGroup, Order> {
  typedef RowSteps<S, InGroup, Order> Steps;
};
template <class S, int G, bool InGroup, int Order>
using SampleKernelFor = SampleKernel<typename SampleSteps<S, G, InGroup, Order>::Steps>;

// The copy of the kernel the choice names: its vectors of lines in
// registers (lineVectors, at most Gmax, the register file's) or through
// rows (0), in-group delays or none, and the filter lengths fixed (2 or 4)
// or not.
template <class S, int Gmax, bool InGroup, int Order>
void runSampleKernelOf(const NetworkCall &call, const NetworkShape &shape,
                       const KernelChoice &choice, const SamplePlan &plan) {
  switch (choice.lineVectors) {
    case 1: return SampleKernelFor<S, 1, InGroup, Order>::run({call, shape, plan});
    case 2:
      return SampleKernelFor<S, (Gmax >= 2 ? 2 : 0), InGroup, Order>::run({call, shape, plan});
    case 3:
      return SampleKernelFor<S, (Gmax >= 3 ? 3 : 0), InGroup, Order>::run({call, shape, plan});
    case 4:
      return SampleKernelFor<S, (Gmax >= 4 ? 4 : 0), InGroup, Order>::run({call, shape, plan});
    default: return SampleKernelFor<S, 0, InGroup, Order>::run({call, shape, plan});
  }
}

// First- and third-order filters (Nb = Na = 2 or 4), the usual designs,
// have copies of their own where the target's configuration has them:
// with the lengths fixed, the per-term tests go and the coefficients can
// stay in registers.
template <class S, int Gmax, bool FixedOrders, bool InGroup>
void runSampleKernelOrders(const NetworkCall &call, const NetworkShape &shape,
                           const KernelChoice &choice, const SamplePlan &plan) {
  if constexpr (FixedOrders) {
    if (choice.fixedOrder == 2)
      return runSampleKernelOf<S, Gmax, InGroup, 2>(call, shape, choice, plan);
    if (choice.fixedOrder == 4)
      return runSampleKernelOf<S, Gmax, InGroup, 4>(call, shape, choice, plan);
  }
  runSampleKernelOf<S, Gmax, InGroup, 0>(call, shape, choice, plan);
}

template <class S, int Gmax, bool FixedOrders>
void runSampleKernel(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                     double *s, double *y) {
  const SamplePlan plan = planSample(shape, S::W, s, y);
  if (choice.inGroupDelays)
    runSampleKernelOrders<S, Gmax, FixedOrders, true>(call, shape, choice, plan);
  else runSampleKernelOrders<S, Gmax, FixedOrders, false>(call, shape, choice, plan);
}

}  // namespace

#endif
