/*
 * Turns fuzz bytes into a planned call, builds the host arrays it names, runs mexFunction on them
 * under a memory cap and judges what came back. Judging goes from the general to the particular:
 * misuse of the host, then the arguments, then either the outputs against the reference loop or
 * the error message. A broken rule goes to fault(), which aborts, so each check may rely on those
 * before it having passed. The arrays stay alive until judging is over, because the checks read
 * their data.
 */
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

namespace fuzzcall {
namespace {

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

std::string judgeError(const StandinCallResult &r) {
  if (r.hostError) {
    // Running out of memory is the one host error a call may end with.
    if (std::strcmp(r.message, hostOutOfMemory) != 0)
      fault("the host ended the call with \"%s\"", r.message);
    return "outOfMemory";
  }
  const char *name = moduleMessageName(r.message);
  if (name == nullptr) fault("the call ended with an unknown message \"%s\"", r.message);
  // Every refusal comes before the first output is created.
  if (r.createCalls != 0) fault("refused with \"%s\" after creating an output", r.message);
  return name;
}

// acceptedNetwork fills net and returns an empty string when the plan is a valid network; any
// other text means the module accepted a call it had to refuse.
void judgeSuccess(const CallPlan &call, const StandinCallResult &r, mxArray *const plhs[]) {
  ReferenceNetwork net;
  const std::string wrong = acceptedNetwork(call, net);
  if (!wrong.empty()) fault("%s", wrong.c_str());
  if (r.scratchLeaked != 0) fault("the call left %ld scratch blocks behind", r.scratchLeaked);
  if (r.arraysStray != 0) fault("the call created %ld arrays it did not hand back", r.arraysStray);
  if (r.outputsMissing != 0) fault("the call left %ld output slots empty", r.outputsMissing);

  checkOutput(plhs[0], "Y", net.N, net.L);
  if (call.nlhs == 2) checkOutput(plhs[1], "ysum", net.N, 1);
  // For example, no samples and 0 x 2147483647 filters give a sum of 2147483647, above the limit
  // of 524288. N is widened first so that the addition is done in 64 bits.
  if (net.L == 0 && std::int64_t(net.N) + std::max(net.Nb, net.Na) > referenceHistoryLimit) {
    // No lines: the reference would still lay out one history of T samples
    // (up to 2^31), only to sum no columns; each ysum(n) is that empty sum, +0.
    if (call.nlhs == 2) compareValues("ysum", mxGetPr(plhs[1]), std::vector<double>(net.N, 0.0));
    return;
  }
  const ReferenceOutput want = referenceRun(net);
  compareValues("Y", mxGetPr(plhs[0]), want.Y);
  if (call.nlhs == 2) compareValues("ysum", mxGetPr(plhs[1]), want.ysum);
}

}  // namespace

std::string runInput(const std::uint8_t *data, std::size_t size) {
  const CallPlan call = decodeCall(data, size);
  if (call.tooBig) return "skipped";

  std::vector<mxArray *> args;
  for (const ArgumentPlan &arg : call.args) args.push_back(makeArray(arg));
  // There is one slot even when nlhs is 0, and judgeSuccess expects Y in it for that case too.
  std::vector<mxArray *> plhs(call.nlhs > 1 ? call.nlhs : 1, nullptr);
  StandinCallOptions options = {};
  options.memoryLimit = memoryLimit;

  const StandinCallResult r =
      standinCall(mexFunction, call.nlhs, plhs.data(), call.nrhs, args.data(), &options);

  if (r.problems != 0) fault("misused the host: %s", r.problem);
  checkUntouched(call, args);
  std::string outcome = "returned";
  if (r.ok) {
    judgeSuccess(call, r, plhs.data());
  } else {
    // Looked at before the message, so an output left in a slot is reported whatever the error
    // was.
    for (mxArray *out : plhs)
      if (out != nullptr) fault("a failed call handed back an output");
    outcome = judgeError(r);
  }
  for (mxArray *out : plhs) standinDestroyArray(out);
  for (mxArray *arg : args) standinDestroyArray(arg);
  return outcome;
}

}  // namespace fuzzcall
