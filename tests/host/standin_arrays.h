// C++ conveniences over the stand-in host for test code: arrays that destroy
// themselves, and short constructors for the argument shapes tests need.
#ifndef QUORVANE_TESTS_STANDIN_ARRAYS_H
#define QUORVANE_TESTS_STANDIN_ARRAYS_H

#include <memory>
#include <vector>

#include "standin_host.h"

struct HostArrayDeleter {
  void operator()(mxArray *array) const { standinDestroyArray(array); }
};
typedef std::unique_ptr<mxArray, HostArrayDeleter> HostArray;

// A real double matrix; `values` is column-major, empty for all zeros.
inline HostArray realMatrix(mwSize rows, mwSize cols, const std::vector<double> &values = {}) {
  return HostArray(
      standinNewDoubleMatrix(rows, cols, values.empty() ? nullptr : values.data(), nullptr));
}

inline HostArray complexMatrix(mwSize rows, mwSize cols, const std::vector<double> &real,
                               const std::vector<double> &imag) {
  return HostArray(standinNewDoubleMatrix(rows, cols, real.data(), imag.data()));
}

// An array of any class and sparsity holding all the elements it claims,
// every one zero.
inline HostArray classArray(StandinClass cls, mwSize rows, mwSize cols, bool complex = false,
                            bool sparse = false) {
  return HostArray(standinNewArray(cls, rows, cols, complex, sparse, rows * cols));
}

// An array claiming rows x cols but holding only `elements` (zero) elements.
inline HostArray claimingArray(StandinClass cls, mwSize rows, mwSize cols, mwSize elements,
                               bool complex = false) {
  return HostArray(standinNewArray(cls, rows, cols, complex, false, elements));
}

// Handles in argument order, as the entry point takes them.
inline std::vector<const mxArray *> handles(const std::vector<HostArray> &arrays) {
  std::vector<const mxArray *> out;
  for (const HostArray &array : arrays) out.push_back(array.get());
  return out;
}

#endif
