// Transparent huge pages for the blocks a call writes whole. The first
// write to a fresh page makes the system find and clear one; in 2 MB pages
// that costs a sixth of what 512 pages of 4 kB do (on a Zen 5 class VM,
// Linux 7.3: 80 against 610 us for each 2 MB), and a host hands every call
// fresh outputs. Where transparent huge pages are given only on request
// (the "madvise" setting, Debian's and Ubuntu's default), the request has
// to come from the module, before its first write. It changes no bit:
// the advice moves no data and clears nothing the loop has written.
//
// Only the whole 2 MB pages inside a block are advised: a huge page
// partly outside it would take the host's neighbouring memory along, and
// a block with no whole 2 MB page inside gains nothing. Advising costs one
// system call (2 to 5 us on that VM, against the 530 us the first huge
// page saves), and memory already touched is not slowed by it (64 MB
// rewritten in 2.03 ms with the advice and without).
//
// What the advice leaves behind: the range keeps its flag after the call,
// so where the host keeps that memory mapped and reuses it, the system may
// later gather it into huge pages again (up to the block's size, which
// the call had resident anyway); and with the system's "defrag" setting
// at "madvise" (the default), a first touch may wait for the system to
// compact memory when no free huge page is left. Both are the system's
// settings to change.
//
// The system call is a parameter, so that a kernel refusing the advice can
// be played by the tests: a refusal (no transparent huge pages in that
// kernel, an old kernel, anything) is ignored, as the advice is only
// advice. A site that wants none of it switches transparent huge pages off
// in the system's own setting; nothing here reads a setting of its own.
#ifndef QUORVANE_CORE_HUGE_PAGES_H
#define QUORVANE_CORE_HUGE_PAGES_H

#include <cstddef>
#include <cstdint>

#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"

// Asks the system for huge pages on [start, start + bytes), whole huge
// pages: 0 when the advice was taken, anything else when it was refused.
typedef int (*PageAdvice)(void *start, std::size_t bytes);

const std::size_t hugePageBytes = std::size_t(2) << 20;

// The whole huge pages inside a block: [start, start + bytes), 2 MB aligned;
// bytes is 0 where there is none.
struct HugePageRange {
  std::uintptr_t start;
  std::size_t bytes;
};
HugePageRange wholeHugePages(const void *block, std::size_t bytes);

// What one block's advice did: the range asked for (none where the block
// holds no whole huge page, and then the system is not called), and
// whether the system took it.
struct HugePageAdvice {
  HugePageRange range;
  bool taken;
};
HugePageAdvice adviseHugePages(void *block, std::size_t bytes, PageAdvice advise);

// The advice for one call, before its kernel writes anything: Y and ysum,
// which every kernel writes whole, and the scratch blocks only for the
// general kernel, the one kernel that writes its whole histories (the
// others keep rings of a few kilobytes in them, which a huge page would
// only make dearer to touch). s and y are the call's two scratch blocks.
// adviseBlocks gives the advice, the histories too where asked.
struct CallPageAdvice {
  HugePageAdvice Y, ysum, s, y;
};
CallPageAdvice adviseBlocks(const NetworkCall &call, const NetworkShape &shape, bool histories,
                            double *s, double *y, PageAdvice advise);
// Inline up to the small calls' way out, which then costs them nothing: no
// block of less than a huge page holds a whole one, and the histories
// (T > N) are at least as long as Y, Y at least as long as ysum.
inline CallPageAdvice adviseCallPages(const NetworkCall &call, const NetworkShape &shape,
                                      const KernelChoice &choice, double *s, double *y,
                                      PageAdvice advise) {
  const bool histories = choice.kernel == generalKernel;
  const std::size_t rows = static_cast<std::size_t>(histories ? shape.T : shape.N);
  const std::size_t columns = static_cast<std::size_t>(shape.L > 1 ? shape.L : 1);
  if (8 * rows * columns < hugePageBytes) return CallPageAdvice();
  return adviseBlocks(call, shape, histories, s, y, advise);
}

// madvise(MADV_HUGEPAGE) on Linux; null on every other system, where
// nothing is advised.
PageAdvice systemPageAdvice();

#endif
