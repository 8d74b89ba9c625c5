// The blocked sample loop's last stages before the feedback (see
// block_kernel-inl.h): the block's output rows transposed back into one
// run per line, and Y and ysum written from those runs.
//
// Re-included once per instruction set (see lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_KERNELS_BLOCK_OUTPUTS_INL_H
#define QUORVANE_CORE_KERNELS_BLOCK_OUTPUTS_INL_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/block_plan.h"
#include "core/kernels/block_run-inl.h"
#include "core/kernels/lanes_scalar-inl.h"
#include "core/kernels/loop_hints.h"

namespace {

// The rows' and lines' bases and strides are taken into locals first: a
// vector store may alias anything, so the plan's fields would otherwise be
// read again after every store.
template <class S>
void transposeRegion(const BlockRun &run, std::int32_t i0, std::int32_t j0, std::int32_t j1,
                     std::int32_t r0, std::int32_t r1) {
  const double *rows = outputRow(run, i0);
  double *lines = lineValues(run, 0);
  const std::size_t Lp = static_cast<std::size_t>(run.plan->Lp);
  const std::size_t stride = static_cast<std::size_t>(run.plan->yLineStride);
  for (std::int32_t j = j0; j < j1; j += S::W) {
    for (std::int32_t r = r0; r < r1; r += S::W) {
      typename S::V v[S::W];
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) v[l] = S::load(rows + (r + l) * Lp + j);
      S::transpose(v);
      QUORVANE_FIXED_LOOP
      for (int l = 0; l < S::W; ++l) S::store(lines + (j + l) * stride + r, v[l]);
    }
  }
}

template <class S>
void transposeBlock(const BlockRun &run, std::int32_t i0, std::int32_t len) {
  const std::int32_t L = run.shape->L;
  // Each line's last values of the block before, which its column of Y
  // left for this block to write (see outputsBlock).
  const std::int32_t carry = run.plan->yLineFirst;
  if (carry > 0 && i0 > run.shape->P)
    for (std::int32_t j = 0; j < L; ++j)
      moveDown<S>(lineValues(run, j) - carry, lineValues(run, j) + run.plan->B - carry, carry);
  vectorsThenTails<S, transposeRegion<S>, transposeRegion<ScalarLanes>>(run, i0, L, len);
}

// count values from src into Y at dst: whole cache lines of Y as whole
// vectors, streamed past the cache when asked; single stores where a cache
// line is only partly written (only at either end of a column).
template <class S>
void writeOutputs(double *dst, const double *src, std::int32_t count, bool streaming) {
  std::int32_t r =
      static_cast<std::int32_t>(((64 - (reinterpret_cast<std::uintptr_t>(dst) & 63)) & 63) / 8);
  if (r > count) r = count;
  for (std::int32_t q = 0; q < r; ++q) dst[q] = src[q];
  for (; r + cacheLineDoubles <= count; r += cacheLineDoubles) {
    QUORVANE_FIXED_LOOP
    for (int q = 0; q < cacheLineDoubles; q += S::W) {
      if (streaming) S::storeStreaming(dst + r + q, S::load(src + r + q));
      else S::store(dst + r + q, S::load(src + r + q));
    }
  }
  for (; r < count; ++r) dst[r] = src[r];
}

// Y(n, j) = y(P + n, j), and ysum(n) plus each line's output in increasing
// j, onto what ysum(n) holds on entry.
//
// A column of Y seldom starts on a 64-byte cache line, and a vector store
// across two cache lines costs two. So each column is written in whole
// cache lines: a block writes up to the last cache line it fills and leaves
// its last few values (at most cacheLineDoubles) to the next block, which
// writes them from its line copy's carry (see transposeBlock); the last block writes to the end.
// With yInTiles the feedback's tiles write Y instead (outputsInTiles), and
// only ysum is left here.
template <class S>
void outputsBlock(const BlockRun &run, std::int32_t i0, std::int32_t len, bool yInTiles) {
  const NetworkCall &call = *run.call;
  const NetworkShape &shape = *run.shape;
  const BlockPlan &p = *run.plan;
  const std::int32_t n0 = i0 - shape.P;
  const bool lastBlock = i0 + len == shape.T;
  const std::int32_t lenV = len - len % S::W;
  for (std::int32_t j = 0; j < shape.L && !yInTiles; ++j) {
    const double *src = lineValues(run, j);
    double *column = call.Y + static_cast<std::size_t>(shape.N) * j;
    if (p.yLineFirst == 0) {
      moveDown<S>(column + n0, src, len);
      continue;
    }
    if (!p.streamOutputs) {
      // Y is written once, in as many streams as lines: fetch it for
      // writing two blocks ahead.
      for (std::int32_t r = 0; r < len; r += 8) __builtin_prefetch(column + n0 + 2 * p.B + r, 1, 0);
    }
    const std::int32_t left =
        static_cast<std::int32_t>((reinterpret_cast<std::uintptr_t>(column + n0) & 63) / 8);
    const std::int32_t from = n0 - left < 0 ? 0 : n0 - left;
    const std::int32_t to = lastBlock ? n0 + len : n0 + len - left;
    writeOutputs<S>(column + from, src + (from - n0), to - from, p.streamOutputs);
  }
  if (!call.ysum) return;
  // Each sum is a chain of L dependent adds: sumVectors vectors of samples
  // go through the lines together, so that their chains overlap.
  double *ysum = call.ysum + n0;
  const double *lines = lineValues(run, 0);
  const std::size_t stride = static_cast<std::size_t>(p.yLineStride);
  const std::int32_t L = shape.L;
  const int sumVectors = 4;
  const std::int32_t lenS = len - len % (sumVectors * S::W);
  std::int32_t r = 0;
  for (; r < lenS; r += sumVectors * S::W) {
    typename S::V sum[sumVectors];
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < sumVectors; ++v) sum[v] = S::load(ysum + r + v * S::W);
    for (std::int32_t j = 0; j < L; ++j) {
      QUORVANE_FIXED_LOOP
      for (int v = 0; v < sumVectors; ++v)
        sum[v] = S::add(sum[v], S::load(lines + j * stride + r + v * S::W));
    }
    QUORVANE_FIXED_LOOP
    for (int v = 0; v < sumVectors; ++v) S::store(ysum + r + v * S::W, sum[v]);
  }
  for (; r < lenV; r += S::W) {
    typename S::V sum = S::load(ysum + r);
    for (std::int32_t j = 0; j < L; ++j) sum = S::add(sum, S::load(lines + j * stride + r));
    S::store(ysum + r, sum);
  }
  for (; r < len; ++r) {
    double sum = ysum[r];
    for (std::int32_t j = 0; j < L; ++j) sum = sum + lines[j * stride + r];
    ysum[r] = sum;
  }
}

}  // namespace

#endif
