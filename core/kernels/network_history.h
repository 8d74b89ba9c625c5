// The history a network carries from one block of a signal to the next:
// what the samples after a block's end read of the samples before it.
//
// For a network of L lines, delays d, filter lengths Nb and Na, the history
// is one array of doubles:
//  - for each line j in turn, its input history: the last
//    hs(j) = (Nb > 0 ? d(j) + Nb - 1 : 0) values of s (the signal plus the
//    feedback, as the line's numerator reads them), oldest first;
//  - then for each line j in turn, its output history: the last Na - 1
//    values of its filter output y, oldest first.
// Silence is every value +0. The values are the loop's own, bit for bit, so
// that a signal rendered in blocks gives the bits of one call over it.
//
// The history holds samples only, no coefficient: b, a and A may change
// from one block to the next, the delays and filter lengths may not.
#ifndef QUORVANE_CORE_KERNELS_NETWORK_HISTORY_H
#define QUORVANE_CORE_KERNELS_NETWORK_HISTORY_H

#include <cstddef>
#include <cstdint>

// hs(j): the input history one line of delay d keeps.
inline std::int32_t inputHistoryLength(std::int32_t d, std::int32_t Nb) {
  return Nb > 0 ? d + Nb - 1 : 0;
}

// The whole input part, sum of hs(j), and the whole history's length in
// doubles. Computed in 64 bits: within the loop's limits (delayNetworkFits)
// neither overflows.
std::uint64_t inputHistoryTotal(std::int32_t L, const std::int32_t *d, std::int32_t Nb);
std::uint64_t delayNetworkHistoryLength(std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                                        std::int32_t Na);

// A kernel's lead-in from a history, and its history from the end of its
// run, for one line: history positions in h are (position & mask), so that
// a ring (mask = its length - 1) and positions laid out straight (mask all
// ones) take the same code. fillLeadIn writes the count values of `from`
// (null: silence, +0) to positions P - count .. P - 1; takeEnd writes
// positions T - count .. T - 1 to `to`. Each copies in at most two runs, a
// ring's wrap between them: a block's history is one pass over memory.
inline std::int32_t runBeforeWrap(std::int32_t at, std::int32_t mask, std::int32_t count) {
  return mask >= 0 && count > mask + 1 - at ? mask + 1 - at : count;
}
inline void fillLeadIn(double *h, std::int32_t mask, std::int32_t P, const double *from,
                       std::int32_t count) {
  for (std::int32_t q = 0; q < count;) {
    const std::int32_t at = (P - count + q) & mask, run = runBeforeWrap(at, mask, count - q);
    // Whole runs through the C library's copy and fill: at -O2 a loop of
    // unknown length between two arrays that may alias stays scalar, and
    // a block's history is far more doubles than its samples (16 lines of
    // delays near 3000 in blocks of 64: a copy of 4 instructions a double
    // took most of each call). All-zero bits are +0.
    const std::size_t bytes = static_cast<std::size_t>(run) * sizeof(double);
    if (from) __builtin_memcpy(h + at, from + q, bytes);
    else __builtin_memset(h + at, 0, bytes);
    q += run;
  }
}
inline void takeEnd(const double *h, std::int32_t mask, std::int32_t T, double *to,
                    std::int32_t count) {
  for (std::int32_t q = 0; q < count;) {
    const std::int32_t at = (T - count + q) & mask, run = runBeforeWrap(at, mask, count - q);
    __builtin_memcpy(to + q, h + at, static_cast<std::size_t>(run) * sizeof(double));
    q += run;
  }
}

// Writes the output part of historyOut, after any kernel has run a block of
// N samples: each line's last Na - 1 outputs are the block's last outputs
// in Y (N x L), and, where the block is shorter than that, the end of the
// output part of historyIn (null: silence). No kernel needs to keep them.
// historyIn and historyOut must not overlap.
void writeOutputHistory(const double *Y, std::int32_t N, std::int32_t L, const std::int32_t *d,
                        std::int32_t Nb, std::int32_t Na, const double *historyIn,
                        double *historyOut);

#endif
