// The path for a single line: one recursion chain, whose latency (the last
// output's multiply, the recursion's adds, the subtraction and the divide)
// bounds the loop. Lanes would not shorten it, so this runs in scalars,
// with the last output kept in a register rather than passed through
// memory, and everything else of a sample (numerator, feedback, outputs)
// off that chain. It assumes nothing of the processor.
//
// Layout: the line's input history straight in s, s(i) at s[i], and its
// output history straight in y, both of T doubles: with delays of at most N
// (see runDelayNetworkOn) that is at most about 2N of each.
//
// Numeric invariants, the same as the general path's: each sum from +0 in
// increasing k, each operation rounded on its own (no FMA), a true
// division by a(0), no test of any value. A delay-0 line reads s(i) before
// this sample's feedback is added to it, as the recursion has it.
#include "delay_network_paths.h"

namespace {

// Below this many samples the general path is as quick.
const std::int32_t fewestSamples = 16;

// Nb and Na fixed at compile time for the usual short filters, so the sums
// are straight-line code; 0 for any other length.
template <int FixedNb, int FixedNa>
void runLine(const NetworkShapeArgs &net, double *s, double *y) {
  const std::int32_t Nb = FixedNb > 0 ? FixedNb : net.Nb;
  const std::int32_t Na = FixedNa > 0 ? FixedNa : net.Na;
  const std::int32_t P = net.P, T = net.T, d = net.d[0];
  const double *b = net.b, *a = net.a;
  const double a0 = a[0], a1 = Na >= 2 ? a[1] : 0.0, gain = net.A[0];
  for (std::int32_t i = 0; i < P; ++i) s[i] = 0.0, y[i] = 0.0;
  for (std::int32_t n = 0; n < net.N; ++n) s[P + n] = net.x[n];
  double last = 0.0;  // y(i - 1)
  for (std::int32_t i = P; i < T; ++i) {
    const double *in = s + (i - d);
    double num = 0.0;
    for (std::int32_t k = 0; k < Nb; ++k) num = num + b[k] * in[-k];
    double rec = 0.0;
    if (Na >= 2) rec = rec + a1 * last;
    for (std::int32_t k = 2; k < Na; ++k) rec = rec + a[k] * y[i - k];
    const double out = (num - rec) / a0;
    y[i] = out;
    last = out;
    const double fb = 0.0 + gain * out;
    s[i] = fb + s[i];
    const std::int32_t n = i - P;
    net.Y[n] = out;
    if (net.ysum) net.ysum[n] = net.ysum[n] + out;
  }
}

}  // namespace

bool runSingleLinePath(const NetworkShapeArgs &net, double *s, double *y) {
  if (net.L != 1 || net.N < fewestSamples) return false;
  if (net.Nb == 2 && net.Na == 2) runLine<2, 2>(net, s, y);
  else if (net.Nb == 4 && net.Na == 4) runLine<4, 4>(net, s, y);
  else runLine<0, 0>(net, s, y);
  return true;
}
