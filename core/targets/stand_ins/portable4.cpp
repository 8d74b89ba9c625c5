// AVX2's numbers on four portable lanes, for the tests on any machine.
#define QUORVANE_STAND_IN "portable4"
#include "core/targets/avx2.cpp"
