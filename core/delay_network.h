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

#endif
