// Which floating-point modes give the reference loop's bits: every row of
// the target table forced in turn, in each mode the caller may have set,
// against the reference loop run in the same mode (compiled with
// -frounding-math, so that the compiler keeps its operations as written).
// Rounding to nearest is held everywhere else; these are the other modes
// the README names: the three directed roundings, and flush-to-zero and
// denormals-are-zero on x86, whose bits this test knows. Rounding downward
// is the one where x - (+0) and x + (-0) are not x for a zero x, so a
// compiler that assumes rounding to nearest, or a kernel that relies on
// either identity, gives a zero of the other sign: the Na = 1 networks
// subtract an empty recursion sum, and signals of zeros carry nothing but
// zeros of either sign through every kernel, padding lanes included.
#include <cfenv>
#include <random>
#include <string>
#include <vector>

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
    {"Downward", FE_DOWNWARD, 0},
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
// sample (with delays of 0 and 1 among long ones), wide ones through rows,
// in blocks, and with a few short lines among long ones, a line count that
// leaves padding lanes, and a signal short enough for the general kernel;
// first-order and longer filters, and Na = 1, where a recursion sum of no
// terms is subtracted.
//
// Each shape takes four mixes of values: ordinary ones, a tiny signal (so
// that products go subnormal), special values with zero gains, and a
// signal of zeros alone, each +0 or -0, where every sum is a zero whose
// sign the mode decides.
struct ModeShape {
  std::int32_t N, L, dMin, dMax, Nb, Na;
};

const ModeShape shapes[] = {
    {300, 1, 0, 0, 2, 2},    {400, 3, 0, 200, 2, 2},   {500, 7, 1, 300, 3, 3},
    {600, 21, 0, 5, 2, 2},   {800, 13, 40, 300, 2, 4}, {900, 40, 64, 400, 4, 4},
    {10, 5, 0, 20, 2, 1},    {300, 1, 3, 3, 1, 1},     {400, 3, 0, 200, 2, 1},
    {600, 21, 0, 5, 1, 1},   {900, 40, 64, 400, 2, 1}, {600, 28, 0, 300, 2, 2},
    {600, 28, 1, 300, 3, 1},
};

void PrintTo(const Mode &m, std::ostream *os) { *os << m.name; }

class RoundingModes : public ::testing::TestWithParam<Mode> {};

TEST_P(RoundingModes, EveryTargetGivesTheReferenceBits) {
  const Mode &mode = GetParam();
  unsigned seed = 500;
  for (const ModeShape &c : shapes) {
    for (int mix = 0; mix < 4; ++mix, ++seed) {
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
      ReferenceNetwork net = randomNetwork(rng, shape, values);
      if (mix == 3)
        for (double &x : net.x) x = rng() & 1 ? -0.0 : 0.0;
      const ModeScope scope(mode);
      const ReferenceOutput want = referenceRun(net);
      for (std::int32_t target = noTarget; target < targets().count; ++target) {
        forcedTarget = target;
        const CoreOutput got = runCore(net, true, 0, runForced);
        ASSERT_TRUE(sameOutputs(net, want, got, true))
            << "seed " << seed << ", " << targetName(target) << ", kernel " << forcedChoice.kernel
            << ", " << forcedChoice.lineVectors << " vectors in registers";
      }
    }
  }
}

// Silent networks whose line count leaves padding lanes in every row's
// per-sample kernel (two and four lanes): a signal of +0, every
// coefficient positive. Rounding downward their outputs are zeros whose
// signs alternate from sample to sample; a padding line's term that is
// not the mode's own neutral zero (or a padding output that alternates
// out of step) turns a feedback sum of +0 into -0.
struct SilentShape {
  std::int32_t L, Nb, Na;
  std::vector<std::int32_t> d;
};

TEST_P(RoundingModes, SilentNetworksKeepTheirZeros) {
  const Mode &mode = GetParam();
  const SilentShape silent[] = {
      {3, 1, 2, {0, 3, 7}},
      {3, 2, 2, {2, 2, 2}},
      {5, 1, 3, {2, 9, 2, 9, 2}},
      {7, 1, 2, {2, 2, 2, 2, 2, 2, 2}},
      {7, 4, 4, {2, 2, 2, 2, 2, 2, 2}},
      {7, 2, 2, {5, 5, 5, 5, 5, 5, 5}},
  };
  for (const SilentShape &c : silent) {
    ReferenceNetwork net;
    net.N = 64;
    net.L = c.L;
    net.Nb = c.Nb;
    net.Na = c.Na;
    net.d = c.d;
    net.x.assign(static_cast<std::size_t>(net.N) * c.L, 0.0);
    net.b.assign(static_cast<std::size_t>(c.L) * c.Nb, 0.75);
    net.a.assign(static_cast<std::size_t>(c.L) * c.Na, 0.5);
    for (std::int32_t j = 0; j < c.L; ++j) net.a[j] = 1.0;
    net.A.assign(static_cast<std::size_t>(c.L) * c.L, 0.25);
    const ModeScope scope(mode);
    const ReferenceOutput want = referenceRun(net);
    for (std::int32_t target = noTarget; target < targets().count; ++target) {
      forcedTarget = target;
      const CoreOutput got = runCore(net, true, 0, runForced);
      ASSERT_TRUE(sameOutputs(net, want, got, true))
          << "L = " << c.L << ", " << targetName(target) << ", kernel " << forcedChoice.kernel
          << ", " << forcedChoice.lineVectors << " vectors in registers";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundingModes, ::testing::ValuesIn(modes),
                         [](const ::testing::TestParamInfo<Mode> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
