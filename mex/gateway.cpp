// [Y, ysum] = quorvane(x, m, b, a, A): checks the arguments in a fixed order,
// converts the delays, creates the outputs and runs the sample loop.
//
// The nine argument checks run in their documented order with their fixed
// messages. The refusals added for inputs the loop cannot run safely are
// placed so that an input one of the nine judges keeps that message: a
// check that guards a read sits just before the read (m's data at delay
// conversion), and every other refusal waits until the nine have passed.
// Every check precedes the first output, so a failed call creates nothing.
#include <cstdint>

#include "../core/delay_network.h"
#include "../core/delay_network_limits.h"
#include "messages.h"
#include "mex_host.h"

namespace {

const mwSize dimensionLimit = mwSize(1) << 31;

bool isFullDouble(const mxArray *array) {
  return mxIsDouble(array) && !mxIsSparse(array);
}

bool dimensionsFit(const mxArray *array) {
  return mxGetM(array) < dimensionLimit && mxGetN(array) < dimensionLimit;
}

// The host's size values, kept to their low 32 bits.
std::int32_t rows32(const mxArray *array) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(mxGetM(array)));
}
std::int32_t cols32(const mxArray *array) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(mxGetN(array)));
}

// Truncates each delay toward zero. Values with no 32-bit form, or -1 and
// below, are stored as 0 and reported through the return value, so that
// the conversion itself never overflows.
bool convertDelays(const double *m, std::int32_t L, std::int32_t *d) {
  bool allValid = true;
  for (std::int32_t j = 0; j < L; ++j) {
    const double v = m[j];
    // Written so that NaN fails the test too.
    if (v > -1.0 && v < 2147483648.0) {
      d[j] = static_cast<std::int32_t>(v);
    } else {
      d[j] = 0;
      allValid = false;
    }
  }
  return allValid;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray *plhs[], int nrhs,
                            const mxArray *prhs[]) {
  if (nrhs > 7) mexErrMsgTxt(messages::tooManyInputs);
  if (nrhs < 5) mexErrMsgTxt(messages::tooFewInputs);
  if (nlhs > 2) mexErrMsgTxt(messages::tooManyOutputs);

  const mxArray *x = prhs[0];
  const mxArray *m = prhs[1];
  const mxArray *b = prhs[2];
  const mxArray *a = prhs[3];
  const mxArray *A = prhs[4];

  if (mxIsComplex(m)) mexErrMsgTxt(messages::delaysComplex);

  // L is m's length: its row count, or its column count for a row.
  if (!dimensionsFit(m)) mexErrMsgTxt(messages::dimensionTooLarge);
  std::int32_t L = rows32(m);
  if (L == 1) L = cols32(m);

  // m's data is read here, so its class is judged here.
  if (!isFullDouble(m)) mexErrMsgTxt(messages::notFullDouble[1]);
  if (L > 1 && mxGetN(m) == 0) mexErrMsgTxt(messages::delaysMissing);
  // Only a 32-bit platform can fail this, and such an L fails the
  // network-size limit later anyway.
  if (static_cast<std::uint64_t>(L) > SIZE_MAX / sizeof(std::int32_t))
    mexErrMsgTxt(messages::networkTooLarge);
  std::int32_t *d = static_cast<std::int32_t *>(
      mxMalloc(sizeof(std::int32_t) * static_cast<std::size_t>(L)));
  const bool delaysValid = convertDelays(mxGetPr(m), L, d);

  if (cols32(x) != L) mexErrMsgTxt(messages::signalChannels);
  const std::int32_t N = rows32(x);
  const double *xData = mxGetPr(x);

  if (rows32(b) != L || rows32(a) != L) mexErrMsgTxt(messages::filterRows);
  if (mxIsComplex(b) || mxIsComplex(a)) mexErrMsgTxt(messages::filterComplex);
  const std::int32_t Nb = cols32(b);
  const std::int32_t Na = cols32(a);
  const double *bData = mxGetPr(b);
  const double *aData = mxGetPr(a);

  if (rows32(A) != L || cols32(A) != L) mexErrMsgTxt(messages::feedbackSize);
  if (mxIsComplex(A)) mexErrMsgTxt(messages::feedbackComplex);

  // The nine checks have passed; refuse what the loop cannot run safely.
  // x, b, a and A are first read by the loop, so their classes are judged
  // only now.
  if (!isFullDouble(x)) mexErrMsgTxt(messages::notFullDouble[0]);
  if (!isFullDouble(b)) mexErrMsgTxt(messages::notFullDouble[2]);
  if (!isFullDouble(a)) mexErrMsgTxt(messages::notFullDouble[3]);
  if (!isFullDouble(A)) mexErrMsgTxt(messages::notFullDouble[4]);
  if (!dimensionsFit(x) || !dimensionsFit(b) || !dimensionsFit(a) ||
      !dimensionsFit(A))
    mexErrMsgTxt(messages::dimensionTooLarge);
  if (!delaysValid) mexErrMsgTxt(messages::delaysOutOfRange);
  if (L > 0 && Na == 0) mexErrMsgTxt(messages::denominatorEmpty);
  std::int32_t D = 0;
  for (std::int32_t j = 0; j < L; ++j)
    if (d[j] > D) D = d[j];
  if (!delayNetworkFits(N, L, D, Nb, Na))
    mexErrMsgTxt(messages::networkTooLarge);

  const double *AData = mxGetPr(A);
  plhs[0] = mxCreateDoubleMatrix_700(N, L, mxREAL);
  double *Y = mxGetPr(plhs[0]);
  double *ysum = nullptr;
  if (nlhs == 2) {
    plhs[1] = mxCreateDoubleMatrix_700(N, 1, mxREAL);
    ysum = mxGetPr(plhs[1]);
  }

  runDelayNetwork(xData, N, L, d, bData, Nb, aData, Na, AData, Y, ysum,
                  mxMalloc, mxFree);

  mxFree(d);
}
