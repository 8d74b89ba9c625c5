/*
 * Maps and unmaps blocks of zero pages, pairs two of them as a render's outputs, and counts how
 * many pages of a block are resident. A block must be released with the byte count it was mapped
 * with.
 */
#include "bench/fresh_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

std::size_t pageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// Anonymous private pages are zero when first touched: the outputs' +0.
void *freshPages(std::size_t bytes) {
  // mmap refuses a length of 0, so an empty request maps one byte instead, and releasePages
  // applies the same rule.
  void *p =
      mmap(nullptr, bytes ? bytes : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void releasePages(void *block, std::size_t bytes) {
  if (block) munmap(block, bytes ? bytes : 1);
}

std::size_t residentPages(const void *block, std::size_t bytes) {
  if (!block || bytes == 0) return 0;
  const std::size_t page = pageBytes();
  // One entry per page, a partial last page included: 4097 bytes on 4096-byte pages need 2.
  std::vector<unsigned char> resident((bytes + page - 1) / page);
  // mincore fails unless block starts on a page boundary, and a failure counts as 0.
  if (mincore(const_cast<void *>(block), bytes, resident.data()) != 0) return 0;
  std::size_t count = 0;
  // Only the lowest bit of an entry says whether its page is resident.
  for (unsigned char r : resident) count += r & 1;
  return count;
}

FreshOutputs createFreshOutputs(std::int32_t N, std::int32_t L) {
  FreshOutputs out;
  out.bytesY = 8 * static_cast<std::size_t>(N) * static_cast<std::size_t>(L);
  out.bytesSum = 8 * static_cast<std::size_t>(N);
  out.Y = static_cast<double *>(freshPages(out.bytesY));
  out.ysum = static_cast<double *>(freshPages(out.bytesSum));
  if (!out.Y || !out.ysum) releaseFreshOutputs(out);
  return out;
}

void releaseFreshOutputs(FreshOutputs &out) {
  releasePages(out.Y, out.bytesY);
  releasePages(out.ysum, out.bytesSum);
  out.Y = out.ysum = nullptr;
}
