// Two doubles per vector, written with the compilers' vector extensions so
// no system header is needed: SSE2 on x86 (every x86-64 and every
// supported x86 processor) and NEON on arm64 (every arm64 processor) give
// the same lane-by-lane IEEE operations. Each lane is one sum of its own:
// nothing here mixes lanes arithmetically, and contraction stays off, so
// no multiply and add are ever fused (arm64 compilers fuse by default).
//
// Re-included once per instruction set (see core/kernels/lanes_scalar-inl.h).
#ifndef QUORVANE_CORE_TARGETS_LANES_VECTOR2_INL_H
#define QUORVANE_CORE_TARGETS_LANES_VECTOR2_INL_H

#include <cstdint>

namespace {

typedef double Double2 __attribute__((vector_size(16)));
// The same, for loads and stores at any double's address.
typedef double Double2Unaligned __attribute__((vector_size(16), aligned(8), may_alias));

struct Vector2Lanes {
  typedef Double2 V;
  static const int W = 2;
  static V zero() { return V{0.0, 0.0}; }
  static V set1(double v) { return V{v, v}; }
  static V load(const double *p) { return *reinterpret_cast<const Double2Unaligned *>(p); }
  static void store(double *p, V v) { *reinterpret_cast<Double2Unaligned *>(p) = v; }
  // A store that bypasses the cache where the processor has one, to p
  // aligned to the vector's size; fenceStreaming orders those stores
  // before later ones.
  static void storeStreaming(double *p, V v) {
#if defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#elif defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_movntpd(p, v);
#else
    store(p, v);
#endif
  }
  static void fenceStreaming() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_sfence();
#endif
  }
  static double at(V v, int l) { return v[l]; }
  // Lane l (0 or 1) in every lane.
  static V lane(V v, int l) {
    return l == 0 ? __builtin_shufflevector(v, v, 0, 0) : __builtin_shufflevector(v, v, 1, 1);
  }
  // Lanes of `from` where the mask's lane has every bit set, of v where it
  // has none: a bitwise choice, no arithmetic on either value.
  static V select(const std::uint64_t *mask, V from, V v) {
    typedef long long Long2 __attribute__((vector_size(16)));
    typedef long long Long2Unaligned __attribute__((vector_size(16), aligned(8), may_alias));
    const Long2 m = *reinterpret_cast<const Long2Unaligned *>(mask);
    return reinterpret_cast<V>((reinterpret_cast<Long2>(from) & m) |
                               (reinterpret_cast<Long2>(v) & ~m));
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

}  // namespace

#endif
