// W doubles per "vector" as a plain array, for any processor: the kernels
// of a target run over these exactly as they run over that target's
// own vectors, so a machine without the instruction set still checks the
// kernel configuration (the stand-in takes its entry's numbers, see
// core/targets/stand_ins/) bit for bit. Every
// operation is the lane-by-lane IEEE one, as in a vector register; the
// compiler may or may not vectorise the loops, which changes nothing in
// the results since no loop here mixes lanes arithmetically.
//
// Re-included once per instruction set (see core/kernels/lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_TARGETS_LANES_PORTABLE_INL_H
#define QUORVANE_CORE_TARGETS_LANES_PORTABLE_INL_H

#include <cstdint>

namespace {

template <int Width>
struct PortableLanes {
  struct V {
    double v[Width];
  };
  static const int W = Width;
  static V zero() { return set1(0.0); }
  static V set1(double value) {
    V r;
    for (int l = 0; l < W; ++l) r.v[l] = value;
    return r;
  }
  static V load(const double *p) {
    V r;
    for (int l = 0; l < W; ++l) r.v[l] = p[l];
    return r;
  }
  static void store(double *p, V v) {
    for (int l = 0; l < W; ++l) p[l] = v.v[l];
  }
  static void storeStreaming(double *p, V v) { store(p, v); }
  static void fenceStreaming() {}
  static double at(V v, int l) { return v.v[l]; }
  static V lane(V v, int l) { return set1(v.v[l]); }
  // Lanes of `from` where the mask's lane is non-zero (every bit set), of
  // v elsewhere: a choice, no arithmetic on either value.
  static V select(const std::uint64_t *mask, V from, V v) {
    for (int l = 0; l < W; ++l)
      if (mask[l] != 0) v.v[l] = from.v[l];
    return v;
  }
  static V add(V p, V q) {
    for (int l = 0; l < W; ++l) p.v[l] = p.v[l] + q.v[l];
    return p;
  }
  static V sub(V p, V q) {
    for (int l = 0; l < W; ++l) p.v[l] = p.v[l] - q.v[l];
    return p;
  }
  static V mul(V p, V q) {
    for (int l = 0; l < W; ++l) p.v[l] = p.v[l] * q.v[l];
    return p;
  }
  static V div(V p, V q) {
    for (int l = 0; l < W; ++l) p.v[l] = p.v[l] / q.v[l];
    return p;
  }
  // Rows of W become columns of W.
  static void transpose(V *rows) {
    for (int r = 0; r < W; ++r)
      for (int c = r + 1; c < W; ++c) {
        const double t = rows[r].v[c];
        rows[r].v[c] = rows[c].v[r];
        rows[c].v[r] = t;
      }
  }
};

}  // namespace

#endif
