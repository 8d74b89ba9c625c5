// libmex's one call: the error call, which ends the running host call.
#include "call_state.h"

#if defined(_WIN32)
#define LIBMEX_EXPORT __declspec(dllexport)
#else
#define LIBMEX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" LIBMEX_EXPORT void mexErrMsgTxt(const char *message) { standinRaiseError(message); }
