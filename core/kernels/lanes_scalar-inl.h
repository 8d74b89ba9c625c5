// One double per "vector": the tails of the block kernel (the samples and
// lines left over after whole vectors) run through the same code with
// these. (A single line has a scalar kernel of its own, line_kernel.cpp.)
//
// Re-included once per instruction set: each target's source file
// includes this after its target pragma, and everything here lies in that
// file's unnamed namespace, so nothing is shared between files compiled
// for different instruction sets.
#ifndef QUORVANE_CORE_KERNELS_LANES_SCALAR_INL_H
#define QUORVANE_CORE_KERNELS_LANES_SCALAR_INL_H

namespace {

struct ScalarLanes {
  typedef double V;
  static const int W = 1;
  static V zero() { return 0.0; }
  static V set1(double v) { return v; }
  static V load(const double *p) { return *p; }
  static void store(double *p, V v) { *p = v; }
  static void storeStreaming(double *p, V v) { *p = v; }
  static void fenceStreaming() {}
  static double at(V v, int) { return v; }
  static V lane(V v, int) { return v; }
  static V add(V p, V q) { return p + q; }
  static V sub(V p, V q) { return p - q; }
  static V mul(V p, V q) { return p * q; }
  static V div(V p, V q) { return p / q; }
  static void transpose(V *) {}
};

}  // namespace

#endif
