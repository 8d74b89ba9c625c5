// runDelayNetworkWithHistory: the one path into the kernels
// (network_call.h), with the history passed; that path hands out both
// parts of the history.
#include "core/delay_network.h"
#include "core/delay_network_on.h"
#include "core/network_call.h"

// Three entries bundle a call's arrays into one NetworkCall and pass it on with the sizes. They
// differ in who picks the target and who owns the scratch: this one takes both the table and the
// row from its caller and returns the choice that ran, while the plain entry goes through it and
// drops that result.
KernelChoice runDelayNetworkWithHistoryOn(const TargetTable &table, std::int32_t asked,
                                          const NetworkCall &call, std::int32_t N, std::int32_t L,
                                          const std::int32_t *d, std::int32_t Nb, std::int32_t Na,
                                          DelayNetworkAllocate allocate,
                                          DelayNetworkRelease release) {
  return runNetworkCall(table, asked, call, N, L, d, Nb, Na, allocate, release);
}

// The caller keeps ownership of s and y. With a history, delays beyond N still count in full: L =
// 1, N = 4, d = 10, Nb = Na = 2 gives T = 4 + 12 = 16, so 128 bytes each.
void runDelayNetworkWithHistoryInScratch(const double *x, std::int32_t N, std::int32_t L,
                                         const std::int32_t *d, const double *b, std::int32_t Nb,
                                         const double *a, std::int32_t Na, const double *A,
                                         double *Y, double *ysum, const double *historyIn,
                                         double *historyOut, double *s, double *y) {
  // Filled by position: x, b, a and A share one type, so a swapped pair would still compile.
  const NetworkCall call = {x, b, a, A, Y, ysum, historyIn, historyOut};
  runOnScratch(targetTable(), fastestTarget, call, N, L, d, Nb, Na, s, y);
}

void runDelayNetworkWithHistory(const double *x, std::int32_t N, std::int32_t L,
                                const std::int32_t *d, const double *b, std::int32_t Nb,
                                const double *a, std::int32_t Na, const double *A, double *Y,
                                double *ysum, const double *historyIn, double *historyOut,
                                DelayNetworkAllocate allocate, DelayNetworkRelease release) {
  const NetworkCall call = {x, b, a, A, Y, ysum, historyIn, historyOut};
  // No failure to report: an allocate that runs out never returns here.
  runDelayNetworkWithHistoryOn(targetTable(), fastestTarget, call, N, L, d, Nb, Na, allocate,
                               release);
}
