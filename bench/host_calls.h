// The call as MATLAB makes it: the shipped module file, loaded into the
// stand-in MEX host (tests/host) and called through its entry point, with
// its outputs created by the host's mxCreateDoubleMatrix_700 (zeroed pages
// from calloc, fresh for any output above the C library's mmap threshold)
// and its scratch from the host's mxMalloc (left unfilled, as MATLAB's
// is). The outputs' creation is timed, as it is part of the call;
// destroying them afterwards is not. Built where the build has the
// stand-in host and the Linux module.
#ifndef QUORVANE_BENCH_HOST_CALLS_H
#define QUORVANE_BENCH_HOST_CALLS_H

#include <vector>

#include "bench/bench_network.h"
#include "bench/loops.h"

// Loads the module into the stand-in host: false, with a message, when it
// cannot be loaded.
bool loadHostModule();

// host/CASE/quorvane, once the module is loaded.
void registerHostCall(const BenchCase &c, const Loop &quorvane);

#endif
