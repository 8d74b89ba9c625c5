// Which floating-point modes give the reference loop's bits: every row of
// the target table forced in turn, in each mode the caller may have set,
// against the reference loop run in the same mode (compiled with
// -frounding-math, so that the compiler keeps its operations as written).
// Rounding to nearest is held everywhere else; these are the other modes
// the README names (flush-to-zero and denormals-are-zero on x86, whose
// bits this test knows). Rounding downward is not among them: there x - (+0)
// and x + (-0) are not x for a zero x, identities the kernels rely on, so
// a zero can come out with the other sign (an added Downward row fails on
// the Na = 1 networks here, in every kernel: the compiler folds a
// subtraction of the empty recursion sum, +0, into nothing).
#include <cfenv>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core_run.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define QUORVANE_TEST_MXCSR 1
#endif

namespace {

#ifdef QUORVANE_TEST_MXCSR
// x86's flush-to-zero and denormals-are-zero bits, in MXCSR.
const unsigned flushToZero = 0x8000, denormalsAreZero = 0x40;
#endif

struct Mode {
  const char *name;
  int rounding;
  unsigned mxcsrBits;
};

const Mode modes[] = {
    {"Upward", FE_UPWARD, 0},
    {"TowardZero", FE_TOWARDZERO, 0},
#ifdef QUORVANE_TEST_MXCSR
    {"FlushToZero", FE_TONEAREST, flushToZero},
    {"DenormalsAreZero", FE_TONEAREST, denormalsAreZero},
    {"FlushAndDenormalsAreZero", FE_TONEAREST, flushToZero | denormalsAreZero},
#endif
};

// The mode for one scope, and the caller's back after it.
class ModeScope {
 public:
  explicit ModeScope(const Mode &mode) : rounding_(std::fegetround()) {
    std::fesetround(mode.rounding);
#ifdef QUORVANE_TEST_MXCSR
    mxcsr_ = _mm_getcsr();
    _mm_setcsr(mxcsr_ | mode.mxcsrBits);
#endif
  }
  ~ModeScope() {
#ifdef QUORVANE_TEST_MXCSR
    _mm_setcsr(mxcsr_);
#endif
    std::fesetround(rounding_);
  }

 private:
  int rounding_;
#ifdef QUORVANE_TEST_MXCSR
  unsigned mxcsr_;
#endif
};

// Shapes that reach every kernel: a single line, narrow networks per
// sample (with delays of 0 and 1 among long ones), wide ones through rows
// and in blocks, a line count that leaves padding lanes, and a signal short
// enough for the general kernel; first-order and longer filters, and
// Na = 1, where a recursion sum of no terms is subtracted.
struct ModeShape {
  std::int32_t N, L, dMin, dMax, Nb, Na;
};

const ModeShape shapes[] = {
    {300, 1, 0, 0, 2, 2},  {400, 3, 0, 200, 2, 2},   {500, 7, 1, 300, 3, 3},
    {600, 21, 0, 5, 2, 2}, {800, 13, 40, 300, 2, 4}, {900, 40, 64, 400, 4, 4},
    {10, 5, 0, 20, 2, 1},  {300, 1, 3, 3, 1, 1},     {400, 3, 0, 200, 2, 1},
    {600, 21, 0, 5, 1, 1}, {900, 40, 64, 400, 2, 1},
};

void PrintTo(const Mode &m, std::ostream *os) { *os << m.name; }

class RoundingModes : public ::testing::TestWithParam<Mode> {};

TEST_P(RoundingModes, EveryTargetGivesTheReferenceBits) {
  const Mode &mode = GetParam();
  unsigned seed = 500;
  for (const ModeShape &c : shapes) {
    for (int mix = 0; mix < 3; ++mix, ++seed) {
      std::mt19937 rng(seed);
      RandomShape shape;
      shape.N = c.N;
      shape.L = c.L;
      shape.Nb = c.Nb;
      shape.Na = c.Na;
      shape.d = randomDelays(rng, c.L, c.dMin, c.dMax);
      shape.d[0] = c.dMin;
      ValueMix values;
      values.tiny = mix == 1;
      values.special = mix == 2 ? 0.02 : 0.0;
      values.zeroGains = mix == 2 ? 0.5 : 0.0;
      const ReferenceNetwork net = randomNetwork(rng, shape, values);
      const ModeScope scope(mode);
      const ReferenceOutput want = referenceRun(net);
      for (std::int32_t target = noTarget; target < targets().count; ++target) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << targetName(target));
        forcedTarget = target;
        const CoreOutput got = runCore(net, true, 0, runForced);
        ASSERT_TRUE(sameOutputs(net, want, got, true));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundingModes, ::testing::ValuesIn(modes),
                         [](const ::testing::TestParamInfo<Mode> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
