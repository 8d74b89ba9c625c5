// runDelayNetwork: sizes, the two scratch blocks, and the kernel chosen.
//
// Numeric invariants every kernel keeps (a compiler must not be allowed to
// break them; the build turns FMA contraction off and keeps fast-math
// options away, and no kernel assumes more than the platform's baseline
// instruction set unless the processor was asked):
//  - every sum starts at +0.0 and adds its terms in increasing index;
//  - every product and sum rounds on its own: no fused multiply-add, no
//    reassociation, no splitting a sum into partial sums (vector lanes each
//    carry one whole sum of their own);
//  - the filter output is a true division by a(j, 0), never an inexact
//    reciprocal: only a power of two's, which is exact and gives the
//    division's bits in every mode, may stand in (exact_reciprocal.h);
//  - no value is tested for zero, infinity or NaN, and zero terms are formed
//    and added like any other (0 * inf must still give NaN);
//  - the floating-point mode is the caller's: nothing switches on
//    flush-to-zero or changes the rounding;
//  - nothing relies on an identity that holds only when rounding to
//    nearest: rounding downward, x - (+0) and x + (-0) are -0 for a zero
//    x. So a sum the compiler could prove empty starts from a +0 it cannot
//    see (run_time_zero.h), and a padding lane's term is that mode's own
//    neutral zero (sample_tables-inl.h). No build flag is relied on for
//    this (clang has no -frounding-math on arm64).
#include "core/delay_network.h"

#include "core/delay_network_on.h"
#include "core/history_use.h"
#include "core/huge_pages.h"
#include "core/kernel_chooser.h"
#include "core/kernels/network_history.h"
#include "core/kernels/scalar_kernels.h"
#include "core/network_call.h"
#include "core/target_table.h"
#include "core/targets/processor_support.h"

namespace {

// Doubles in each block: L*T for the network as given, its delays kept.
std::size_t scratchCount(std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                         std::int32_t Na) {
  return historyUse(N, L, d, Nb, Na, true).yBytes / sizeof(double);
}

}  // namespace

// The network on the two blocks s and y, each of scratchCount doubles.
KernelChoice runOnScratch(const TargetTable &table, std::int32_t asked, const NetworkCall &call,
                          std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                          std::int32_t Na, double *s, double *y) {
  NetworkShape shape;
  shape.N = N;
  shape.L = L;
  shape.Nb = Nb;
  shape.Na = Na;
  shape.d = d;
  // Each delay taken as at most N (history_use.h), and the histories as
  // long as those make them: the products of a clamped line's
  // coefficients with the +0 it reads are still formed (inf * 0 is NaN),
  // only from a shorter lead-in. Where a delay is clamped, s keeps the
  // delays as used past the histories: nothing else may be allocated. A
  // history keeps the delays as given: what later blocks read is there.
  shape.carriesHistory = call.historyIn != nullptr || call.historyOut != nullptr;
  const HistoryUse use = historyUse(N, L, d, Nb, Na, shape.carriesHistory);
  shape.D = use.D;
  shape.P = use.P;
  shape.T = use.T;
  if (use.clamped) {
    std::int32_t *clamped = reinterpret_cast<std::int32_t *>(
        s + static_cast<std::size_t>(L) * static_cast<std::size_t>(shape.T));
    for (std::int32_t j = 0; j < L; ++j) clamped[j] = d[j] > N ? N : d[j];
    shape.d = clamped;
  }
  shape.dMin = L > 0 ? shape.d[0] : 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (shape.d[j] < shape.dMin) shape.dMin = shape.d[j];
  shape.outputsAligned = (reinterpret_cast<std::uintptr_t>(call.Y) & 7) == 0;

  const KernelChoice choice = chooseKernel(table, asked, shape, askProcessor);
  adviseCallPages(call, shape, choice, s, y, systemPageAdvice());
  switch (choice.kernel) {
    case generalKernel: runGeneralKernel(call, shape, s, y); break;
    case lineKernel: runLineKernel(call, shape, choice, s, y); break;
    default: table.rows[choice.target].run(call, shape, choice, s, y); break;
  }
  // The kernel hands out the inputs a later block reads; the outputs it
  // reads are the block's last rows of Y, whatever kernel ran.
  if (call.historyOut) writeOutputHistory(call.Y, N, L, d, Nb, Na, call.historyIn, call.historyOut);
  return choice;
}

KernelChoice runNetworkCall(const TargetTable &table, std::int32_t asked, const NetworkCall &call,
                            std::int32_t N, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                            std::int32_t Na, DelayNetworkAllocate allocate,
                            DelayNetworkRelease release) {
  // The two blocks keep the sizes of the network as given.
  const std::size_t count = scratchCount(N, L, d, Nb, Na);
  double *s = static_cast<double *>(allocate(8 * count));
  double *y = static_cast<double *>(allocate(8 * count));
  const KernelChoice choice = runOnScratch(table, asked, call, N, L, d, Nb, Na, s, y);
  release(s);
  release(y);
  return choice;
}

KernelChoice runDelayNetworkOn(const TargetTable &table, std::int32_t asked, const double *x,
                               std::int32_t N, std::int32_t L, const std::int32_t *d,
                               const double *b, std::int32_t Nb, const double *a, std::int32_t Na,
                               const double *A, double *Y, double *ysum,
                               DelayNetworkAllocate allocate, DelayNetworkRelease release) {
  return runNetworkCall(table, asked, NetworkCall{x, b, a, A, Y, ysum, nullptr, nullptr}, N, L, d,
                        Nb, Na, allocate, release);
}

KernelChoice runDelayNetworkOn(std::int32_t asked, const double *x, std::int32_t N, std::int32_t L,
                               const std::int32_t *d, const double *b, std::int32_t Nb,
                               const double *a, std::int32_t Na, const double *A, double *Y,
                               double *ysum, DelayNetworkAllocate allocate,
                               DelayNetworkRelease release) {
  return runDelayNetworkOn(targetTable(), asked, x, N, L, d, b, Nb, a, Na, A, Y, ysum, allocate,
                           release);
}

void runDelayNetwork(const double *x, std::int32_t N, std::int32_t L, const std::int32_t *d,
                     const double *b, std::int32_t Nb, const double *a, std::int32_t Na,
                     const double *A, double *Y, double *ysum, DelayNetworkAllocate allocate,
                     DelayNetworkRelease release) {
  runDelayNetworkOn(fastestTarget, x, N, L, d, b, Nb, a, Na, A, Y, ysum, allocate, release);
}

std::size_t delayNetworkScratchBytes(std::int32_t N, std::int32_t L, const std::int32_t *d,
                                     std::int32_t Nb, std::int32_t Na) {
  return 8 * scratchCount(N, L, d, Nb, Na);
}

void runDelayNetworkInScratch(const double *x, std::int32_t N, std::int32_t L,
                              const std::int32_t *d, const double *b, std::int32_t Nb,
                              const double *a, std::int32_t Na, const double *A, double *Y,
                              double *ysum, double *s, double *y) {
  runOnScratch(targetTable(), fastestTarget, NetworkCall{x, b, a, A, Y, ysum, nullptr, nullptr}, N,
               L, d, Nb, Na, s, y);
}
