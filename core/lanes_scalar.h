// One double per "vector": the block kernel's tails (the samples and lines
// left over after whole vectors) run through the same code with these.
// Included inside an unnamed namespace by each vector path's source file.
#ifndef QUORVANE_CORE_LANES_SCALAR_H
#define QUORVANE_CORE_LANES_SCALAR_H

struct ScalarLanes {
  typedef double V;
  static const int W = 1;
  static V zero() { return 0.0; }
  static V set1(double v) { return v; }
  static V load(const double *p) { return *p; }
  static void store(double *p, V v) { *p = v; }
  static V add(V p, V q) { return p + q; }
  static V sub(V p, V q) { return p - q; }
  static V mul(V p, V q) { return p * q; }
  static V div(V p, V q) { return p / q; }
  static void transpose(V *) {}
};

#endif
