// The host operations this module calls, declared from their documented
// behaviour (no vendor header is used). The module talks to the host through
// these alone.
#ifndef QUORVANE_MEX_HOST_H
#define QUORVANE_MEX_HOST_H

#include <cstddef>

extern "C" {

typedef struct mxArray_tag mxArray;  // opaque host array
typedef std::size_t mwSize;          // the host's size type

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

// Array library (libmx).
bool mxIsComplex(const mxArray *array);  // has an imaginary part
bool mxIsDouble(const mxArray *array);   // class is double
bool mxIsSparse(const mxArray *array);   // stored sparse
mwSize mxGetM(const mxArray *array);     // row count
mwSize mxGetN(const mxArray *array);     // column count
double *mxGetPr(const mxArray *array);   // real data, column-major
void *mxMalloc(mwSize bytes);            // call-lifetime scratch; never
                                         // returns without memory
void mxFree(void *block);
// New real or complex double matrix, every element +0; 32-bit dimensions.
mxArray *mxCreateDoubleMatrix_700(int rows, int cols, mxComplexity flag);

// MEX library (libmex). Reports the message as the call's error and ends the
// call; never returns.
void mexErrMsgTxt(const char *message);

// The module's entry point, called once per host call. The module is built
// with hidden visibility, so the entry point is the one symbol marked for
// export (Windows builds export it through a module-definition file).
#if defined(_WIN32)
#define QUORVANE_ENTRY_POINT
#else
#define QUORVANE_ENTRY_POINT __attribute__((visibility("default")))
#endif
QUORVANE_ENTRY_POINT void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);
}

#endif
