// A +0 the compiler cannot see, for the start of the recursion sum.
//
// Without -frounding-math a compiler may assume rounding to nearest, where
// x - (+0) is x for every x, and so drop the subtraction of a recursion sum
// it can prove empty (Na = 1, or a path it split off on Na). Rounding
// toward minus infinity, +0 - (+0) is -0, and the loop as written gives
// that zero's sign: the subtraction has to stay. A sum that starts from a
// value read through a volatile is not known to be +0, so it does. The
// read is once a call, never inside the sample loop.
//
// zeroDifference() is +0 - (+0) in the caller's rounding mode: -0 when
// rounding toward minus infinity, +0 in every other mode.
#ifndef QUORVANE_CORE_KERNELS_RUN_TIME_ZERO_H
#define QUORVANE_CORE_KERNELS_RUN_TIME_ZERO_H

inline double runTimeZero() {
  volatile double zero = 0.0;
  return zero;
}

inline double zeroDifference() {
  const double zero = runTimeZero();
  return zero - zero;
}

#endif
