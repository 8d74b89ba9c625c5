// Host arrays: the test-facing constructors and the queries of libmx.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "array_model.h"

// Makes, checks, reads and frees the heap blocks behind host array handles. newArray builds a
// header with one data block, or two when complex, each sized from elementBytes, and destroyArray
// releases them. The test-facing constructors wrap newArray and abort when memory is short. The
// queries pass their handle through checkedArray before reading a field. The claimed shape and the
// held element count are stored separately and never reconciled here.
std::size_t elementBytes(StandinClass cls) {
  switch (cls) {
    case StandinDouble: return 8;
    case StandinSingle: return 4;
    case StandinInt32: return 4;
    case StandinChar: return 2;
    case StandinLogical: return 1;
  }
  return 8;
}

// Hands the same pointer back, so a caller can check and read a field in one expression. Null is
// tested first because reading the magic needs a header.
const mxArray *checkedArray(const mxArray *array, const char *operation) {
  if (array == nullptr || array->magic != arrayMagic) {
    std::fprintf(stderr, "stand-in host: %s given %s\n", operation,
                 array == nullptr ? "a null array" : "no live array");
    std::abort();
  }
  return array;
}

namespace {

// A zeroed block of exactly `count` elements, so that any read past it is an
// out-of-bounds read for the memory checkers. Null for no elements.
bool newData(std::size_t count, std::size_t bytesEach, void **data) {
  *data = nullptr;
  // Success with a null pointer, so callers must go by the return value and not by the pointer.
  if (count == 0) return true;
  // Dividing keeps the test itself from wrapping: with a 64-bit size_t and 8-byte elements, a
  // count of 2^61 or more is refused.
  if (count > static_cast<std::size_t>(-1) / bytesEach) return false;
  // calloc: a large created matrix costs no time until it is written.
  *data = std::calloc(count, bytesEach);
  return *data != nullptr;
}

}  // namespace

mxArray *newArray(StandinClass cls, mwSize rows, mwSize cols, bool complex, bool sparse,
                  mwSize elements) {
  mxArray *array = static_cast<mxArray *>(std::malloc(sizeof(mxArray)));
  if (array == nullptr) return nullptr;
  *array =
      mxArray{arrayMagic, cls, complex, sparse, rows, cols, elements, nullptr, nullptr, nullptr};
  const std::size_t bytesEach = elementBytes(cls);
  // The header already has its magic and null data pointers, so destroyArray can clean up
  // whichever block failed. A real array keeps a null imag.
  if (!newData(elements, bytesEach, &array->real) ||
      (complex && !newData(elements, bytesEach, &array->imag))) {
    destroyArray(array);
    return nullptr;
  }
  return array;
}

// Does not touch the call's list of created arrays, so a listed array must be unlinked before it
// comes here.
void destroyArray(mxArray *array) {
  if (array == nullptr) return;
  checkedArray(array, "destroying an array");
  std::free(array->real);
  std::free(array->imag);
  array->magic = 0;
  std::free(array);
}

namespace {

// Only the test constructors use this; mxCreateDoubleMatrix_700 turns a null from newArray into a
// host error instead.
mxArray *mustHave(mxArray *array) {
  if (array == nullptr) {
    std::fprintf(stderr, "stand-in host: out of memory making a test array\n");
    std::abort();
  }
  return array;
}

}  // namespace

extern "C" {

mxArray *standinNewArray(StandinClass cls, mwSize rows, mwSize cols, int complex, int sparse,
                         mwSize elements) {
  return mustHave(newArray(cls, rows, cols, complex != 0, sparse != 0, elements));
}

mxArray *standinNewDoubleMatrix(mwSize rows, mwSize cols, const double *real, const double *imag) {
  const mwSize count = rows * cols;
  // Dividing back exposes a wrapped product: with a 64-bit unsigned mwSize, 2^33 x 2^33 wraps to
  // 0, and 0 / 2^33 is not 2^33. Zero columns skip the division.
  if (cols != 0 && count / cols != rows) {
    std::fprintf(stderr,
                 "stand-in host: %zu x %zu elements cannot be held; "
                 "use standinNewArray\n",
                 static_cast<std::size_t>(rows), static_cast<std::size_t>(cols));
    std::abort();
  }
  mxArray *array = mustHave(newArray(StandinDouble, rows, cols, imag != nullptr, false, count));
  // An empty matrix has null data blocks, so nothing is copied. A null `real` leaves the zeros
  // from newArray.
  if (count != 0 && real != nullptr) std::memcpy(array->real, real, count * sizeof(double));
  if (count != 0 && imag != nullptr) std::memcpy(array->imag, imag, count * sizeof(double));
  return array;
}

void standinDestroyArray(mxArray *array) { destroyArray(array); }

StandinClass standinClassOf(const mxArray *array) {
  return checkedArray(array, "standinClassOf")->cls;
}

mwSize standinElementCount(const mxArray *array) {
  return checkedArray(array, "standinElementCount")->elements;
}

void *standinRealData(const mxArray *array) { return checkedArray(array, "standinRealData")->real; }

void *standinImagData(const mxArray *array) { return checkedArray(array, "standinImagData")->imag; }

// libmx queries.

STANDIN_API bool mxIsComplex(const mxArray *array) {
  return checkedArray(array, "mxIsComplex")->complex;
}

STANDIN_API bool mxIsDouble(const mxArray *array) {
  // Looks at the class alone, so a sparse or complex double array also answers true.
  return checkedArray(array, "mxIsDouble")->cls == StandinDouble;
}

STANDIN_API bool mxIsSparse(const mxArray *array) {
  return checkedArray(array, "mxIsSparse")->sparse;
}

STANDIN_API mwSize mxGetM(const mxArray *array) { return checkedArray(array, "mxGetM")->rows; }

STANDIN_API mwSize mxGetN(const mxArray *array) { return checkedArray(array, "mxGetN")->cols; }

// Like the host, hands out the data block whatever the class: a module that
// reads a non-double array as doubles gets garbage or an overrun.
STANDIN_API double *mxGetPr(const mxArray *array) {
  return static_cast<double *>(checkedArray(array, "mxGetPr")->real);
}

}  // extern "C"
