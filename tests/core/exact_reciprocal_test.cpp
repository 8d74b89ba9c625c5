// The kernels multiply by the reciprocal of a power-of-two divisor instead
// of dividing; that must give a true division's bits for every dividend,
// in every rounding mode and, on x86, with flushing of tiny values on.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bit_compare.h"
#include "core/kernels/exact_reciprocal.h"

#if defined(__SSE__) || defined(_M_X64) || defined(__x86_64__)
#include <xmmintrin.h>
#define QUORVANE_TEST_MXCSR 1
#endif

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct DivisorCase {
  double divisor;
  bool exact;
};

// Powers of two whose reciprocal is normal, and everything else: 2^1023's
// reciprocal is subnormal, which a flushing mode would read as 0.
// clang-format off
const DivisorCase divisorCases[] = {
    {1.0, true},        {-1.0, true},      {2.0, true},          {0.5, true},
    {-0.25, true},      {1024.0, true},    {0x1p-1022, true},    {0x1p1022, true},
    {-0x1p1022, true},  {0x1p1023, false}, {-0x1p1023, false},   {0x1p-1023, false},
    {0x1p-1074, false}, {3.0, false},      {0.75, false},        {1.0 + DBL_EPSILON, false},
    {1.0 - DBL_EPSILON / 2, false},        {0.0, false},         {-0.0, false},
    {inf, false},       {-inf, false},     {nan, false},         {DBL_MAX, false},
};
// clang-format on

// Dividends whose quotients round, overflow, underflow into subnormals or
// to zero, or are special.
// clang-format off
const double dividends[] = {
    1.0, -3.7, 0.1, 1.0 / 3.0, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN,
    0x1.fffffffffffffp-1022, 0x1.0000000000001p-1020, 0x1p-1074, -0x1.8p-1073,
    0x1.3p-1060, 0x1.fffffffffffffp1023, 0.0, -0.0, inf, -inf, nan,
};
// clang-format on

// Runtime operands, so that nothing is folded at compile time in the
// default mode.
double divided(volatile double x, volatile double divisor) { return x / divisor; }
double multiplied(volatile double x, volatile double factor) { return x * factor; }

void expectSameAsDivision(const char *mode) {
  for (const DivisorCase &c : divisorCases) {
    if (!c.exact) continue;
    const double reciprocal = exactReciprocal(c.divisor);
    for (double x : dividends)
      EXPECT_TRUE(sameBits(multiplied(x, reciprocal), divided(x, c.divisor)))
          << mode << ": " << x << " / " << c.divisor;
  }
}

TEST(ExactReciprocal, OnlyPowersOfTwoWithNormalReciprocals) {
  for (const DivisorCase &c : divisorCases) {
    EXPECT_EQ(hasExactReciprocal(c.divisor), c.exact) << c.divisor;
    if (c.exact) {
      EXPECT_EQ(exactReciprocal(c.divisor) * c.divisor, 1.0) << c.divisor;
    }
  }
}

TEST(ExactReciprocal, MultiplyingGivesTheDivisionsBitsInEveryRounding) {
  const int saved = std::fegetround();
  const struct {
    int mode;
    const char *name;
  } roundings[] = {{FE_TONEAREST, "to nearest"},
                   {FE_UPWARD, "upward"},
                   {FE_DOWNWARD, "downward"},
                   {FE_TOWARDZERO, "toward zero"}};
  for (const auto &r : roundings) {
    ASSERT_EQ(std::fesetround(r.mode), 0);
    expectSameAsDivision(r.name);
  }
  std::fesetround(saved);
}

#ifdef QUORVANE_TEST_MXCSR
TEST(ExactReciprocal, MultiplyingGivesTheDivisionsBitsWhenFlushing) {
  const unsigned saved = _mm_getcsr();
  const unsigned flushToZero = 0x8000, denormalsAreZero = 0x0040;
  const struct {
    unsigned bits;
    const char *name;
  } modes[] = {{flushToZero, "flush to zero"},
               {denormalsAreZero, "denormals are zero"},
               {flushToZero | denormalsAreZero, "both"}};
  for (const auto &m : modes) {
    _mm_setcsr(saved | m.bits);
    expectSameAsDivision(m.name);
    _mm_setcsr(saved);
  }
}
#endif

}  // namespace
