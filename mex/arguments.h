// The argument checks of [Y, ysum] = quorvane(x, m, b, a, A), written once
// for every host and for both functions: the MEX gateways (gateway.cpp,
// stream_gateway.cpp) and the Octave functions each describe their
// arguments in an ArgumentView and report the message these checks return
// in their own way. quorvane_stream's state has its checks in
// state_argument.h.
//
// The nine original checks run in their documented order with their fixed
// messages. The refusals added for inputs the loop cannot run safely are
// placed so that an input one of the nine judges keeps that message: a
// check that guards a read sits just before the read (m's data at delay
// conversion), and every other refusal waits until the nine have passed.
// Every check comes before the first output is created, so a failed call
// creates nothing.
//
// Header only, so that every module build and test harness that compiles
// a host entry gets the checks without a further source file.
#ifndef QUORVANE_MEX_ARGUMENTS_H
#define QUORVANE_MEX_ARGUMENTS_H

#include <cstddef>
#include <cstdint>

#include "core/delay_network_limits.h"
#include "mex/messages.h"

// What the checks learn of one argument from its host.
struct ArgumentView {
  std::uint64_t rows;  // the host's row count
  std::uint64_t cols;  // the host's column count: every dimension past
                       // the first, multiplied, as a MEX host counts them
  bool isComplex;      // has an imaginary part
  bool isFullDouble;   // class double, stored full (not sparse)
  const double *real;  // the real part, column-major; set (and read) only
                       // when isFullDouble
};

// A call that passed every check: what runDelayNetwork takes besides the
// outputs and the allocator.
struct CheckedCall {
  const double *x;
  std::int32_t N, L;
  std::int32_t *d;  // from the takeDelays callable
  const double *b;
  std::int32_t Nb;
  const double *a;
  std::int32_t Na;
  const double *A;
};

namespace arguments {

const std::uint64_t dimensionLimit = std::uint64_t(1) << 31;

inline bool dimensionsFit(const ArgumentView &v) {
  return v.rows < dimensionLimit && v.cols < dimensionLimit;
}

// The host's size values, kept to their low 32 bits.
inline std::int32_t low32(std::uint64_t size) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

// Truncates each delay toward zero. Values with no 32-bit form, or -1 and
// below, are stored as 0 and reported through the return value, so that
// the conversion itself never overflows.
inline bool convertDelays(const double *m, std::int32_t L, std::int32_t *d) {
  bool allValid = true;
  for (std::int32_t j = 0; j < L; ++j) {
    const double v = m[j];
    // Written so that NaN fails the test too.
    if (v > -1.0 && v < 2147483648.0) {
      d[j] = static_cast<std::int32_t>(v);
    } else {
      d[j] = 0;
      allValid = false;
    }
  }
  return allValid;
}

}  // namespace arguments

// The argument and output counts; null when they pass. Runs before any
// argument is looked at: with fewer than five there is nothing to view.
// quorvane takes up to 7 arguments (the last two unread) and 2 outputs;
// quorvane_stream up to 6 and 3.
inline const char *checkCounts(int nlhs, int nrhs, int mostInputs = 7, int mostOutputs = 2) {
  if (nrhs > mostInputs) return messages::tooManyInputs;
  if (nrhs < 5) return messages::tooFewInputs;
  if (nlhs > mostOutputs) return messages::tooManyOutputs;
  return nullptr;
}

// Every check on the five arguments, in order; null when the call may run,
// with `call` filled in. The delay array comes from takeDelays(bytes), a
// callable that returns room for the L delays or ends the call itself; it
// is called once, when m has passed its checks, and what it returns is the
// caller's to release (also when a later check fails).
template <typename TakeDelays>
const char *checkArguments(const ArgumentView &x, const ArgumentView &m, const ArgumentView &b,
                           const ArgumentView &a, const ArgumentView &A, TakeDelays takeDelays,
                           CheckedCall &call) {
  using arguments::dimensionsFit;
  using arguments::low32;

  if (m.isComplex) return messages::delaysComplex;

  // L is m's length: its row count, or its column count for a row.
  if (!dimensionsFit(m)) return messages::dimensionTooLarge;
  std::int32_t L = low32(m.rows);
  if (L == 1) L = low32(m.cols);

  // m's data is read here, so its class is judged here.
  if (!m.isFullDouble) return messages::notFullDouble[1];
  if (L > 1 && m.cols == 0) return messages::delaysMissing;
  // Only a 32-bit platform can fail this, and such an L fails the
  // network-size limit later anyway.
  if (static_cast<std::uint64_t>(L) > SIZE_MAX / sizeof(std::int32_t))
    return messages::networkTooLarge;
  std::int32_t *d =
      static_cast<std::int32_t *>(takeDelays(sizeof(std::int32_t) * static_cast<std::size_t>(L)));
  const bool delaysValid = arguments::convertDelays(m.real, L, d);
  call.d = d;
  call.L = L;

  if (low32(x.cols) != L) return messages::signalChannels;
  call.N = low32(x.rows);
  call.x = x.real;

  if (low32(b.rows) != L || low32(a.rows) != L) return messages::filterRows;
  if (b.isComplex || a.isComplex) return messages::filterComplex;
  call.Nb = low32(b.cols);
  call.Na = low32(a.cols);
  call.b = b.real;
  call.a = a.real;

  if (low32(A.rows) != L || low32(A.cols) != L) return messages::feedbackSize;
  if (A.isComplex) return messages::feedbackComplex;
  call.A = A.real;

  // The nine checks have passed; refuse what the loop cannot run safely.
  // x, b, a and A are first read by the loop, so their classes are judged
  // only now.
  if (!x.isFullDouble) return messages::notFullDouble[0];
  if (!b.isFullDouble) return messages::notFullDouble[2];
  if (!a.isFullDouble) return messages::notFullDouble[3];
  if (!A.isFullDouble) return messages::notFullDouble[4];
  if (!dimensionsFit(x) || !dimensionsFit(b) || !dimensionsFit(a) || !dimensionsFit(A))
    return messages::dimensionTooLarge;
  if (!delaysValid) return messages::delaysOutOfRange;
  if (L > 0 && call.Na == 0) return messages::denominatorEmpty;
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  if (!delayNetworkFits(call.N, L, D, call.Nb, call.Na)) return messages::networkTooLarge;
  return nullptr;
}

#endif
