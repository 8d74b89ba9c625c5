// One host call: sets up the thread's call state, runs the entry point, and
// settles what the call left behind, on the normal path and after an error.
//
// The error call ends a call with longjmp back into standinCall, as the host
// ends a MEX call from inside mexErrMsgTxt. Everything that must survive the
// jump lives in the thread-local call state or in locals set before setjmp.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "array_model.h"
#include "call_state.h"

namespace {

thread_local CallState callState;

const unsigned long long defaultMemoryLimit = 4ull << 30;

// Slots past the ones the host provides hold this value; a module that
// writes there is caught after the call.
const int guardSlots = 4;
char guardTarget;
mxArray *const guardValue = reinterpret_cast<mxArray *>(&guardTarget);

void copyText(char *to, std::size_t size, const char *from) {
  std::snprintf(to, size, "%s", from == nullptr ? "(null message)" : from);
}

// Takes `array` off the call's list of created arrays; false when the call
// did not create it.
bool unlinkCreated(CallState &call, mxArray *array) {
  for (mxArray **link = &call.created; *link != nullptr; link = &(*link)->nextCreated) {
    if (*link == array) {
      *link = array->nextCreated;
      array->nextCreated = nullptr;
      return true;
    }
  }
  return false;
}

long freeAllScratch(CallState &call) {
  long count = 0;
  while (call.scratch != nullptr) {
    ScratchBlock *node = call.scratch;
    call.scratch = node->next;
    std::free(node->block);
    std::free(node);
    ++count;
  }
  return count;
}

long destroyAllCreated(CallState &call) {
  long count = 0;
  while (call.created != nullptr) {
    mxArray *array = call.created;
    call.created = array->nextCreated;
    destroyArray(array);
    ++count;
  }
  return count;
}

void settleSuccess(CallState &call, int nlhs, mxArray **slots, int slotCount, mxArray *plhs[]) {
  for (int i = 0; i < slotCount; ++i) {
    mxArray *output = slots[i];
    if (output == nullptr) {
      if (i < nlhs) ++call.result.outputsMissing;
      continue;
    }
    if (!unlinkCreated(call, output)) {
      char what[128];
      std::snprintf(what, sizeof what, "output slot %d holds an array the call did not create", i);
      noteProblem(call, what);
      continue;
    }
    plhs[i] = output;
  }
  call.result.arraysStray = destroyAllCreated(call);
  call.result.scratchLeaked = freeAllScratch(call);
}

void settleError(CallState &call) {
  call.result.scratchReclaimed = freeAllScratch(call);
  call.result.arraysDestroyed = destroyAllCreated(call);
}

}  // namespace

CallState &activeCall(const char *operation) {
  if (!callState.active) {
    std::fprintf(stderr, "stand-in host: %s outside a host call\n", operation);
    std::abort();
  }
  return callState;
}

void noteProblem(CallState &call, const char *what) {
  if (call.result.problems++ == 0) copyText(call.result.problem, sizeof call.result.problem, what);
}

void endCall(CallState &call, const char *message, bool hostError) {
  call.result.ok = 0;
  call.result.hostError = hostError ? 1 : 0;
  copyText(call.result.message, sizeof call.result.message, message);
  std::longjmp(call.jump, 1);
}

void chargeMemory(CallState &call, unsigned long long bytes) {
  const unsigned long long limit =
      call.options.memoryLimit != 0 ? call.options.memoryLimit : defaultMemoryLimit;
  if (bytes > limit - call.liveBytes) endCall(call, "Out of memory.", true);
  call.liveBytes += bytes;
}

void refundMemory(CallState &call, unsigned long long bytes) {
  call.liveBytes -= bytes < call.liveBytes ? bytes : call.liveBytes;
}

extern "C" {

void standinRaiseError(const char *message) { endCall(activeCall("mexErrMsgTxt"), message, false); }

StandinCallResult standinCall(StandinEntry entry, int nlhs, mxArray *plhs[], int nrhs,
                              const mxArray *const prhs[], const StandinCallOptions *options) {
  CallState &call = callState;
  if (call.active) {
    std::fprintf(stderr, "stand-in host: standinCall inside a host call\n");
    std::abort();
  }
  call.active = true;
  call.options = options != nullptr ? *options : StandinCallOptions{0, 0, 0};
  const char *scratchMode = std::getenv("QUORVANE_STANDIN_SCRATCH");
  call.fillScratch = scratchMode == nullptr || std::strcmp(scratchMode, "uninit") != 0;
  call.liveBytes = 0;
  call.scratch = nullptr;
  call.created = nullptr;
  std::memset(&call.result, 0, sizeof call.result);

  // The module gets copies sized exactly: the host's slots plus guards, and
  // the arguments with nothing after them.
  const int slotCount = nlhs > 1 ? nlhs : 1;
  mxArray **const slots =
      static_cast<mxArray **>(std::malloc(sizeof(mxArray *) * (slotCount + guardSlots)));
  const std::size_t argCount = nrhs > 0 ? static_cast<std::size_t>(nrhs) : 0;
  const mxArray **const args =
      static_cast<const mxArray **>(std::malloc(sizeof(mxArray *) * (argCount > 0 ? argCount : 1)));
  if (plhs == nullptr) {
    std::fprintf(stderr, "stand-in host: standinCall needs output slots\n");
    std::abort();
  }
  if (slots == nullptr || args == nullptr) {
    std::fprintf(stderr, "stand-in host: out of memory setting up a call\n");
    std::abort();
  }
  for (int i = 0; i < slotCount + guardSlots; ++i) slots[i] = i < slotCount ? nullptr : guardValue;
  for (std::size_t i = 0; i < argCount; ++i) args[i] = prhs[i];
  for (int i = 0; i < slotCount; ++i) plhs[i] = nullptr;

  if (setjmp(call.jump) == 0) {
    entry(nlhs, slots, nrhs, args);
    call.result.ok = 1;
    settleSuccess(call, nlhs, slots, slotCount, plhs);
  } else {
    settleError(call);
  }

  for (int i = slotCount; i < slotCount + guardSlots; ++i)
    if (slots[i] != guardValue)
      noteProblem(call, "the call wrote past the output slots the host provides");
  std::free(slots);
  std::free(args);
  call.active = false;
  return call.result;
}

}  // extern "C"
