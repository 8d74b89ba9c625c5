// The kernel for a single line: one recursion chain, whose latency (the last
// output's multiply, the recursion's adds, the subtraction and the divide,
// or a multiply for a power-of-two divisor) bounds the loop. Lanes would not shorten it, so this runs in scalars,
// with the last output kept in a register rather than passed through
// memory, and everything else of a sample (numerator, feedback, outputs)
// off that chain. It assumes nothing of the processor.
//
// Layout: the line's input history in a ring at the start of s, of the
// smallest power of two that holds the d + Nb positions one numerator
// reads, and the output history in a ring at the start of y, of the
// smallest power of two that holds the Na positions one recursion reads.
// Only those rings are touched, however long the signal; a ring that
// would not fit in its block's T doubles (a short signal) gives way to
// positions straight, s(i) at s[i]. A carried history (network_history.h)
// goes to the positions just before the signal, and the input history
// handed out is read back from the ring's last positions.
//
// Numeric invariants, the same as the general kernel's: each sum from +0 in
// increasing k, each operation rounded on its own (no FMA), a true
// division by a(0) or, for a power of two, the multiply by its exact
// reciprocal that gives the same bits, no test of any value (a divisor's
// bits choose how its division runs, never what it gives). A delay-0 line
// reads s(i) before this sample's feedback is added to it, as the
// recursion has it. The recursion sum starts from a +0 the compiler cannot
// see (run_time_zero.h), so that Na = 1 still subtracts it.
#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/network_history.h"
#include "core/kernels/loop_hints.h"
#include "core/kernels/run_time_zero.h"
#include "core/kernels/scalar_kernels.h"

namespace {

// The mask of a ring of the smallest power of two of at least count
// positions, when that fits in the room of a block (T doubles); otherwise
// all ones, which leaves positions straight, as they fit.
std::int32_t ringMask(std::int32_t count, std::int32_t room) {
  std::int64_t length = 1;
  while (length < count) length *= 2;
  return length <= room ? static_cast<std::int32_t>(length - 1) : -1;
}

// A history's silence: the whole ring, or the P positions before the
// signal when positions lie straight (every later one is written before it
// is read).
void clearHistory(double *h, std::int32_t mask, std::int32_t P) {
  const std::int32_t count = mask >= 0 ? mask + 1 : P;
  for (std::int32_t q = 0; q < count; ++q) h[q] = 0.0;
}

// The lead-in, the silence before the signal, ending in the carried
// history where there is one (inputCount and outputCount of its values):
// the input and output histories, and y(P - 1), which the loop keeps in a
// register.
QUORVANE_INLINE double leadIn(const NetworkCall &call, double *s, std::int32_t sMask, double *y,
                              std::int32_t yMask, std::int32_t P, std::int32_t inputCount,
                              std::int32_t outputCount) {
  clearHistory(s, sMask, P);
  clearHistory(y, yMask, P);
  if (call.historyIn) {
    fillLeadIn(s, sMask, P, call.historyIn, inputCount);
    fillLeadIn(y, yMask, P, call.historyIn + inputCount, outputCount);
  }
  return y[(P - 1) & yMask];
}

// Nb and Na fixed at compile time for the usual short filters, so the sums
// are straight-line code; 0 for any other length. Recurses: Na >= 2, known
// when compiled. A first recursion term added only when a run-time test
// says so is an add a compiler may turn into adding either the term or
// -0, which is no add at all only when rounding to nearest (clang does).
template <int FixedNb, int FixedNa, bool Recurses>
void runLine(const NetworkCall &call, const NetworkShape &shape, double *s, double *y) {
  const std::int32_t Nb = FixedNb > 0 ? FixedNb : shape.Nb;
  const std::int32_t Na = FixedNa > 0 ? FixedNa : shape.Na;
  const std::int32_t P = shape.P, T = shape.T, d = shape.d[0];
  const std::int32_t sMask = ringMask(d + Nb, T), yMask = ringMask(Na, T);
  const double *b = call.b, *a = call.a;
  const double a0 = a[0], a1 = Recurses ? a[1] : 0.0, gain = call.A[0];
  // A power-of-two divisor is multiplied by its reciprocal instead: the
  // same bits (exact_reciprocal.h), and the chain loses the divide.
  const bool multiplies = hasExactReciprocal(a0);
  const double reciprocal = multiplies ? exactReciprocal(a0) : 0.0;
  const double recursionStart = runTimeZero();
  const std::int32_t inputCount = inputHistoryLength(d, Nb), outputCount = Na - 1;
  double last = leadIn(call, s, sMask, y, yMask, P, inputCount, outputCount);  // y(i - 1)
  for (std::int32_t i = P; i < T; ++i) {
    const std::int32_t n = i - P;
    // The plain signal sample first: a delay-0 line's first term reads it.
    s[i & sMask] = call.x[n];
    double num = 0.0;
    for (std::int32_t k = 0; k < Nb; ++k) num = num + b[k] * s[(i - d - k) & sMask];
    double rec = recursionStart;
    if constexpr (Recurses) rec = rec + a1 * last;
    for (std::int32_t k = 2; k < Na; ++k) rec = rec + a[k] * y[(i - k) & yMask];
    const double out = multiplies ? (num - rec) * reciprocal : (num - rec) / a0;
    y[i & yMask] = out;
    last = out;
    const double fb = 0.0 + gain * out;
    s[i & sMask] = fb + s[i & sMask];
    call.Y[n] = out;
    if (call.ysum) call.ysum[n] = call.ysum[n] + out;
  }
  if (call.historyOut) takeEnd(s, sMask, T, call.historyOut, inputCount);
}

}  // namespace

void runLineKernel(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                   double *s, double *y) {
  switch (choice.fixedOrder) {
    case 2: return runLine<2, 2, true>(call, shape, s, y);
    case 4: return runLine<4, 4, true>(call, shape, s, y);
    default:
      if (shape.Na >= 2) return runLine<0, 0, true>(call, shape, s, y);
      return runLine<0, 0, false>(call, shape, s, y);
  }
}
