#include "core/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
// Older C libraries' headers lack it (glibc 2.17's has it, but the value
// is the kernel's, fixed since Linux 2.6.38).
#ifndef MADV_HUGEPAGE
#define MADV_HUGEPAGE 14
#endif
#endif

HugePageRange wholeHugePages(const void *block, std::size_t bytes) {
  const std::uintptr_t mask = hugePageBytes - 1;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + mask) & ~mask;
  const std::uintptr_t end = (begin + bytes) & ~mask;
  // first past end: the block lies within one huge page (or ends before
  // its next one begins); the first comparison also catches a wrap.
  if (first < begin || end <= first) return HugePageRange{0, 0};
  return HugePageRange{first, static_cast<std::size_t>(end - first)};
}

HugePageAdvice adviseHugePages(void *block, std::size_t bytes, PageAdvice advise) {
  HugePageAdvice advice = {{0, 0}, false};
  if (!advise || !block) return advice;
  advice.range = wholeHugePages(block, bytes);
  if (advice.range.bytes == 0) return advice;
  advice.taken = advise(reinterpret_cast<void *>(advice.range.start), advice.range.bytes) == 0;
  return advice;
}

CallPageAdvice adviseBlocks(const NetworkCall &call, const NetworkShape &shape, bool histories,
                            double *s, double *y, PageAdvice advise) {
  const std::size_t N = static_cast<std::size_t>(shape.N);
  const std::size_t L = static_cast<std::size_t>(shape.L);
  CallPageAdvice advice = {};
  advice.Y = adviseHugePages(call.Y, 8 * N * L, advise);
  advice.ysum = adviseHugePages(call.ysum, 8 * N, advise);
  if (histories) {
    const std::size_t bytes = 8 * L * static_cast<std::size_t>(shape.T);
    advice.s = adviseHugePages(s, bytes, advise);
    advice.y = adviseHugePages(y, bytes, advise);
  }
  return advice;
}

#if defined(__linux__)

namespace {

int adviseHuge(void *start, std::size_t bytes) { return madvise(start, bytes, MADV_HUGEPAGE); }

}  // namespace

PageAdvice systemPageAdvice() { return adviseHuge; }

#else

PageAdvice systemPageAdvice() { return nullptr; }

#endif
