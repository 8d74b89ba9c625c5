// Hints the kernels give the compiler, shared by every instruction set.
#ifndef QUORVANE_CORE_KERNELS_LOOP_HINTS_H
#define QUORVANE_CORE_KERNELS_LOOP_HINTS_H

// The loops over a tile's lanes, lines or vectors have a trip count fixed at
// compile time; unrolled, their accumulators live in registers instead of
// a stack array (GCC at -O2 would otherwise keep them in memory).
//
// A loop of a run-time trip count with a short body (a feedback tile's step
// through the terms) goes four at a time: its counter and pointers then
// cost a quarter as much next to the multiplies and adds.
//
// A build that only checks behaviour (the sanitizers' -O1 builds) defines
// QUORVANE_NO_UNROLL: there the hints change nothing that is checked, and
// unrolled and instrumented, the per-sample kernel takes minutes to compile.
// Such a build also leaves out the per-sample kernel's copies for fixed
// filter orders (QUORVANE_FIXED_ORDERS), which are the same code with the
// lengths known, their tests of them gone.
#ifdef QUORVANE_NO_UNROLL
#define QUORVANE_FIXED_LOOP
#define QUORVANE_FOUR_AT_A_TIME
#define QUORVANE_FIXED_ORDERS 0
#else
#define QUORVANE_FIXED_LOOP _Pragma("GCC unroll 16")
#define QUORVANE_FOUR_AT_A_TIME _Pragma("GCC unroll 4")
#define QUORVANE_FIXED_ORDERS 1
#endif

// For the steps of a per-sample loop: a call per sample would pass the
// recursion's last outputs through memory, on its critical path.
#define QUORVANE_INLINE inline __attribute__((always_inline))

#endif
