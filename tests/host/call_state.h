// The state of the host call running on this thread: what the call took and
// created, its failure switches, and the jump back into standinCall.
#ifndef QUORVANE_TESTS_STANDIN_CALL_STATE_H
#define QUORVANE_TESTS_STANDIN_CALL_STATE_H

#include <csetjmp>

#include "standin_host.h"

struct ScratchBlock {
  void *block;
  std::size_t bytes;
  ScratchBlock *next;
};

struct CallState {
  bool active;
  std::jmp_buf jump;
  bool fillScratch;
  StandinCallOptions options;
  unsigned long long liveBytes;  // scratch plus created array data
  ScratchBlock *scratch;
  mxArray *created;
  StandinCallResult result;
};

// The call running on this thread; aborts when there is none, since the
// operation that asked is only valid inside a call.
CallState &activeCall(const char *operation);

// Records a misuse of the host; the first one is kept in words.
void noteProblem(CallState &call, const char *what);

// Ends the running call with `message`, as the host's error call does.
[[noreturn]] void endCall(CallState &call, const char *message, bool hostError);

// Takes `bytes` against the call's memory limit; ends the call with the
// host's out-of-memory error when they do not fit.
void chargeMemory(CallState &call, unsigned long long bytes);
void refundMemory(CallState &call, unsigned long long bytes);

extern "C" {
// libmex's error call reaches the call state through this export of libmx.
[[noreturn]] STANDIN_API void standinRaiseError(const char *message);
}

#endif
