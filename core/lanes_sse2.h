// Two doubles per vector (SSE2, every x86-64 and every supported x86
// processor), written with the compilers' vector extensions so no system
// header is needed. Each lane is one sum of its own: the operators act lane
// by lane with IEEE rounding, and nothing here mixes lanes arithmetically.
// Included inside an unnamed namespace.
#ifndef QUORVANE_CORE_LANES_SSE2_H
#define QUORVANE_CORE_LANES_SSE2_H

typedef double Double2 __attribute__((vector_size(16)));
// The same, for loads and stores at any double's address.
typedef double Double2Unaligned __attribute__((vector_size(16), aligned(8), may_alias));

struct Sse2Lanes {
  typedef Double2 V;
  static const int W = 2;
  static V zero() { return V{0.0, 0.0}; }
  static V set1(double v) { return V{v, v}; }
  static V load(const double *p) { return *reinterpret_cast<const Double2Unaligned *>(p); }
  static void store(double *p, V v) { *reinterpret_cast<Double2Unaligned *>(p) = v; }
  // A store that bypasses the cache, to p aligned to the vector's size.
  static void storeStreaming(double *p, V v) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    __builtin_ia32_movntpd(p, v);
#endif
  }
  // Lane l (0 or 1) in every lane.
  static V lane(V v, int l) {
    return l == 0 ? __builtin_shufflevector(v, v, 0, 0) : __builtin_shufflevector(v, v, 1, 1);
  }
  static V add(V p, V q) { return p + q; }
  static V sub(V p, V q) { return p - q; }
  static V mul(V p, V q) { return p * q; }
  static V div(V p, V q) { return p / q; }
  // Rows of two become columns of two.
  static void transpose(V *v) {
    const V lo = __builtin_shufflevector(v[0], v[1], 0, 2);
    const V hi = __builtin_shufflevector(v[0], v[1], 1, 3);
    v[0] = lo;
    v[1] = hi;
  }
};

#endif
