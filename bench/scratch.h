// Scratch for every render the benchmark runs: the same blocks for every
// render of a case, resident after the first, both loops alike, as an
// allocator that keeps its memory gives them. A loop's time is then its
// own, whichever case ran before: glibc's malloc would hand out fresh
// pages for some renders and reused ones for others, depending on the
// sizes it saw last (its mmap threshold moves), and a whole-history loop
// would be charged the system's page handling in some cases and not in
// others. The cold renders' fresh pages are the outputs' (fresh_outputs.h).
#ifndef QUORVANE_BENCH_SCRATCH_H
#define QUORVANE_BENCH_SCRATCH_H

#include <cstddef>

// A block of at least `bytes`, reused when a block of that size was
// released before; never null (aborts when memory runs out, as a host's
// allocator ends the call).
void *allocateScratch(std::size_t bytes);
void releaseScratch(void *block);

// Frees the blocks kept for reuse (none may be in use).
void freeKeptScratch();

#endif
