// [Y, ysum, state] = quorvane_stream(x, m, b, a, A, state) for MEX hosts:
// one block of a longer signal, from the state an earlier call returned
// (absent or empty: silence) to the state after the block's last sample.
// The five arguments get quorvane's checks and messages (arguments.h), the
// state its own (state_argument.h); every check comes before the first
// output is created, so a failed call creates nothing. The host's error
// call does not return, and the host reclaims the call's scratch memory
// (the delay array included) when it ends a call. No state is computed
// when none is asked for.
#include <cstdint>

#include "core/delay_network.h"
#include "core/network_state.h"
#include "mex/arguments.h"
#include "mex/host_view.h"
#include "mex/mex_host.h"
#include "mex/state_argument.h"

extern "C" void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (const char *problem = checkCounts(nlhs, nrhs, 6, 3)) mexErrMsgTxt(problem);

  CheckedCall call = {};
  const char *problem = checkArguments(
      viewOf(prhs[0]), viewOf(prhs[1]), viewOf(prhs[2]), viewOf(prhs[3]), viewOf(prhs[4]),
      [](std::size_t bytes) { return mxMalloc(bytes); }, call);
  if (problem) mexErrMsgTxt(problem);

  const double *historyIn = nullptr;
  const ArgumentView state = nrhs == 6 ? viewOf(prhs[5]) : ArgumentView{};
  problem = checkStateArgument(nrhs == 6 ? &state : nullptr, call, &historyIn);
  if (problem) mexErrMsgTxt(problem);

  plhs[0] = mxCreateDoubleMatrix_700(call.N, call.L, mxREAL);
  double *Y = mxGetPr(plhs[0]);
  double *ysum = nullptr;
  if (nlhs >= 2) {
    plhs[1] = mxCreateDoubleMatrix_700(call.N, 1, mxREAL);
    ysum = mxGetPr(plhs[1]);
  }
  double *stateOut = nullptr;
  if (nlhs == 3) {
    const std::uint64_t length = networkStateLength(call.L, call.d, call.Nb, call.Na);
    plhs[2] = mxCreateDoubleMatrix_700(static_cast<int>(length), 1, mxREAL);
    stateOut = mxGetPr(plhs[2]);
  }

  runDelayNetworkWithHistory(
      call.x, call.N, call.L, call.d, call.b, call.Nb, call.a, call.Na, call.A, Y, ysum, historyIn,
      stateOut ? stateOut + stateHeaderLength(call.L) : nullptr, mxMalloc, mxFree);
  if (stateOut) writeNetworkState(stateOut, call.L, call.d, call.Nb, call.Na);

  mxFree(call.d);
}
