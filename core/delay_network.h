// Feedback delay network sample loop: host-independent, plain arrays only.
#ifndef QUORVANE_CORE_DELAY_NETWORK_H
#define QUORVANE_CORE_DELAY_NETWORK_H

#include <cstddef>
#include <cstdint>

// Scratch allocator pair. `allocate` never returns without memory: an
// allocator that runs out ends the caller's call itself (the MEX host does).
typedef void *(*DelayNetworkAllocate)(std::size_t bytes);
typedef void (*DelayNetworkRelease)(void *block);

// Runs an L-line feedback delay network over N samples per line.
//
// All matrices are column-major doubles: x is N x L, b is L x Nb, a is L x Na,
// A is L x L (A(j, k) is the gain from line k's filter output into line j),
// Y is N x L. d holds the L delays in samples. Y and ysum (N, or null when
// the sum is not wanted) must hold +0 on entry.
//
// Caller's contract: d(j) >= 0, Na >= 1 when L >= 1, and with
// P = max(Nb, Na) + max(d) and T = N + P, both P, T and L*T fit in int32_t
// and 8*L*T fits in size_t.
//
// Calls `allocate` exactly twice (the input histories s, then the output
// histories y, 8*L*T bytes each) and releases both before returning.
//
// Results are fixed bit for bit: every sum starts at +0 and adds its terms
// in increasing index, every operation rounds on its own (no FMA, no wider
// intermediates), and each filter output has the bits of a true division
// by a(j, 0).
void runDelayNetwork(const double *x, std::int32_t N, std::int32_t L, const std::int32_t *d,
                     const double *b, std::int32_t Nb, const double *a, std::int32_t Na,
                     const double *A, double *Y, double *ysum, DelayNetworkAllocate allocate,
                     DelayNetworkRelease release);

// One block of a longer signal: runDelayNetwork, starting from the history
// an earlier block handed out instead of silence, and handing out the
// history after this block's last sample (kernels/network_history.h has the
// layout and its length, delayNetworkHistoryLength). Rendering a signal in
// blocks of any lengths (0 included), each from the history the one before
// handed out, gives the bits of one runDelayNetwork call over the whole
// signal; a block may have b, a and A of its own, and the samples after it
// are then those of the loop with the coefficients switched at its first
// sample.
//
// historyIn null is silence; historyOut null is not wanted; they must not
// overlap. With both null this is runDelayNetwork. Otherwise no delay is
// taken as at most N: a line delayed by N or more reads the history, and
// the history handed out holds what later blocks read. The caller's
// contract, the scratch (two blocks, allocated s then y, 8*L*T bytes each
// for the delays as given) and the bits are runDelayNetwork's.
void runDelayNetworkWithHistory(const double *x, std::int32_t N, std::int32_t L,
                                const std::int32_t *d, const double *b, std::int32_t Nb,
                                const double *a, std::int32_t Na, const double *A, double *Y,
                                double *ysum, const double *historyIn, double *historyOut,
                                DelayNetworkAllocate allocate, DelayNetworkRelease release);

// The same on scratch the caller already holds, for hosts whose allocation
// reports failure by unwinding (and so must take all memory before the loop
// runs): s and y are each delayNetworkScratchBytes bytes, or as few as the
// call uses (core/history_use.h), their contents undefined; nothing is
// allocated or released.
std::size_t delayNetworkScratchBytes(std::int32_t N, std::int32_t L, const std::int32_t *d,
                                     std::int32_t Nb, std::int32_t Na);
void runDelayNetworkInScratch(const double *x, std::int32_t N, std::int32_t L,
                              const std::int32_t *d, const double *b, std::int32_t Nb,
                              const double *a, std::int32_t Na, const double *A, double *Y,
                              double *ysum, double *s, double *y);
void runDelayNetworkWithHistoryInScratch(const double *x, std::int32_t N, std::int32_t L,
                                         const std::int32_t *d, const double *b, std::int32_t Nb,
                                         const double *a, std::int32_t Na, const double *A,
                                         double *Y, double *ysum, const double *historyIn,
                                         double *historyOut, double *s, double *y);

#endif
