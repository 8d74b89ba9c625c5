/*
 * Hands out scratch from one of two four-slot tables, chosen by the current kind. Kept blocks stay
 * allocated after release for later calls to reuse; fresh ones are counted and unmapped. The
 * tables and the page count are plain globals with no locking, so calls must come from one thread
 * at a time.
 */
#include "bench/scratch.h"

#include <cstdio>
#include <cstdlib>

#include "bench/fresh_pages.h"

namespace {

// The loop asks for two blocks per call; a few more slots spare.
struct Block {
  void *block;
  std::size_t bytes;
  bool inUse;
};
Block kept[4], fresh[4];
ScratchKind kind = ScratchKind::kept;
std::size_t pagesTouched = 0;

[[noreturn]] void fail(const char *what, std::size_t bytes) {
  std::fprintf(stderr, "quorvane_bench: %s (%zu bytes of scratch)\n", what, bytes);
  std::abort();
}

void *allocateKept(std::size_t bytes) {
  for (Block &k : kept)
    if (k.block && !k.inUse && k.bytes >= bytes) {
      k.inUse = true;
      return k.block;
    }
  // No idle block is large enough, so the first idle slot gives up its block, if any, for a larger
  // one.
  for (Block &k : kept)
    if (!k.inUse) {
      std::free(k.block);
      // malloc(0) may return null, which would look like running out of memory.
      k.block = std::malloc(bytes ? bytes : 1);
      if (!k.block) fail("out of memory", bytes);
      k.bytes = bytes;
      k.inUse = true;
      return k.block;
    }
  fail("more blocks in use than the loop takes", bytes);
}

void *allocateFresh(std::size_t bytes) {
  for (Block &f : fresh)
    if (!f.inUse) {
      f.block = freshPages(bytes);
      if (!f.block) fail("out of memory", bytes);
      f.bytes = bytes;
      f.inUse = true;
      return f.block;
    }
  fail("more blocks in use than the loop takes", bytes);
}

}  // namespace

void useScratch(ScratchKind k) { kind = k; }

void *allocateScratch(std::size_t bytes) {
  return kind == ScratchKind::kept ? allocateKept(bytes) : allocateFresh(bytes);
}

// Searches both tables whatever the current kind, so a block may be released after useScratch has
// switched.
void releaseScratch(void *block) {
  for (Block &k : kept)
    if (k.inUse && k.block == block) k.inUse = false;
  for (Block &f : fresh)
    if (f.inUse && f.block == block) {
      // Counted before unmapping, while the pages can still be queried.
      pagesTouched += residentPages(f.block, f.bytes);
      releasePages(f.block, f.bytes);
      f.block = nullptr;
      f.inUse = false;
    }
}

void resetScratchPagesTouched() { pagesTouched = 0; }
std::size_t scratchPagesTouched() { return pagesTouched; }

void freeKeptScratch() {
  for (Block &k : kept) {
    if (k.inUse) continue;
    std::free(k.block);
    k.block = nullptr;
    k.bytes = 0;
  }
}

void *allocateFromHeap(std::size_t bytes) {
  void *block = std::malloc(bytes ? bytes : 1);
  if (!block) fail("out of memory", bytes);
  return block;
}
