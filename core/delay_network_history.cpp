// runDelayNetworkWithHistory: the one kernel call, with the history passed
// to the kernel, then the output part of the history, which any kernel's Y
// gives.
#include "core/delay_network.h"
#include "core/delay_network_on.h"
#include "core/network_call.h"
#include "core/kernels/network_history.h"

KernelChoice runDelayNetworkWithHistoryOn(const TargetTable &table, std::int32_t asked,
                                          const NetworkCall &call, std::int32_t N, std::int32_t L,
                                          const std::int32_t *d, std::int32_t Nb, std::int32_t Na,
                                          DelayNetworkAllocate allocate,
                                          DelayNetworkRelease release) {
  const KernelChoice choice =
      runNetworkCall(table, asked, call, N, L, d, Nb, Na, allocate, release);
  if (call.historyOut) writeOutputHistory(call.Y, N, L, d, Nb, Na, call.historyIn, call.historyOut);
  return choice;
}

void runDelayNetworkWithHistoryInScratch(const double *x, std::int32_t N, std::int32_t L,
                                         const std::int32_t *d, const double *b, std::int32_t Nb,
                                         const double *a, std::int32_t Na, const double *A,
                                         double *Y, double *ysum, const double *historyIn,
                                         double *historyOut, double *s, double *y) {
  const NetworkCall call = {x, b, a, A, Y, ysum, historyIn, historyOut};
  runOnScratch(targetTable(), fastestTarget, call, N, L, d, Nb, Na, s, y);
  if (historyOut) writeOutputHistory(Y, N, L, d, Nb, Na, historyIn, historyOut);
}

void runDelayNetworkWithHistory(const double *x, std::int32_t N, std::int32_t L,
                                const std::int32_t *d, const double *b, std::int32_t Nb,
                                const double *a, std::int32_t Na, const double *A, double *Y,
                                double *ysum, const double *historyIn, double *historyOut,
                                DelayNetworkAllocate allocate, DelayNetworkRelease release) {
  const NetworkCall call = {x, b, a, A, Y, ysum, historyIn, historyOut};
  runDelayNetworkWithHistoryOn(targetTable(), fastestTarget, call, N, L, d, Nb, Na, allocate,
                               release);
}
