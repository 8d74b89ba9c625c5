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

#include "core/kernels/kernel_choice.h"
#include "every_row.h"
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
// terms is subtracted. Each names the kernel every row runs it with, so a
// chooser that moves it elsewhere fails here rather than leaving a kernel
// untried; noTarget runs each on the general kernel besides.
//
// Each shape takes four mixes of values: ordinary ones, a tiny signal (so
// that products go subnormal), special values with zero gains, and a
// signal of zeros alone, each +0 or -0, where every sum is a zero whose
// sign the mode decides.
struct ModeShape {
  Kernel kernel;
  std::int32_t N, L, dMin, dMax, Nb, Na;
};

// A shape written out by name, one setting at a time, so that a shape
// reads as one line: the delays are drawn from d's range, the first line
// taking its low end.
class Reaching {
 public:
  explicit Reaching(Kernel kernel) : s_{kernel, 0, 0, 0, 0, 0, 1} {}
  Reaching N(std::int32_t n) const { return with(&ModeShape::N, n); }
  Reaching L(std::int32_t lines) const { return with(&ModeShape::L, lines); }
  Reaching d(std::int32_t lo, std::int32_t hi) const {
    return with(&ModeShape::dMin, lo).with(&ModeShape::dMax, hi);
  }
  Reaching Nb(std::int32_t n) const { return with(&ModeShape::Nb, n); }
  Reaching Na(std::int32_t n) const { return with(&ModeShape::Na, n); }
  operator ModeShape() const { return s_; }

 private:
  Reaching with(std::int32_t ModeShape::*field, std::int32_t value) const {
    Reaching r = *this;
    r.s_.*field = value;
    return r;
  }
  ModeShape s_;
};

// The seeds follow the order of the table: a new shape goes at its end.
// clang-format off
const ModeShape shapes[] = {
    Reaching(lineKernel).N(300).L(1).d(0, 0).Nb(2).Na(2),        // a single line of delay 0
    Reaching(sampleKernel).N(400).L(3).d(0, 200).Nb(2).Na(2),    // delay 0 among long, padding lanes
    Reaching(sampleKernel).N(500).L(7).d(1, 300).Nb(3).Na(3),    // delay 1 among long, second order
    Reaching(sampleKernel).N(600).L(21).d(0, 5).Nb(2).Na(2),     // past the registers, through rows
    Reaching(blockKernel).N(800).L(13).d(40, 300).Nb(2).Na(4),   // blocks, Na > Nb
    Reaching(blockKernel).N(900).L(40).d(64, 400).Nb(4).Na(4),   // blocks, third order
    Reaching(generalKernel).N(10).L(5).d(0, 20).Nb(2).Na(1),     // too short a signal for the others
    Reaching(lineKernel).N(300).L(1).d(3, 3).Nb(1).Na(1),        // Na = 1 from here on
    Reaching(sampleKernel).N(400).L(3).d(0, 200).Nb(2).Na(1),
    Reaching(sampleKernel).N(600).L(21).d(0, 5).Nb(1).Na(1),
    Reaching(blockKernel).N(900).L(40).d(64, 400).Nb(2).Na(1),
    Reaching(mixedKernel).N(600).L(28).d(0, 300).Nb(2).Na(2),    // a few short lines among long
    Reaching(mixedKernel).N(600).L(28).d(1, 300).Nb(3).Na(1),
};
// clang-format on

void PrintTo(const Mode &m, std::ostream *os) { *os << m.name; }

class RoundingModes : public ::testing::TestWithParam<Mode> {};

TEST_P(RoundingModes, EveryTargetGivesTheReferenceBits) {
  const Mode &mode = GetParam();
  unsigned seed = 500;
  for (const ModeShape &c : shapes) {
    for (int mix = 0; mix < 4; ++mix, ++seed) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed);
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
      const RowCheck reachesItsKernel = [&](std::int32_t asked, const KernelChoice &ran) {
        ASSERT_EQ(ran.kernel, asked == noTarget ? generalKernel : c.kernel);
      };
      const ModeScope scope(mode);
      ASSERT_NO_FATAL_FAILURE(forceEveryRow(net, noTarget, reachesItsKernel));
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
  std::int32_t Nb, Na;
  std::vector<std::int32_t> d;  // one delay a line
};

TEST_P(RoundingModes, SilentNetworksKeepTheirZeros) {
  const Mode &mode = GetParam();
  const SilentShape silent[] = {
      // {Nb, Na, d}
      {1, 2, {0, 3, 7}},
      {2, 2, {2, 2, 2}},
      {1, 3, {2, 9, 2, 9, 2}},
      {1, 2, {2, 2, 2, 2, 2, 2, 2}},
      {4, 4, {2, 2, 2, 2, 2, 2, 2}},
      {2, 2, {5, 5, 5, 5, 5, 5, 5}},
  };
  for (const SilentShape &c : silent) {
    const std::int32_t L = static_cast<std::int32_t>(c.d.size());
    ReferenceNetwork net;
    net.N = 64;
    net.L = L;
    net.Nb = c.Nb;
    net.Na = c.Na;
    net.d = c.d;
    net.x.assign(static_cast<std::size_t>(net.N) * L, 0.0);
    net.b.assign(static_cast<std::size_t>(L) * c.Nb, 0.75);
    net.a.assign(static_cast<std::size_t>(L) * c.Na, 0.5);
    for (std::int32_t j = 0; j < L; ++j) net.a[j] = 1.0;
    net.A.assign(static_cast<std::size_t>(L) * L, 0.25);
    const ModeScope scope(mode);
    ASSERT_NO_FATAL_FAILURE(forceEveryRow(net, noTarget));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundingModes, ::testing::ValuesIn(modes),
                         [](const ::testing::TestParamInfo<Mode> &param) {
                           return std::string(param.param.name);
                         });

}  // namespace
