// The blocked sample loop's recursion stage (see block_kernel-inl.h): the
// filter divisions, lanes across lines, sample by sample, and the sliding
// of the output rows that makes room for a block.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_RECURSION_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_RECURSION_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_run-inl.h"
#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/run_time_zero.h"

namespace {

// G vectors of lines from line j0 on, through the block. The last output of
// each lane stays in a register: it is the recursion's critical path
// (multiply, the sum's adds, subtract, divide or multiply), and a store
// and reload would lengthen it. Order: Na when above 0, fixed when compiled for the usual
// first- and third-order filters so that the terms' loop needs no tests;
// the network's own Na otherwise.
template <class S, int G, int Order>
void recursionVectors(const BlockRun &run, std::int32_t i0, std::int32_t len, std::int32_t j0) {
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  const std::size_t Lp = static_cast<std::size_t>(p.Lp);
  const std::int32_t Na = Order > 0 ? Order : shape.Na;
  const double *a = p.aRows + j0;
  // The recursion sums start from a +0 the compiler cannot see
  // (run_time_zero.h), so that Na = 1 still subtracts it.
  const typename S::V recursionStart = S::set1(runTimeZero());
  // Where every divisor of these lines is a power of two (padding lanes
  // divide by 1), the outputs are multiplied by the reciprocals instead:
  // the same bits (exact_reciprocal.h) off the divider's latency.
  bool multiplies = true;
  for (int l = 0; l < G * S::W; ++l) multiplies = multiplies && hasExactReciprocal(a[l]);
  typename S::V last[G], divisor[G];
  QUORVANE_FIXED_LOOP
  for (int g = 0; g < G; ++g) {
    if (multiplies) {
      double reciprocals[S::W];
      for (int l = 0; l < S::W; ++l) reciprocals[l] = exactReciprocal(a[g * S::W + l]);
      divisor[g] = S::load(reciprocals);
    } else {
      divisor[g] = S::load(a + g * S::W);
    }
    last[g] = Na >= 2 ? S::load(outputRow(run, i0 - 1) + j0 + g * S::W) : S::zero();
  }
  // Row bases in locals: the stores may alias the plan's fields.
  double *const rows = outputRow(run, i0) + j0;
  const double *const nums = p.numRows + j0;
  for (std::int32_t r = 0; r < len; ++r) {
    double *row = rows + static_cast<std::size_t>(r) * Lp;
    const double *num = nums + static_cast<std::size_t>(r) * Lp;
    QUORVANE_FIXED_LOOP
    for (int g = 0; g < G; ++g) {
      const std::int32_t o = g * S::W;
      typename S::V rec = recursionStart;
      if (Na >= 2) rec = S::add(rec, S::mul(S::load(a + Lp + o), last[g]));
      for (std::int32_t k = 2; k < Na; ++k)
        rec = S::add(rec, S::mul(S::load(a + k * Lp + o), S::load(row - k * Lp + o)));
      const typename S::V difference = S::sub(S::load(num + o), rec);
      const typename S::V out =
          multiplies ? S::mul(difference, divisor[g]) : S::div(difference, divisor[g]);
      S::store(row + o, out);
      last[g] = out;
    }
  }
}

template <class S, int Gmax, int Order>
void recursionBlockOf(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const std::int32_t Lp = run.plan->Lp;
  std::int32_t j = 0;
  for (; j + Gmax * S::W <= Lp; j += Gmax * S::W) recursionVectors<S, Gmax, Order>(run, i0, len, j);
  switch ((Lp - j) / S::W) {
    case 3: recursionVectors<S, 3, Order>(run, i0, len, j); break;
    case 2: recursionVectors<S, 2, Order>(run, i0, len, j); break;
    case 1: recursionVectors<S, 1, Order>(run, i0, len, j); break;
    default: break;
  }
}

// First- and third-order filters (Na = 2 or 4) have copies of their own
// (about half the recursion's instructions at 16 lines, third order).
template <class S, int Gmax>
void recursionBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  if constexpr (S::blockFixedOrders) {
    if (run.choice->fixedOrder == 2) return recursionBlockOf<S, Gmax, 2>(run, i0, len);
    if (run.choice->fixedOrder == 4) return recursionBlockOf<S, Gmax, 4>(run, i0, len);
  }
  recursionBlockOf<S, Gmax, 0>(run, i0, len);
}

// Before a block's recursion: slide the output rows when the block would
// run past them, keeping the Na-1 rows it reads back and, when lagged, the
// previous block that is still to be finished.
template <class S>
void makeRoomForRows(BlockRun &run, std::int32_t i0, std::int32_t len) {
  const BlockPlan &p = *run.plan;
  if (i0 + len - run.yBase <= p.yRowCount) return;
  std::int32_t keepFrom = (p.lagged ? i0 - p.B : i0) - (run.shape->Na - 1);
  if (keepFrom < run.yBase) keepFrom = run.yBase;
  moveDown<S>(p.yRows, outputRow(run, keepFrom), static_cast<std::int32_t>((i0 - keepFrom) * p.Lp));
  run.yBase = keepFrom;
}

}  // namespace

#endif
