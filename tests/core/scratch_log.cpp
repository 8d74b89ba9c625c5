/*
 * Hands out heap blocks wrapped in guard bytes and records each allocate and release in one
 * function-local static log. A block stays in the live list from allocation until it is released
 * or swept up as a leftover, and its guards are checked at release. A reset comes before a run,
 * since it also sets the shift that later allocations use.
 */
#include "scratch_log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr std::size_t guardBytes = 64;
constexpr unsigned char guardByte = 0xC3;
// 0x5A5A...5A read as a double is about 1.3e127: finite and non-zero.
constexpr unsigned char freshByte = 0x5A;

struct LiveBlock {
  unsigned char *base;
  const void *user;
  std::size_t bytes;
};

struct ScratchLog {
  std::size_t misalignment = 0;
  std::vector<ScratchEvent> events;
  std::vector<LiveBlock> live;
};

ScratchLog &theLog() {
  static ScratchLog log;
  return log;
}

bool guardsIntact(const LiveBlock &b) {
  const unsigned char *user = static_cast<const unsigned char *>(b.user);
  for (std::size_t i = 0; i < guardBytes; ++i)
    if (user[-1 - static_cast<long>(i)] != guardByte || user[b.bytes + i] != guardByte)
      return false;
  return true;
}

}  // namespace

// Leftovers go first, so a block kept by an earlier run can't be matched by a release in the new
// one.
void scratchLogReset(std::size_t misalignment) {
  scratchLogFreeLeftovers();
  theLog().events.clear();
  theLog().misalignment = misalignment;
}

const std::vector<ScratchEvent> &scratchLogEvents() { return theLog().events; }

// Adds no event, so a missing release still shows in the log afterwards.
void scratchLogFreeLeftovers() {
  for (const LiveBlock &b : theLog().live) std::free(b.base);
  theLog().live.clear();
}

void *scratchAllocate(std::size_t bytes) {
  ScratchLog &log = theLog();
  // 64 bytes of slack, then the shift, then the front guard.
  const std::size_t lead = 64 + log.misalignment + guardBytes;
  unsigned char *base = static_cast<unsigned char *>(std::malloc(lead + bytes + guardBytes + 64));
  if (base == nullptr) std::abort();
  const std::uintptr_t aligned =
      (reinterpret_cast<std::uintptr_t>(base) + 63) & ~std::uintptr_t(63);
  // The guard is itself 64 bytes, so the shift alone sets the alignment: with a shift of 8, a base
  // ending in 0x10 rounds up to 0x40 and gives 0x88, 8 past a boundary. An empty block still gets
  // its own address.
  unsigned char *user = reinterpret_cast<unsigned char *>(aligned) + log.misalignment + guardBytes;
  std::memset(user - guardBytes, guardByte, guardBytes);
  std::memset(user, freshByte, bytes);
  std::memset(user + bytes, guardByte, guardBytes);
  log.live.push_back({base, user, bytes});
  log.events.push_back({ScratchEvent::Allocate, bytes, user, true});
  return user;
}

void scratchRelease(void *block) {
  ScratchLog &log = theLog();
  for (std::size_t i = 0; i < log.live.size(); ++i) {
    if (log.live[i].user != block) continue;
    const LiveBlock b = log.live[i];
    // The guards must be read before the free below.
    log.events.push_back({ScratchEvent::Release, b.bytes, block, guardsIntact(b)});
    std::free(b.base);
    log.live.erase(log.live.begin() + static_cast<long>(i));
    return;
  }
  // Not a live block: a double release or a foreign pointer.
  log.events.push_back({ScratchEvent::Release, 0, block, false});
}

std::string scratchLogText() {
  std::ostringstream out;
  for (const ScratchEvent &e : theLog().events) {
    out << (e.kind == ScratchEvent::Allocate ? "allocate " : "release ") << e.bytes << " bytes at "
        << e.block;
    if (e.kind == ScratchEvent::Release && !e.guardsIntact)
      out << " (guards broken or unknown block)";
    out << '\n';
  }
  return out.str();
}
