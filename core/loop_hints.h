// Hints the kernels give the compiler, shared by every instruction set.
#ifndef QUORVANE_CORE_LOOP_HINTS_H
#define QUORVANE_CORE_LOOP_HINTS_H

// The loops over a tile's lanes, lines or vectors have a trip count fixed at
// compile time; unrolled, their accumulators live in registers instead of
// a stack array (GCC at -O2 would otherwise keep them in memory).
#define QUORVANE_FIXED_LOOP _Pragma("GCC unroll 16")

// For the steps of a per-sample loop: a call per sample would pass the
// recursion's last outputs through memory, on its critical path.
#define QUORVANE_INLINE inline __attribute__((always_inline))

#endif
