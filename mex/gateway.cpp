// [Y, ysum] = quorvane(x, m, b, a, A) for MEX hosts: describes the
// arguments to the shared checks (arguments.h), reports their verdict
// through the host's error call, creates the outputs and runs the sample
// loop. The host's error call does not return, and the host reclaims the
// call's scratch memory (the delay array included) when it ends a call.
#include <cstdint>

#include "core/delay_network.h"
#include "mex/arguments.h"
#include "mex/host_view.h"
#include "mex/mex_host.h"

extern "C" void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (const char *problem = checkCounts(nlhs, nrhs)) mexErrMsgTxt(problem);

  CheckedCall call = {};
  const char *problem = checkArguments(
      viewOf(prhs[0]), viewOf(prhs[1]), viewOf(prhs[2]), viewOf(prhs[3]), viewOf(prhs[4]),
      [](std::size_t bytes) { return mxMalloc(bytes); }, call);
  if (problem) mexErrMsgTxt(problem);

  plhs[0] = mxCreateDoubleMatrix_700(call.N, call.L, mxREAL);
  double *Y = mxGetPr(plhs[0]);
  double *ysum = nullptr;
  if (nlhs == 2) {
    plhs[1] = mxCreateDoubleMatrix_700(call.N, 1, mxREAL);
    ysum = mxGetPr(plhs[1]);
  }

  runDelayNetwork(call.x, call.N, call.L, call.d, call.b, call.Nb, call.a, call.Na, call.A, Y, ysum,
                  mxMalloc, mxFree);

  mxFree(call.d);
}
