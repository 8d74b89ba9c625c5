// Scratch for every render the benchmark runs, both loops alike, in one of
// two kinds:
//   kept   the same blocks for every render of a case, resident after the
//          first (a block serves any call asking for no more), as an
//          allocator that keeps its memory gives them: the warm
//          renders, whose time is then the loop's own whichever case ran
//          before (glibc's malloc would hand out fresh pages for some
//          renders and reused ones for others, as its mmap threshold moves
//          with the sizes it saw last);
//   fresh  new zeroed pages for every block, unmapped on release, as a host
//          gives a call memory it has not just freed: the cold renders. The
//          pages each render touched are counted on release.
#ifndef QUORVANE_BENCH_SCRATCH_H
#define QUORVANE_BENCH_SCRATCH_H

#include <cstddef>

enum class ScratchKind { kept, fresh };
void useScratch(ScratchKind kind);

// A block of at least `bytes`; never null (aborts when memory runs out, as
// a host's allocator ends the call).
void *allocateScratch(std::size_t bytes);
void releaseScratch(void *block);

// Pages of fresh scratch touched by the blocks released since the last
// reset.
void resetScratchPagesTouched();
std::size_t scratchPagesTouched();

// Frees the kept blocks (none may be in use).
void freeKeptScratch();

// Plain malloc, released with std::free, as a host's allocator that keeps
// no blocks of its own gives them: the small calls', and the renders that
// are not timed.
void *allocateFromHeap(std::size_t bytes);

#endif
