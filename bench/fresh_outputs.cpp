/*
 * Maps a render's two outputs as untouched zero pages, unmaps them, and times the first write to
 * each of their pages. The timing maps a new pair for every run, since pages already written would
 * no longer wait for the system.
 */
#include "fresh_outputs.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <limits>

namespace {

// Anonymous private pages are zero when first touched: the outputs' +0.
double *freshPages(std::size_t bytes) {
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<double *>(p);
}

}  // namespace

FreshOutputs createFreshOutputs(std::int32_t N, std::int32_t L) {
  FreshOutputs out;
  out.bytesY = 8 * static_cast<std::size_t>(N) * static_cast<std::size_t>(L);
  out.bytesSum = 8 * static_cast<std::size_t>(N);
  out.Y = freshPages(out.bytesY);
  out.ysum = freshPages(out.bytesSum);
  // Both or neither: one failed mapping releases the other and nulls both, so testing Y alone is
  // enough. A zero N or L also ends here, as mmap refuses a length of 0.
  if (!out.Y || !out.ysum) releaseFreshOutputs(out);
  return out;
}

void releaseFreshOutputs(FreshOutputs &out) {
  if (out.Y) munmap(out.Y, out.bytesY);
  if (out.ysum) munmap(out.ysum, out.bytesSum);
  out.Y = out.ysum = nullptr;
}

double freshPagesNs(std::int32_t N, std::int32_t L, int runs) {
  // The stride in doubles: 4096-byte pages give 4096 / 8 = 512.
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / sizeof(double);
  double best = std::numeric_limits<double>::infinity();
  for (int r = 0; r < runs; ++r) {
    FreshOutputs out = createFreshOutputs(N, L);
    if (!out.Y) return std::numeric_limits<double>::quiet_NaN();
    // The clock covers only the writes, with mapping before it and unmapping after.
    const auto start = std::chrono::steady_clock::now();
    // Volatile: each store must reach its page, though it only writes the
    // +0 already there.
    volatile double *Y = out.Y, *ysum = out.ysum;
    for (std::size_t q = 0; q < out.bytesY / sizeof(double); q += page) Y[q] = 0.0;
    for (std::size_t q = 0; q < out.bytesSum / sizeof(double); q += page) ysum[q] = 0.0;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
    releaseFreshOutputs(out);
  }
  // Seconds to ns, shared over the samples: 2 ms for N = 1000 is 2000 ns each.
  return best * 1e9 / N;
}
