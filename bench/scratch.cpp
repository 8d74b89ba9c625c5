#include "scratch.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The loop asks for two blocks per call; a few more slots spare.
struct Kept {
  void *block;
  std::size_t bytes;
  bool inUse;
};
Kept kept[4];

}  // namespace

void *allocateScratch(std::size_t bytes) {
  for (Kept &k : kept)
    if (k.block && !k.inUse && k.bytes == bytes) {
      k.inUse = true;
      return k.block;
    }
  for (Kept &k : kept)
    if (!k.inUse) {
      std::free(k.block);
      k.block = std::malloc(bytes ? bytes : 1);
      if (!k.block) {
        std::fprintf(stderr, "quorvane_bench: out of memory for %zu bytes of scratch\n", bytes);
        std::abort();
      }
      k.bytes = bytes;
      k.inUse = true;
      return k.block;
    }
  std::fprintf(stderr, "quorvane_bench: more scratch blocks in use than the loop takes\n");
  std::abort();
}

void releaseScratch(void *block) {
  for (Kept &k : kept)
    if (k.block == block) k.inUse = false;
}

void freeKeptScratch() {
  for (Kept &k : kept) {
    if (k.inUse) continue;
    std::free(k.block);
    k.block = nullptr;
    k.bytes = 0;
  }
}
