// A recording allocator pair for runDelayNetwork: every allocate and release
// is logged, blocks carry guard bytes on both sides so a write outside a
// block shows, and fresh memory is filled with a finite non-zero pattern so
// a read of unset scratch changes the results.
//
// The loop's allocator pair is a bare function pointer pair, so the log is
// one process-wide object; the tests are single-threaded.
#ifndef QUORVANE_TESTS_CORE_SCRATCH_LOG_H
#define QUORVANE_TESTS_CORE_SCRATCH_LOG_H

#include <cstddef>
#include <string>
#include <vector>

struct ScratchEvent {
  enum Kind { Allocate, Release } kind;
  std::size_t bytes;  // Allocate: the count asked for; Release: that block's
  const void *block;  // what allocate returned / what release was given
  bool guardsIntact;  // Release only: nothing written around the block
};

// Starts a fresh log. Blocks are handed out at `misalignment` bytes past a
// 64-byte boundary (a multiple of 8), so code that assumes more alignment
// than a double's shows up.
void scratchLogReset(std::size_t misalignment = 0);
const std::vector<ScratchEvent> &scratchLogEvents();

// Frees whatever the code under test failed to release.
void scratchLogFreeLeftovers();

void *scratchAllocate(std::size_t bytes);
void scratchRelease(void *block);

// The log written out one event a line, for failure messages.
std::string scratchLogText();

#endif
