// AVX-512's numbers on eight portable lanes, for the tests on any machine.
#define QUORVANE_STAND_IN "portable8"
#include "core/targets/avx512.cpp"
