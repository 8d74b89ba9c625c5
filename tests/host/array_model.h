// How the stand-in represents a host array. Shared by the stand-in's own
// sources only; tests go through standin_host.h.
#ifndef QUORVANE_TESTS_STANDIN_ARRAY_MODEL_H
#define QUORVANE_TESTS_STANDIN_ARRAY_MODEL_H

#include "standin_host.h"

struct mxArray_tag {
  unsigned magic;  // arrayMagic while alive, so stray pointers are noticed
  StandinClass cls;
  bool complex;
  bool sparse;
  mwSize rows, cols;  // what the array claims
  mwSize elements;    // what its data blocks really hold
  void *real;         // exactly elements * elementBytes(cls), or null
  void *imag;
  mxArray *nextCreated;  // the call's list of arrays it created
};

const unsigned arrayMagic = 0x6d784172u;

std::size_t elementBytes(StandinClass cls);

// Aborts with a message naming `operation` unless `array` is a live array:
// a bad handle would crash the real host too, so a test must fail loudly.
const mxArray *checkedArray(const mxArray *array, const char *operation);

// A zeroed array of the given shape; null when memory is short.
mxArray *newArray(StandinClass cls, mwSize rows, mwSize cols, bool complex, bool sparse,
                  mwSize elements);
void destroyArray(mxArray *array);

#endif
