// The stand-in MEX host, as tests see it: build argument arrays, call a
// module's entry point the way the host does, and read back what the call
// did. The stand-in libraries (libmx, libmex, libmat) implement the host
// operations of mex/mex_host.h on top of this; they exist for tests only.
//
// Every call's state (scratch blocks, created arrays, failure switches) is
// thread-local, so calls on separate data may run on several threads at
// once. Arrays themselves are plain heap objects owned by whoever made them.
#ifndef QUORVANE_TESTS_STANDIN_HOST_H
#define QUORVANE_TESTS_STANDIN_HOST_H

#include <cstddef>

#include "../../mex/mex_host.h"

#if defined(_WIN32)
#if defined(QUORVANE_STANDIN_BUILDING_MX)
#define STANDIN_API __declspec(dllexport)
#else
#define STANDIN_API __declspec(dllimport)
#endif
#else
#define STANDIN_API __attribute__((visibility("default")))
#endif

extern "C" {

// Classes the stand-in models. mxIsDouble is true for StandinDouble only.
typedef enum {
  StandinDouble = 0,   // 8 bytes per element
  StandinSingle = 1,   // 4
  StandinInt32 = 2,    // 4
  StandinChar = 3,     // 2 (the host's characters are 16-bit)
  StandinLogical = 4,  // 1
} StandinClass;

// A new array claiming rows x cols, whose real data (and imaginary data when
// `complex`) holds exactly `elements` zero elements in a block of exactly
// that size. `elements` may be fewer than rows * cols, so that an array can
// claim 2^31 or more rows while holding little: reading past the block is
// then caught by AddressSanitizer or valgrind. With 0 elements the data
// pointer is null, as the host gives for empty arrays.
STANDIN_API mxArray *standinNewArray(StandinClass cls, mwSize rows, mwSize cols, int complex,
                                     int sparse, mwSize elements);

// A full real (imag null) or complex double matrix holding rows * cols
// elements copied from `real` and `imag` (column-major); a null `real` gives
// zeros.
STANDIN_API mxArray *standinNewDoubleMatrix(mwSize rows, mwSize cols, const double *real,
                                            const double *imag);

// Destroys an array made by standinNewArray/standinNewDoubleMatrix or handed
// back in an output slot by a successful call. Null is ignored.
STANDIN_API void standinDestroyArray(mxArray *array);

STANDIN_API StandinClass standinClassOf(const mxArray *array);
STANDIN_API mwSize standinElementCount(const mxArray *array);  // held, not claimed
STANDIN_API void *standinRealData(const mxArray *array);       // null when empty
STANDIN_API void *standinImagData(const mxArray *array);       // null when real

typedef void (*StandinEntry)(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

typedef struct {
  // 0: never. k >= 1: the k-th mxMalloc of the call ends the call with the
  // host's "Out of memory." instead of returning.
  long failMallocAt;
  // The same for mxCreateDoubleMatrix_700, counted on its own.
  long failCreateAt;
  // Most bytes of scratch plus created array data live at once in the call;
  // a request beyond it ends the call with "Out of memory.". 0: 4 GiB.
  unsigned long long memoryLimit;
} StandinCallOptions;

typedef struct {
  int ok;             // 1: the entry point returned; 0: the call ended in an error
  int hostError;      // the error came from the host itself (out of memory, ...)
  char message[512];  // the error message when !ok, else empty

  long mallocCalls;  // mxMalloc requests, including a failed one
  long freeCalls;    // mxFree calls with a non-null pointer
  long createCalls;  // mxCreateDoubleMatrix_700 requests, including a failed one

  long scratchLeaked;     // ok: blocks the call left behind (the host freed them)
  long scratchReclaimed;  // !ok: blocks the host reclaimed
  long arraysDestroyed;   // !ok: created arrays the host destroyed
  long arraysStray;       // ok: created arrays not left in an output slot
  long badFrees;          // mxFree of a pointer that is no live block of the call
  long outputsMissing;    // ok: slots 0 .. nlhs-1 the call left empty

  long problems;      // misuse of the host seen in this call (bad frees,
                      // writes past the output slots, a slot holding an
                      // array the call did not create, ...)
  char problem[512];  // the first one, in words
} StandinCallResult;

// Calls `entry` as the host does. plhs must have room for max(nlhs, 1)
// handles; it is cleared first, and on success holds the outputs, which then
// belong to the caller (standinDestroyArray). On error every slot is null and
// everything the call created or took is gone. The entry point sees copies of
// plhs and prhs sized exactly, so reads past prhs[nrhs - 1] are caught by
// AddressSanitizer and writes past the slots are reported as a problem.
// `options` may be null.
//
// Setting QUORVANE_STANDIN_SCRATCH=uninit in the environment leaves mxMalloc
// blocks unfilled (for valgrind's uninitialised-value checks); otherwise each
// block is filled with a non-zero pattern (NaN as doubles, a huge value as
// 32-bit integers) so that memory used before being set shows.
STANDIN_API StandinCallResult standinCall(StandinEntry entry, int nlhs, mxArray *plhs[], int nrhs,
                                          const mxArray *const prhs[],
                                          const StandinCallOptions *options);

}  // extern "C"

#endif
