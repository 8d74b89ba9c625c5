// libmx's memory calls: call-lifetime scratch from mxMalloc and matrices from
// mxCreateDoubleMatrix_700, both tracked per call so the host can reclaim
// them when the call ends in an error and report what a call leaves behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "array_model.h"
#include "call_state.h"

namespace {

// As 32-bit words 0x7FF5A5A5: two of them make a double NaN, one is a 32-bit
// integer above two thousand million. Either shows up when used unset.
void fillPattern(void *block, std::size_t bytes) {
  const unsigned char word[4] = {0xA5, 0xA5, 0xF5, 0x7F};
  unsigned char *p = static_cast<unsigned char *>(block);
  for (std::size_t i = 0; i < bytes; ++i) p[i] = word[i % 4];
}

ScratchBlock *findBlock(CallState &call, void *block, ScratchBlock ***link) {
  for (ScratchBlock **at = &call.scratch; *at != nullptr; at = &(*at)->next) {
    if ((*at)->block == block) {
      *link = at;
      return *at;
    }
  }
  return nullptr;
}

void *trackingNode() {
  void *node = std::malloc(sizeof(ScratchBlock));
  if (node == nullptr) {
    std::fprintf(stderr, "stand-in host: out of memory tracking scratch\n");
    std::abort();
  }
  return node;
}

}  // namespace

extern "C" {

STANDIN_API void *mxMalloc(mwSize bytes) {
  CallState &call = activeCall("mxMalloc");
  ++call.result.mallocCalls;
  if (call.result.mallocCalls == call.options.failMallocAt) endCall(call, "Out of memory.", true);
  chargeMemory(call, bytes);
  // Exactly the bytes asked for, so reading past them is caught; a
  // zero-byte request still gets a pointer of its own.
  void *block = std::malloc(bytes != 0 ? bytes : 1);
  if (block == nullptr) {
    refundMemory(call, bytes);
    endCall(call, "Out of memory.", true);
  }
  if (call.fillScratch) fillPattern(block, bytes);
  ScratchBlock *node = static_cast<ScratchBlock *>(trackingNode());
  *node = ScratchBlock{block, bytes, call.scratch};
  call.scratch = node;
  return block;
}

STANDIN_API void mxFree(void *block) {
  if (block == nullptr) return;
  CallState &call = activeCall("mxFree");
  ++call.result.freeCalls;
  ScratchBlock **link = nullptr;
  ScratchBlock *node = findBlock(call, block, &link);
  if (node == nullptr) {
    // Freeing it would corrupt the real host's heap; keep going so the
    // test sees the whole call, and report it.
    ++call.result.badFrees;
    noteProblem(call, "mxFree of a pointer that is no live mxMalloc block of the call");
    return;
  }
  *link = node->next;
  refundMemory(call, node->bytes);
  std::free(node->block);
  std::free(node);
}

STANDIN_API mxArray *mxCreateDoubleMatrix_700(int rows, int cols, mxComplexity flag) {
  CallState &call = activeCall("mxCreateDoubleMatrix_700");
  ++call.result.createCalls;
  if (call.result.createCalls == call.options.failCreateAt) endCall(call, "Out of memory.", true);
  if (rows < 0 || cols < 0) endCall(call, "Requested array dimensions must not be negative.", true);
  const unsigned long long count =
      static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(cols);
  const unsigned long long bytes = count * sizeof(double) * (flag == mxCOMPLEX ? 2 : 1);
  chargeMemory(call, bytes);
  if (count > SIZE_MAX / (2 * sizeof(double))) endCall(call, "Out of memory.", true);
  mxArray *array = newArray(StandinDouble, static_cast<mwSize>(rows), static_cast<mwSize>(cols),
                            flag == mxCOMPLEX, false, static_cast<mwSize>(count));
  if (array == nullptr) endCall(call, "Out of memory.", true);
  array->nextCreated = call.created;
  call.created = array;
  return array;
}

}  // extern "C"
