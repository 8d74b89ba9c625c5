// Four doubles per vector, for processors and systems with AVX2 (chosen at
// run time), written with the compilers' vector extensions so no system
// header is needed. Separate multiply and add only: the code including this
// is compiled for AVX2 but never FMA, and contraction stays off. Each lane
// is one sum of its own.
//
// Re-included once per instruction set (see core/kernels/lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_TARGETS_LANES_VECTOR4_INL_H
#define QUORVANE_CORE_TARGETS_LANES_VECTOR4_INL_H

#include <cstdint>

namespace {

typedef double Double4 __attribute__((vector_size(32)));
// The same, for loads and stores at any double's address.
typedef double Double4Unaligned __attribute__((vector_size(32), aligned(8), may_alias));

struct Vector4Lanes {
  typedef Double4 V;
  static const int W = 4;
  static V zero() { return V{0.0, 0.0, 0.0, 0.0}; }
  static V set1(double v) { return V{v, v, v, v}; }
  static V load(const double *p) { return *reinterpret_cast<const Double4Unaligned *>(p); }
  static void store(double *p, V v) { *reinterpret_cast<Double4Unaligned *>(p) = v; }
  // A store that bypasses the cache, to p aligned to the vector's size;
  // fenceStreaming orders those stores before later ones.
  static void storeStreaming(double *p, V v) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    __builtin_ia32_movntpd256(p, v);
#endif
  }
  static void fenceStreaming() { __builtin_ia32_sfence(); }
  static double at(V v, int l) { return v[l]; }
  // Lane l (0 .. 3) in every lane.
  static V lane(V v, int l) {
    switch (l) {
      case 0: return __builtin_shufflevector(v, v, 0, 0, 0, 0);
      case 1: return __builtin_shufflevector(v, v, 1, 1, 1, 1);
      case 2: return __builtin_shufflevector(v, v, 2, 2, 2, 2);
      default: return __builtin_shufflevector(v, v, 3, 3, 3, 3);
    }
  }
  // Lanes of `from` where the mask's lane has every bit set, of v where it
  // has none: a bitwise choice, no arithmetic on either value.
  static V select(const std::uint64_t *mask, V from, V v) {
    typedef long long Long4 __attribute__((vector_size(32)));
    typedef long long Long4Unaligned __attribute__((vector_size(32), aligned(8), may_alias));
    const Long4 m = *reinterpret_cast<const Long4Unaligned *>(mask);
    return reinterpret_cast<V>((reinterpret_cast<Long4>(from) & m) |
                               (reinterpret_cast<Long4>(v) & ~m));
  }
  static V add(V p, V q) { return p + q; }
  static V sub(V p, V q) { return p - q; }
  static V mul(V p, V q) { return p * q; }
  static V div(V p, V q) { return p / q; }
  // Rows of four become columns of four: pairs within each half, then the
  // halves.
  static void transpose(V *v) {
    const V t0 = __builtin_shufflevector(v[0], v[1], 0, 4, 2, 6);
    const V t1 = __builtin_shufflevector(v[0], v[1], 1, 5, 3, 7);
    const V t2 = __builtin_shufflevector(v[2], v[3], 0, 4, 2, 6);
    const V t3 = __builtin_shufflevector(v[2], v[3], 1, 5, 3, 7);
    v[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    v[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    v[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    v[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
  }
};

}  // namespace

#endif
