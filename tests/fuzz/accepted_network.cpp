/*
 * Judges a call from its decoded plan alone, without asking the module, so the harness has a
 * second opinion on what may be accepted. The network check runs from shapes to delays to sizes,
 * since each stage relies on the bounds the earlier ones set, and only then copies the matrices
 * out. The state check stands apart and looks only at a stream call's sixth argument. Both answer
 * with the first fault in words, or with an empty string.
 */
#include "accepted_network.h"

#include <algorithm>
#include <cstring>

namespace fuzzcall {
namespace {

const std::int64_t int32Max = INT32_MAX;

std::vector<double> doubles(const std::vector<std::uint8_t> &bytes, std::size_t count) {
  std::vector<double> out(count);
  if (count != 0) std::memcpy(out.data(), bytes.data(), count * sizeof(double));
  return out;
}

}  // namespace

// Delays are appended to net.d, so net must come in fresh.
std::string acceptedNetwork(const CallPlan &call, ReferenceNetwork &net) {
  // quorvane takes 7 arguments and 2 outputs at most, quorvane_stream 6 and 3.
  if (call.nrhs < 5 || call.nrhs > (call.stream ? 6 : 7))
    return "accepted a call with " + std::to_string(call.nrhs) + " arguments";
  if (!call.stream && call.nlhs > 2) return "accepted a call for 3 outputs";
  static const char *const names[5] = {"x", "m", "b", "a", "A"};
  for (int i = 0; i < 5; ++i) {
    const ArgumentPlan &arg = call.args[i];
    // Passing this bounds both dimensions below 2^31, so the casts to int64 below keep their
    // values.
    if (!mayBeRead(i, arg))
      return std::string("accepted ") + names[i] +
             " although it is no full double matrix with dimensions below 2^31";
    if (i != 0 && arg.complex) return std::string("accepted a complex ") + names[i];
  }
  const ArgumentPlan &x = call.args[0], &m = call.args[1], &b = call.args[2], &a = call.args[3],
                     &A = call.args[4];

  const std::int64_t L = std::int64_t(m.rows == 1 ? m.cols : m.rows);
  // A 3 x 0 m gives L = 3 but holds nothing, and is caught here before its delays are copied.
  if (std::int64_t(m.held) < L) return "accepted an m that holds fewer than L delays";
  if (std::int64_t(x.cols) != L) return "accepted an x without L columns";
  if (std::int64_t(b.rows) != L || std::int64_t(a.rows) != L)
    return "accepted a b or a without L rows";
  if (std::int64_t(A.rows) != L || std::int64_t(A.cols) != L)
    return "accepted an A that is not L x L";
  if (L >= 1 && a.cols == 0) return "accepted an a with no columns";

  const std::vector<double> delays = doubles(m.real, std::size_t(L));
  std::int64_t D = 0;
  for (double v : delays) {
    // Written so that NaN fails too.
    if (!(v > -1.0 && v < 2147483648.0)) return "accepted a delay of " + std::to_string(v);
    // The cast truncates toward zero: -0.9 becomes 0 and 2147483647.5 becomes 2^31 - 1.
    net.d.push_back(std::int32_t(v));
    D = std::max<std::int64_t>(D, net.d.back());
  }
  const std::int64_t N = std::int64_t(x.rows), Nb = std::int64_t(b.cols), Na = std::int64_t(a.cols);
  const std::int64_t P = std::max(Nb, Na) + D, T = N + P;
  // T is tested before L * T, which keeps that product within 64 bits.
  if (P > int32Max || T > int32Max || L * T > int32Max)
    return "accepted a network whose lead-in or history passes 2^31 - 1";

  if (call.stream) {
    // The state's length, which a host array must hold.
    std::int64_t S = 8 + L + L * (Na - 1);
    // With delays 5 and 7, Nb = 2 and Na = 3, S is 8 + 2 + 4, then 6 and 8 more: 28.
    for (std::int32_t delay : net.d) S += Nb > 0 ? delay + Nb - 1 : 0;
    if (S > int32Max) return "accepted a network whose state passes 2^31 - 1 elements";
  }

  net.N = std::int32_t(N);
  net.L = std::int32_t(L);
  net.Nb = std::int32_t(Nb);
  net.Na = std::int32_t(Na);
  net.x = doubles(x.real, std::size_t(N * L));
  net.b = doubles(b.real, std::size_t(L * Nb));
  net.a = doubles(a.real, std::size_t(L * Na));
  net.A = doubles(A.real, std::size_t(L * L));
  return "";
}

}  // namespace fuzzcall

namespace fuzzcall {

std::string acceptedState(const CallPlan &call, const double *made, std::uint64_t madeLength,
                          double madeBefore) {
  if (!call.stream || call.nrhs < 6) return "";
  const ArgumentPlan &state = call.args[5];
  if (state.madeState) {
    if (state.rows == 0 || made == nullptr) return "";
    // One bit flipped: damage, unless it only changed a NaN's payload.
    const double after = made[(state.rows - 1) % madeLength];
    // Only a NaN differs from itself, so this asks whether the element was NaN both before and
    // after the flip.
    if (madeBefore != madeBefore && after != after) return "";
    return "accepted a state with a bit flipped";
  }
  const bool fullDouble = state.cls == 0 && !state.sparse && !state.complex;
  if (fullDouble && (state.rows == 0 || state.cols == 0)) return "";
  return "accepted a state it did not make";
}

}  // namespace fuzzcall
