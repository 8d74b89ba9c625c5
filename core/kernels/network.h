// One call's network as every kernel sees it: the arrays the caller handed
// over, and the sizes the loop derives from them.
#ifndef QUORVANE_CORE_KERNELS_NETWORK_H
#define QUORVANE_CORE_KERNELS_NETWORK_H

#include <cstddef>
#include <cstdint>

// The caller's arrays, column-major doubles: x is N x L, b is L x Nb, a is
// L x Na, A is L x L, Y is N x L; ysum holds N, or is null when no sums are
// wanted. Only Y, ysum and historyOut are written.
//
// historyIn and historyOut are a block's history before and after it
// (network_history.h), or null for silence and for not wanted. A
// kernel that takes a history fills its lead-in from historyIn and writes
// historyOut's input part; the call forms the output part from Y.
struct NetworkCall {
  const double *x;
  const double *b;
  const double *a;
  const double *A;
  double *Y;
  double *ysum;
  const double *historyIn;
  double *historyOut;
};

// The sizes of one call. The delays are those the loop uses, each at most
// N (a line delayed by N or more reads nothing but the lead-in's +0, however
// long that is) unless the call carries a history, and D, P and T follow
// from them: the scratch blocks can be longer than L*T doubles, and nothing
// past L*T is any kernel's to use.
struct NetworkShape {
  std::int32_t N, L, Nb, Na;
  const std::int32_t *d;  // L delays, as used
  std::int32_t D, dMin;   // largest and smallest delay (0 when L is 0)
  std::int32_t P, T;      // lead-in and history length
  bool outputsAligned;    // Y's doubles lie on 8-byte boundaries
  bool carriesHistory;    // a history comes in or is wanted: the delays as given
};

#endif
