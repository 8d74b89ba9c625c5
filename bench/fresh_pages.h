// Memory as a host hands it to a call it creates it for: zeroed pages the
// process has never touched, so the first write to each page waits for the
// system to find and clear one. Mapped afresh for every render and
// unmapped after it, as the system hands them out: what the loop asks of
// them (huge pages on Linux, core/huge_pages.h) it asks itself.
#ifndef QUORVANE_BENCH_FRESH_PAGES_H
#define QUORVANE_BENCH_FRESH_PAGES_H

#include <cstddef>
#include <cstdint>

// bytes of fresh zeroed pages, or null; released with releasePages.
void *freshPages(std::size_t bytes);
void releasePages(void *block, std::size_t bytes);

// How many pages of block are resident, that is, have been touched since it
// was mapped (the system only asked, nothing changed).
std::size_t residentPages(const void *block, std::size_t bytes);

std::size_t pageBytes();

// A render's outputs as the host creates them.
struct FreshOutputs {
  double *Y, *ysum;  // N x L and N doubles of +0; null when mapping failed
  std::size_t bytesY, bytesSum;
};

FreshOutputs createFreshOutputs(std::int32_t N, std::int32_t L);
void releaseFreshOutputs(FreshOutputs &outputs);

#endif
