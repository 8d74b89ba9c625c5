// A MEX host's array as the shared checks see it (arguments.h), for both
// gateways.
#ifndef QUORVANE_MEX_HOST_VIEW_H
#define QUORVANE_MEX_HOST_VIEW_H

#include "mex/arguments.h"
#include "mex/mex_host.h"

inline ArgumentView viewOf(const mxArray *array) {
  ArgumentView v;
  v.rows = mxGetM(array);
  v.cols = mxGetN(array);
  v.isComplex = mxIsComplex(array);
  v.isFullDouble = mxIsDouble(array) && !mxIsSparse(array);
  v.real = v.isFullDouble ? mxGetPr(array) : nullptr;
  return v;
}

#endif
