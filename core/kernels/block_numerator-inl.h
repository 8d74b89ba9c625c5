// The blocked sample loop's numerator stage (see block_kernel-inl.h): each
// line's sums over its own input history, lanes across consecutive
// samples, turned into rows, one per sample.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_NUMERATOR_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_NUMERATOR_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_run-inl.h"
#include "core/kernels/lanes_scalar-inl.h"
#include "core/kernels/loop_hints.h"

namespace {

// Lines [j0, j1) and block samples [r0, r1), both in steps of S::W: W lines'
// sums over W consecutive samples, transposed into W rows. The lines' read
// positions are found once per block, not once per vector of samples, and
// the W lines' sums advance together through k (each lane still adds its
// own terms in increasing k), so filters of few terms are not a string of
// two-term loops waiting on address arithmetic.
const std::int32_t numeratorUnrolledTerms = 4;

template <class S>
void numeratorRegion(const BlockRun &run, std::int32_t i0, std::int32_t j0, std::int32_t j1,
                     std::int32_t r0, std::int32_t r1) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  const std::size_t L = static_cast<std::size_t>(shape.L);
  const std::size_t Lp = static_cast<std::size_t>(p.Lp);
  const std::int32_t Nb = shape.Nb;
  // Locals, not the plan's or the network's fields, which the vector
  // stores may alias.
  double *numRows = p.numRows;
  const double *b = call.b;
  for (std::int32_t j = j0; j < j1; j += S::W) {
    // From the earliest position the block reads, so the run is whole.
    const double *in[S::W];
    QUORVANE_FIXED_LOOP
    for (int l = 0; l < S::W; ++l) {
      const std::int32_t line = j + l;
      in[l] = inputAt(run, line, i0 - shape.d[line] - (Nb - 1)) + (Nb - 1);
    }
    // b holds no data at all when Nb is 0 (and may then be null): it is
    // offset only once there is a term to read.
    const double *bk = Nb > 0 ? b + j : nullptr;
    // The unrolled terms' coefficients in a local copy: the rows' stores
    // below could alias b, which would make every vector of samples read
    // them again.
    double coefficients[numeratorUnrolledTerms][S::W];
    QUORVANE_FIXED_LOOP
    for (std::int32_t k = 0; k < numeratorUnrolledTerms; ++k) {
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) coefficients[k][l] = k < Nb ? bk[k * L + l] : 0.0;
    }
    for (std::int32_t r = r0; r < r1; r += S::W) {
      typename S::V v[S::W];
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) v[l] = S::zero();
      // Filters of few terms, the usual case, run unrolled (a loop of two or three
      // turns would mostly wait on its own bookkeeping); longer ones go on
      // in a loop, the terms still in increasing k.
      QUORVANE_FIXED_LOOP
      for (std::int32_t k = 0; k < numeratorUnrolledTerms; ++k) {
        if (k >= Nb) break;
        QUORVANE_FIXED_LOOP
        for (int l = 0; l < S::W; ++l)
          v[l] = S::add(v[l], S::mul(S::set1(coefficients[k][l]), S::load(in[l] + r - k)));
      }
      for (std::int32_t k = numeratorUnrolledTerms; k < Nb; ++k) {
        QUORVANE_FIXED_LOOP
        for (int l = 0; l < S::W; ++l)
          v[l] = S::add(v[l], S::mul(S::set1(bk[k * L + l]), S::load(in[l] + r - k)));
      }
      S::transpose(v);
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l)
        S::store(numRows + static_cast<std::size_t>(r + l) * Lp + j, v[l]);
    }
  }
}

// Before the numerator of a block (of one sample, then) that a delay-0
// line reads its own position in: that line's signal sample there, and in
// the ring's mirror where the position has a copy; its feedback is added
// after the block's filter stage, as the recursion has it.
inline void storeZeroDelaySignal(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  for (std::int32_t j = 0; j < shape.L; ++j) {
    if (shape.d[j] != 0) continue;
    const double *x = call.x + static_cast<std::size_t>(shape.N) * j + (i0 - shape.P);
    for (std::int32_t r = 0; r < len; ++r) {
      double *in = inputAt(run, j, i0 + r);
      *in = x[r];
      if (((i0 + r - shape.P) & p.sMask) < p.sMirror) in[p.sRingLength] = x[r];
    }
  }
}

template <class S>
void numeratorBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const std::int32_t L = run.shape->L;
  if (run.shape->dMin == 0) storeZeroDelaySignal(run, i0, len);
  vectorsThenTails<S, numeratorRegion<S>, numeratorRegion<ScalarLanes>>(run, i0, L, len);
}

}  // namespace

#endif
