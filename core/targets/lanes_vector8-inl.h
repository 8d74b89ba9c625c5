// Eight doubles per vector, for processors and systems with AVX-512F
// (chosen at run time), written with the compilers' vector extensions so no
// system header is needed. Separate multiply and add only: the code
// including this is compiled for AVX-512F, whose instruction set has fused
// multiply-add forms of its own, and only contraction being off keeps the
// compiler from using them. Each lane is one sum of its own.
//
// Re-included once per instruction set (see core/kernels/lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_TARGETS_LANES_VECTOR8_INL_H
#define QUORVANE_CORE_TARGETS_LANES_VECTOR8_INL_H

namespace {

typedef double Double8 __attribute__((vector_size(64)));
// The same, for loads and stores at any double's address.
typedef double Double8Unaligned __attribute__((vector_size(64), aligned(8), may_alias));

// Only the block kernel runs in eight lanes, so there is no lane() here:
// the per-sample kernel is the only user of that.
struct Vector8Lanes {
  typedef Double8 V;
  static const int W = 8;
  static V zero() { return V{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}; }
  static V set1(double v) { return V{v, v, v, v, v, v, v, v}; }
  static V load(const double *p) { return *reinterpret_cast<const Double8Unaligned *>(p); }
  static void store(double *p, V v) { *reinterpret_cast<Double8Unaligned *>(p) = v; }
  // A store that bypasses the cache, to p aligned to the vector's size (a
  // whole 64-byte line).
  static void storeStreaming(double *p, V v) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    __builtin_ia32_movntpd512(p, v);
#endif
  }
  static void fenceStreaming() { __builtin_ia32_sfence(); }
  static V add(V p, V q) { return p + q; }
  static V sub(V p, V q) { return p - q; }
  static V mul(V p, V q) { return p * q; }
  static V div(V p, V q) { return p / q; }
  // Rows of eight become columns of eight: pairs of rows interleaved, then
  // pairs of those by two lanes at a time, then the four-lane halves.
  static void transpose(V *v) {
    const V t0 = __builtin_shufflevector(v[0], v[1], 0, 8, 2, 10, 4, 12, 6, 14);
    const V t1 = __builtin_shufflevector(v[0], v[1], 1, 9, 3, 11, 5, 13, 7, 15);
    const V t2 = __builtin_shufflevector(v[2], v[3], 0, 8, 2, 10, 4, 12, 6, 14);
    const V t3 = __builtin_shufflevector(v[2], v[3], 1, 9, 3, 11, 5, 13, 7, 15);
    const V t4 = __builtin_shufflevector(v[4], v[5], 0, 8, 2, 10, 4, 12, 6, 14);
    const V t5 = __builtin_shufflevector(v[4], v[5], 1, 9, 3, 11, 5, 13, 7, 15);
    const V t6 = __builtin_shufflevector(v[6], v[7], 0, 8, 2, 10, 4, 12, 6, 14);
    const V t7 = __builtin_shufflevector(v[6], v[7], 1, 9, 3, 11, 5, 13, 7, 15);
    const V u0 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    const V u1 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    const V u2 = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    const V u3 = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    const V u4 = __builtin_shufflevector(t4, t6, 0, 1, 8, 9, 4, 5, 12, 13);
    const V u5 = __builtin_shufflevector(t5, t7, 0, 1, 8, 9, 4, 5, 12, 13);
    const V u6 = __builtin_shufflevector(t4, t6, 2, 3, 10, 11, 6, 7, 14, 15);
    const V u7 = __builtin_shufflevector(t5, t7, 2, 3, 10, 11, 6, 7, 14, 15);
    v[0] = __builtin_shufflevector(u0, u4, 0, 1, 2, 3, 8, 9, 10, 11);
    v[1] = __builtin_shufflevector(u1, u5, 0, 1, 2, 3, 8, 9, 10, 11);
    v[2] = __builtin_shufflevector(u2, u6, 0, 1, 2, 3, 8, 9, 10, 11);
    v[3] = __builtin_shufflevector(u3, u7, 0, 1, 2, 3, 8, 9, 10, 11);
    v[4] = __builtin_shufflevector(u0, u4, 4, 5, 6, 7, 12, 13, 14, 15);
    v[5] = __builtin_shufflevector(u1, u5, 4, 5, 6, 7, 12, 13, 14, 15);
    v[6] = __builtin_shufflevector(u2, u6, 4, 5, 6, 7, 12, 13, 14, 15);
    v[7] = __builtin_shufflevector(u3, u7, 4, 5, 6, 7, 12, 13, 14, 15);
  }
};

}  // namespace

#endif
