/*
 * Makes networks from a seed, wraps them as host arrays, runs the tested entry point on them and
 * turns the outcome into gtest assertion results. A test usually goes from seededNetwork through
 * argumentsOf to callTested, then hands the HostCall to one of the two judging functions.
 * setTestedEntry must have been called first, since callTested fetches the entry from there.
 */
#include "host_call.h"

#include <cstring>
#include <string>

#include "bit_compare.h"
#include "tested_entry.h"

namespace {

// A small linear congruential generator: the same values on every platform.
struct Values {
  // Unsigned, so the multiplication and addition wrap around instead of overflowing.
  unsigned state;
  // Steps the state first, then uses its top 24 bits, because the low bits of such a generator
  // repeat quickly. The fraction lies in [0, 1): a state of 0x80000000 gives 2^23 / 2^24 = 0.5,
  // the middle of the range.
  double next(double low, double high) {
    state = state * 1664525u + 1013904223u;
    return low + (high - low) * double(state >> 8) / double(1u << 24);
  }
};

std::string describe(const StandinCallResult &r) {
  std::string s = r.ok ? "returned" : std::string("ended with \"") + r.message + "\"";
  s += "; mxMalloc " + std::to_string(r.mallocCalls) + ", mxFree " + std::to_string(r.freeCalls) +
       ", created " + std::to_string(r.createCalls) + ", left behind " +
       std::to_string(r.scratchLeaked) + ", stray " + std::to_string(r.arraysStray) +
       ", bad frees " + std::to_string(r.badFrees);
  if (r.problems) s += std::string("; ") + r.problem;
  return s;
}

::testing::AssertionResult sameMatrix(const char *what, const mxArray *array, int rows, int cols,
                                      const std::vector<double> &want) {
  if (array == nullptr) return ::testing::AssertionFailure() << what << " not handed back";
  // The shape is settled before the values, as the comparison below reads want.size() elements
  // from the array.
  if (mxGetM(array) != mwSize(rows) || mxGetN(array) != mwSize(cols))
    return ::testing::AssertionFailure() << what << " is " << mxGetM(array) << " x "
                                         << mxGetN(array) << ", not " << rows << " x " << cols;
  const long at = firstDifference(mxGetPr(array), want.data(), long(want.size()));
  if (at >= 0)
    return ::testing::AssertionFailure()
           << what << " element " << at << " is " << mxGetPr(array)[at] << ", the reference gives "
           << want[at];
  return ::testing::AssertionSuccess();
}

}  // namespace

// All values come from one sequence, so changing the order or number of draws changes every value
// drawn after that point.
ReferenceNetwork seededNetwork(int L, int N, int Nb, int Na, unsigned seed) {
  Values v{seed * 2654435761u + 1u};
  ReferenceNetwork net;
  net.L = L, net.N = N, net.Nb = Nb, net.Na = Na;
  for (int i = 0; i < N * L; ++i) net.x.push_back(v.next(-1.0, 1.0));
  // Truncation gives whole delays from 0 to 39.
  for (int j = 0; j < L; ++j) net.d.push_back(int(v.next(0.0, 40.0)));
  for (int i = 0; i < L * Nb; ++i) net.b.push_back(v.next(-0.5, 0.5));
  // Storage is by column, so the first L values are the first column of a. Keeping them between 1
  // and 2 keeps the divisors away from zero.
  for (int i = 0; i < L * Na; ++i) net.a.push_back(i < L ? v.next(1.0, 2.0) : v.next(-0.3, 0.3));
  // Dividing by L bounds the absolute sum of each row and column by 0.6; with three lines each
  // gain stays within 0.2.
  for (int i = 0; i < L * L; ++i) net.A.push_back(v.next(-0.6, 0.6) / L);
  return net;
}

std::vector<HostArray> argumentsOf(const ReferenceNetwork &net) {
  std::vector<HostArray> args;
  args.push_back(realMatrix(net.N, net.L, net.x));
  args.push_back(realMatrix(net.L, 1, std::vector<double>(net.d.begin(), net.d.end())));
  args.push_back(realMatrix(net.L, net.Nb, net.b));
  args.push_back(realMatrix(net.L, net.Na, net.a));
  args.push_back(realMatrix(net.L, net.L, net.A));
  return args;
}

HostCall callTested(int nlhs, const std::vector<HostArray> &args,
                    const StandinCallOptions *options) {
  // There is room for one output even when nlhs is 0, so outputs[0] exists for matchesReference.
  std::vector<mxArray *> slots(nlhs > 1 ? nlhs : 1, nullptr);
  const std::vector<const mxArray *> in = handles(args);
  HostCall call;
  call.host = standinCall(testedEntry(), nlhs, slots.data(), int(in.size()), in.data(), options);
  // Each slot moves into a HostArray, which owns it from here on; unfilled slots stay null.
  for (mxArray *slot : slots) call.outputs.emplace_back(slot);
  return call;
}

::testing::AssertionResult matchesReference(const HostCall &call, int nlhs,
                                            const ReferenceNetwork &net) {
  const StandinCallResult &r = call.host;
  // The outputs are looked at only after a clean return.
  if (!r.ok || r.scratchLeaked || r.arraysStray || r.outputsMissing || r.badFrees || r.problems)
    return ::testing::AssertionFailure() << "not a clean call: " << describe(r);
  const ReferenceOutput want = referenceRun(net);
  ::testing::AssertionResult y = sameMatrix("Y", call.outputs[0].get(), net.N, net.L, want.Y);
  if (!y || nlhs != 2) return y;
  return sameMatrix("ysum", call.outputs[1].get(), net.N, 1, want.ysum);
}

::testing::AssertionResult endedOutOfMemory(const HostCall &call) {
  const StandinCallResult &r = call.host;
  bool handedBack = false;
  for (const HostArray &out : call.outputs) handedBack = handedBack || out != nullptr;
  // Scratch blocks are not judged here, because the host reclaims them after an error; the
  // allocation sweep counts them itself.
  if (r.ok || !r.hostError || std::strcmp(r.message, "Out of memory.") != 0 || handedBack ||
      r.badFrees || r.problems)
    return ::testing::AssertionFailure()
           << "expected the host's \"Out of memory.\" with nothing handed back: " << describe(r)
           << (handedBack ? "; an output was handed back" : "");
  return ::testing::AssertionSuccess();
}
