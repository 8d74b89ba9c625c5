#include "fuzz_call.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "accepted_messages.h"
#include "accepted_network.h"
#include "bit_compare.h"
#include "call_plan.h"
#include "standin_host.h"

// quorvane_stream's gateway, compiled in under this name beside quorvane's.
extern "C" void quorvaneStreamFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

namespace fuzzcall {
namespace {

// The state's first field, as the help text gives it ("QVST" as an integer).
const double stateTag = 1364611924.0;

// Enough for every network the plan lets through (its arrays are small),
// and far below what a large valid delay asks, so such a call ends with the
// host's out-of-memory error instead of filling the machine.
const unsigned long long memoryLimit = 4ull << 20;

// Lines with a history longer than this cannot pass the memory limit above.
const std::int64_t referenceHistoryLimit = std::int64_t(1) << 19;

// Takes a printf format. Callers count on it not returning: they go on to use the pointer or name
// they have just tested for null.
[[noreturn]] void fault(const char *format, ...) {
  std::fprintf(stderr, "quorvane fuzz: ");
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fprintf(stderr, "\n");
  std::abort();
}

// The claimed shape and the number of elements held are passed separately, so an array can claim
// large dimensions over little data. The plan's bytes must fit in what is held, since the copies
// check nothing.
mxArray *makeArray(const ArgumentPlan &arg) {
  mxArray *array =
      standinNewArray(StandinClass(arg.cls), arg.rows, arg.cols, arg.complex, arg.sparse, arg.held);
  // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
  if (!arg.real.empty()) std::memcpy(standinRealData(array), arg.real.data(), arg.real.size());
  if (!arg.imag.empty()) std::memcpy(standinImagData(array), arg.imag.data(), arg.imag.size());
  return array;
}

// Compares bytes rather than doubles, so an unchanged NaN counts as equal and a zero whose sign
// flipped does not. With nothing planned, data is not read.
bool holds(const void *data, const std::vector<std::uint8_t> &bytes) {
  return bytes.empty() || std::memcmp(data, bytes.data(), bytes.size()) == 0;
}

void checkUntouched(const CallPlan &call, const std::vector<mxArray *> &args) {
  for (int i = 0; i < call.nrhs; ++i)
    if (!holds(standinRealData(args[i]), call.args[i].real) ||
        !holds(standinImagData(args[i]), call.args[i].imag))
      fault("argument %d was written to", i + 1);
}

// Must pass before compareValues reads the array, which trusts the buffer to be as long as the
// reference.
void checkOutput(const mxArray *out, const char *name, std::int32_t rows, std::int32_t cols) {
  if (out == nullptr) fault("%s was not handed back", name);
  if (standinClassOf(out) != StandinDouble || mxIsComplex(out) || mxIsSparse(out))
    fault("%s is not a real full double matrix", name);
  if (mxGetM(out) != mwSize(rows) || mxGetN(out) != mwSize(cols))
    fault("%s is %zu x %zu, not %d x %d", name, std::size_t(mxGetM(out)), std::size_t(mxGetN(out)),
          rows, cols);
  // The dimensions alone do not prove the storage, as an array here can hold fewer elements than
  // its shape claims.
  if (standinElementCount(out) != mwSize(rows) * mwSize(cols))
    fault("%s holds %zu elements, not %d x %d", name, std::size_t(standinElementCount(out)), rows,
          cols);
}

// Reads want.size() elements of got. The raw bits are printed as well because two NaNs with
// different payloads can look the same under %a.
void compareValues(const char *name, const double *got, const std::vector<double> &want) {
  const long at = firstDifference(got, want.data(), long(want.size()));
  if (at < 0) return;
  std::uint64_t g, w;
  std::memcpy(&g, &got[at], 8);
  std::memcpy(&w, &want[at], 8);
  fault("%s element %ld is %a (0x%016" PRIx64 "), the reference loop gives %a (0x%016" PRIx64 ")",
        name, at, got[at], g, want[at], w);
}

// A stream call's sixth argument when the plan asks for a made state: the
// state the module returns for the first five arguments, with the plan's
// bit flipped (before: that element as made), or an empty array when the
// module makes none for them.
struct MadeState {
  mxArray *array = nullptr;
  bool made = false;
  double before = 0.0;
};

std::string judgeError(const CallPlan &call, const StandinCallResult &r, const MadeState &made) {
  if (r.hostError) {
    if (std::strcmp(r.message, hostOutOfMemory) != 0)
      fault("the host ended the call with \"%s\"", r.message);
    return "outOfMemory";
  }
  const char *name = moduleMessageName(r.message);
  if (name == nullptr) fault("the call ended with an unknown message \"%s\"", r.message);
  if (isStateMessage(r.message)) {
    if (!call.stream) fault("quorvane refused a state: \"%s\"", r.message);
    // A state the module may take is never refused for being a state.
    ReferenceNetwork net;
    const double *madeValues = made.made ? mxGetPr(made.array) : nullptr;
    const std::size_t madeLength = made.made ? mxGetM(made.array) : 0;
    if (acceptedNetwork(call, net).empty() &&
        acceptedState(call, madeValues, madeLength, made.before).empty())
      fault("refused a state it may take with \"%s\"", r.message);
  }
  // Every refusal comes before the first output is created.
  if (r.createCalls != 0) fault("refused with \"%s\" after creating an output", r.message);
  return name;
}

MadeState makeState(const CallPlan &call, const std::vector<mxArray *> &args,
                    const StandinCallOptions &options) {
  MadeState state;
  mxArray *out[3] = {nullptr, nullptr, nullptr};
  const StandinCallResult r = standinCall(quorvaneStreamFunction, 3, out, 5, args.data(), &options);
  if (r.problems != 0) fault("misused the host making a state: %s", r.problem);
  if (!r.ok) {
    state.array = standinNewDoubleMatrix(0, 0, nullptr, nullptr);
    return state;
  }
  standinDestroyArray(out[0]);
  standinDestroyArray(out[1]);
  state.array = out[2];
  state.made = true;
  const ArgumentPlan &plan = call.args[5];
  if (plan.rows > 0) {
    double *values = mxGetPr(state.array);
    double &changed = values[(plan.rows - 1) % mxGetM(state.array)];
    state.before = changed;
    std::uint64_t bits;
    std::memcpy(&bits, &changed, sizeof bits);
    bits ^= std::uint64_t(1) << (plan.cols % 64);
    std::memcpy(&changed, &bits, sizeof bits);
  }
  return state;
}

// What the state handed back must hold besides its check value: the
// header of this network and the reference's history.
void checkState(const mxArray *state, const ReferenceNetwork &net,
                const std::vector<double> &history) {
  const double *got = mxGetPr(state);
  std::vector<double> want = {stateTag,
                              1.0,
                              double(8 + net.L),
                              double(net.L),
                              double(net.Nb),
                              double(net.Na),
                              double(mxGetM(state))};
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!sameBits(got[i], want[i]))
      fault("state element %zu is %a, not %a", i + 1, got[i], want[i]);
  for (std::int32_t j = 0; j < net.L; ++j)
    if (!sameBits(got[8 + j], double(net.d[j]))) fault("state delay %d is %a", j + 1, got[8 + j]);
  if (mxGetM(state) != 8 + std::size_t(net.L) + history.size())
    fault("state holds %zu elements, not %zu", std::size_t(mxGetM(state)),
          8 + std::size_t(net.L) + history.size());
  compareValues("state history", got + 8 + net.L, history);
}

void judgeSuccess(const CallPlan &call, const StandinCallResult &r, mxArray *const plhs[],
                  const MadeState &made) {
  ReferenceNetwork net;
  const std::string wrong = acceptedNetwork(call, net);
  if (!wrong.empty()) fault("%s", wrong.c_str());
  const double *madeValues = made.made ? mxGetPr(made.array) : nullptr;
  const std::size_t madeLength = made.made ? mxGetM(made.array) : 0;
  const std::string wrongState = acceptedState(call, madeValues, madeLength, made.before);
  if (!wrongState.empty()) fault("%s", wrongState.c_str());
  const bool withSum = call.nlhs == 2 || (call.stream && call.nlhs == 3);
  const bool withState = call.stream && call.nlhs == 3;
  if (r.scratchLeaked != 0) fault("the call left %ld scratch blocks behind", r.scratchLeaked);
  if (r.arraysStray != 0) fault("the call created %ld arrays it did not hand back", r.arraysStray);
  if (r.outputsMissing != 0) fault("the call left %ld output slots empty", r.outputsMissing);

  checkOutput(plhs[0], "Y", net.N, net.L);
  if (withSum) checkOutput(plhs[1], "ysum", net.N, 1);
  if (withState) {
    std::int64_t S = 8 + net.L + std::int64_t(net.L) * (net.Na - 1);
    for (std::int32_t delay : net.d) S += net.Nb > 0 ? delay + net.Nb - 1 : 0;
    checkOutput(plhs[2], "state", std::int32_t(S), 1);
  }
  if (net.L == 0 && std::int64_t(net.N) + std::max(net.Nb, net.Na) > referenceHistoryLimit) {
    // No lines: the reference would still lay out one history of T samples
    // (up to 2^31), only to sum no columns; each ysum(n) is that empty sum, +0.
    if (withSum) compareValues("ysum", mxGetPr(plhs[1]), std::vector<double>(net.N, 0.0));
    if (withState) checkState(plhs[2], net, {});
    return;
  }
  std::vector<double> history;
  if (made.made && call.nrhs == 6) history.assign(madeValues + 8 + net.L, madeValues + madeLength);
  ReferenceBlock block;
  block.N = net.N, block.b = net.b, block.a = net.a, block.A = net.A;
  const ReferenceOutput want = referenceRunBlocks(net, {block}, history);
  compareValues("Y", mxGetPr(plhs[0]), want.Y);
  if (withSum) compareValues("ysum", mxGetPr(plhs[1]), want.ysum);
  if (withState) checkState(plhs[2], net, want.history);
}

}  // namespace

std::string runInput(const std::uint8_t *data, std::size_t size) {
  const CallPlan call = decodeCall(data, size);
  if (call.tooBig) return "skipped";

  std::vector<mxArray *> args;
  for (const ArgumentPlan &arg : call.args) args.push_back(makeArray(arg));
  std::vector<mxArray *> plhs(call.nlhs > 1 ? call.nlhs : 1, nullptr);
  StandinCallOptions options = {};
  options.memoryLimit = memoryLimit;
  MadeState made;
  if (call.stream && call.nrhs >= 6 && call.args[5].madeState) {
    made = makeState(call, args, options);
    standinDestroyArray(args[5]);
    args[5] = made.array;
  }
  std::vector<std::uint8_t> madeBytes;
  if (made.made) {
    const std::uint8_t *bytes = reinterpret_cast<const std::uint8_t *>(mxGetPr(made.array));
    madeBytes.assign(bytes, bytes + 8 * mxGetM(made.array));
  }

  const StandinCallResult r = standinCall(call.stream ? quorvaneStreamFunction : mexFunction,
                                          call.nlhs, plhs.data(), call.nrhs, args.data(), &options);

  if (r.problems != 0) fault("misused the host: %s", r.problem);
  checkUntouched(call, args);
  if (made.made && !holds(mxGetPr(made.array), madeBytes))
    fault("the state argument was written to");
  std::string outcome = "returned";
  if (r.ok) {
    judgeSuccess(call, r, plhs.data(), made);
  } else {
    for (mxArray *out : plhs)
      if (out != nullptr) fault("a failed call handed back an output");
    outcome = judgeError(call, r, made);
  }
  for (mxArray *out : plhs) standinDestroyArray(out);
  for (mxArray *arg : args) standinDestroyArray(arg);
  return outcome;
}

}  // namespace fuzzcall
