/*
 * Calls the loaded entry point through standinCall and turns the counters and message it reports
 * into gtest verdicts. callModule gathers one call's record and outputs, and refusedWith,
 * ranCleanly and endedByHost judge that record without calling again. matchesReference starts from
 * ranCleanly, then compares the outputs with referenceRun on the same network. The builders at the
 * end make the networks and argument lists that tests feed in. The entry pointer is the state
 * shared between calls, so setModuleEntry has to run before the first callModule.
 */
#include "gateway_call.h"

#include <cstring>
#include <string>

#include "bit_compare.h"

namespace {

StandinEntry loadedEntry = nullptr;

std::string describe(const StandinCallResult &r) {
  std::string s = r.ok ? "returned" : std::string("ended with \"") + r.message + "\"";
  if (r.hostError) s += " (host error)";
  s += "; mxMalloc " + std::to_string(r.mallocCalls) + ", mxFree " + std::to_string(r.freeCalls) +
       ", created " + std::to_string(r.createCalls) + ", leaked " +
       std::to_string(r.scratchLeaked) + ", stray " + std::to_string(r.arraysStray) +
       ", missing outputs " + std::to_string(r.outputsMissing) + ", bad frees " +
       std::to_string(r.badFrees);
  if (r.problems) s += std::string("; problem: ") + r.problem;
  return s;
}

::testing::AssertionResult sameMatrix(const char *what, const mxArray *array, mwSize rows,
                                      mwSize cols, const std::vector<double> &expected) {
  if (array == nullptr) return ::testing::AssertionFailure() << what << " missing";
  if (!mxIsDouble(array) || mxIsComplex(array) || mxIsSparse(array))
    return ::testing::AssertionFailure() << what << " is not a real full double matrix";
  // The shape has to be settled before the data is compared, because the comparison below reads
  // expected.size() elements from the array whatever its real size.
  if (mxGetM(array) != rows || mxGetN(array) != cols)
    return ::testing::AssertionFailure() << what << " is " << mxGetM(array) << " x "
                                         << mxGetN(array) << ", expected " << rows << " x " << cols;
  // With no elements the shape is the whole result, so the data pointer is not fetched.
  if (expected.empty()) return ::testing::AssertionSuccess();
  const double *got = mxGetPr(array);
  // The index runs down the columns: in a 4 x 2 Y, element 5 is the second sample of the second
  // line. A negative index means no difference.
  const long at = firstDifference(got, expected.data(), long(expected.size()));
  if (at >= 0)
    return ::testing::AssertionFailure()
           << what << " element " << at << " is " << got[at] << ", reference " << expected[at];
  return ::testing::AssertionSuccess();
}

}  // namespace

StandinEntry moduleEntry() { return loadedEntry; }
void setModuleEntry(StandinEntry entry) { loadedEntry = entry; }

ModuleCall callModule(int nlhs, const std::vector<const mxArray *> &args,
                      const StandinCallOptions *options) {
  ModuleCall call;
  call.nlhs = nlhs;
  // An nlhs of 0 still gets one slot, since a module may hand back its first output even when none
  // was asked for; an nlhs of 2 gets two.
  std::vector<mxArray *> slots(nlhs > 1 ? nlhs : 1, nullptr);
  call.host =
      standinCall(moduleEntry(), nlhs, slots.data(), int(args.size()), args.data(), options);
  // Null slots are kept too, so outputs[i] is always the module's output i.
  for (mxArray *slot : slots) call.outputs.emplace_back(slot);
  return call;
}

::testing::AssertionResult refusedWith(const ModuleCall &call, const char *message) {
  const StandinCallResult &r = call.host;
  bool anyOutput = false;
  for (const HostArray &out : call.outputs) anyOutput = anyOutput || out;
  // createCalls is stricter than anyOutput: an array created and then destroyed before the error
  // also fails. scratchLeaked is not tested, as an error exit may leave scratch to the host.
  if (r.ok || r.hostError || std::strcmp(r.message, message) != 0 || r.createCalls != 0 ||
      anyOutput || r.badFrees != 0 || r.problems != 0)
    return ::testing::AssertionFailure()
           << "expected refusal \"" << message << "\" creating nothing; call " << describe(r);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ranCleanly(const ModuleCall &call) {
  const StandinCallResult &r = call.host;
  // The count is exact, so a fourth block fails the call even when it is freed, and networks with
  // no lines or samples must take three as well.
  if (!r.ok || r.scratchLeaked != 0 || r.arraysStray != 0 || r.outputsMissing != 0 ||
      r.badFrees != 0 || r.problems != 0 || r.mallocCalls != 3 || r.freeCalls != 3)
    return ::testing::AssertionFailure()
           << "expected a clean call with three scratch blocks taken and "
              "released; call "
           << describe(r);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult endedByHost(const ModuleCall &call) {
  const StandinCallResult &r = call.host;
  bool anyOutput = false;
  for (const HostArray &out : call.outputs) anyOutput = anyOutput || out;
  // createCalls is left out here because the host may end the call after an output was created;
  // tests that care compare it with arraysDestroyed.
  if (r.ok || !r.hostError || std::strcmp(r.message, "Out of memory.") != 0 || anyOutput ||
      r.badFrees != 0 || r.problems != 0)
    return ::testing::AssertionFailure()
           << "expected the host's \"Out of memory.\" handing nothing back; call " << describe(r);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchesReference(const ModuleCall &call, const ReferenceNetwork &net) {
  ::testing::AssertionResult clean = ranCleanly(call);
  if (!clean) return clean;
  const ReferenceOutput ref = referenceRun(net);
  ::testing::AssertionResult y =
      sameMatrix("Y", call.outputs[0].get(), mwSize(net.N), mwSize(net.L), ref.Y);
  if (!y) return y;
  if (call.nlhs == 2) {
    // The creation count shows that ysum is made only on request. An nlhs of 0 or 1 must create Y
    // alone, so this check suits calls with at most two outputs.
    if (call.host.createCalls != 2)
      return ::testing::AssertionFailure()
             << "two outputs asked, " << call.host.createCalls << " created";
    return sameMatrix("ysum", call.outputs[1].get(), mwSize(net.N), 1, ref.ysum);
  }
  if (call.host.createCalls != 1)
    return ::testing::AssertionFailure()
           << "one output asked, " << call.host.createCalls << " created";
  return ::testing::AssertionSuccess();
}

std::vector<HostArray> argsFor(const ReferenceNetwork &net) {
  // Delays are held as integers in the network but go to the module as doubles, like its other
  // arguments.
  std::vector<double> m(net.d.begin(), net.d.end());
  std::vector<HostArray> args;
  args.push_back(realMatrix(net.N, net.L, net.x));
  args.push_back(realMatrix(net.L, 1, m));
  args.push_back(realMatrix(net.L, net.Nb, net.b));
  args.push_back(realMatrix(net.L, net.Na, net.a));
  args.push_back(realMatrix(net.L, net.L, net.A));
  return args;
}

ReferenceNetwork sampleNetwork(int L, int N, int Nb, int Na) {
  ReferenceNetwork net;
  net.L = L;
  net.N = N;
  net.Nb = Nb;
  net.Na = Na;
  // Eight samples for L = 2, N = 4 start 1, -0.25, -0.5, 0.25, -1: every third is a positive
  // fraction, the others fall steadily.
  for (int i = 0; i < N * L; ++i) net.x.push_back(i % 3 == 0 ? 1.0 / (i + 1) : -0.25 * i);
  for (int j = 0; j < L; ++j) net.d.push_back(j + 1);
  for (int i = 0; i < L * Nb; ++i) net.b.push_back(0.5 + 0.125 * i);
  // The first L values are the first column of a, the divisors. They start at 1.0 and rise by 0.5,
  // so none is zero; for L = 2 the column is 1.0, 1.5 and the next is 0.2, 0.3.
  for (int i = 0; i < L * Na; ++i) net.a.push_back(i < L ? 1.0 + 0.5 * i : 0.1 * i);
  for (int i = 0; i < L * L; ++i) net.A.push_back(0.3 - 0.05 * i);
  return net;
}

std::vector<HostArray> sampleArgsWith(int index, HostArray replacement) {
  // Indices count from 0 in the order x, m, b, a, A, and a replacement must fit L = 2, N = 4
  // unless the mismatch is the point.
  std::vector<HostArray> args = argsFor(sampleNetwork(2, 4));
  args[index] = std::move(replacement);
  return args;
}

std::vector<HostArray> sampleArgsWith(int i, HostArray ri, int k, HostArray rk) {
  std::vector<HostArray> args = sampleArgsWith(i, std::move(ri));
  args[k] = std::move(rk);
  return args;
}

HostArray complexOnes(int rows, int cols) {
  return complexMatrix(rows, cols, std::vector<double>(rows * cols, 1.0),
                       std::vector<double>(rows * cols, -1.0));
}
