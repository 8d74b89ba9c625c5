// Octave's MEX interface has no mxCreateDoubleMatrix_700, the creation call
// with 32-bit dimensions that the gateway uses. This file supplies it on top
// of Octave's mxCreateDoubleMatrix, so the gateway compiles unchanged for
// Octave and every MATLAB platform.
#include <cstdint>

#include "mex/mex_host.h"

extern "C" {

// Octave's creation call; its size type is a signed 64-bit integer.
mxArray *mxCreateDoubleMatrix(std::int64_t rows, std::int64_t cols, mxComplexity flag);

// The gateway passes only dimensions it has checked to be 0 .. 2^31 - 1,
// so widening them loses nothing.
mxArray *mxCreateDoubleMatrix_700(int rows, int cols, mxComplexity flag) {
  return mxCreateDoubleMatrix(rows, cols, flag);
}
}
