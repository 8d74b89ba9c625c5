// Results through the real module, bit for bit against the reference loop:
// the worked examples, randomized networks, and the argument forms that
// must give the same network (m's shapes, truncated delays, complex x,
// extra arguments, output counts, empty networks).
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "gateway_call.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(Results, WorkedExamples) {
  struct Example {
    const char *what;
    ReferenceNetwork net;
  };
  const Example examples[] = {
      {"one line, impulse", referenceNetwork(6, 1, 1, 1, {1, 0, 0, 0, 0, 0}, {2}, {1}, {1}, {0.5})},
      {"delay 0", referenceNetwork(4, 1, 2, 1, {1, 0, 0, 0}, {0}, {1, 0.5}, {2}, {0.5})},
      {"two lines, cross feedback",
       referenceNetwork(5, 2, 2, 2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2}, {1, 0.5, 0, 0.5},
                        {1, 2, -0.5, 0}, {0, 0.5, 0.5, 0})},
      {"no samples",
       referenceNetwork(0, 2, 2, 2, {}, {1, 3}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1})},
      {"no numerator", referenceNetwork(3, 1, 0, 1, {1, 2, 3}, {1}, {}, {-2}, {0.5})},
      {"a delay of N or more",
       referenceNetwork(3, 2, 1, 1, {1, 1, 1, 1, 1, 1}, {0, 3}, {1, -1}, {1, -1}, {1, 1, 1, 1})},
      {"divisor zero", referenceNetwork(3, 1, 1, 1, {1, 0, -1}, {0}, {1}, {0}, {0})},
      {"NaN across a zero feedback matrix",
       referenceNetwork(3, 2, 1, 1, {nan, 0, 0, 1, 0, 0}, {0, 1}, {1, 1}, {1, 1}, {0, 0, 0, 0})},
  };
  for (const Example &e : examples) {
    SCOPED_TRACE(e.what);
    EXPECT_TRUE(matchesReference(callModule(2, argsFor(e.net)), e.net));
  }
}

// Values for random networks: mostly small finite numbers, with zeros of
// both signs, and now and then an infinity or NaN.
class Values {
 public:
  explicit Values(std::uint64_t seed) : bits(seed) {}
  // Uniform in 0 .. n-1, from the raw generator (the library's
  // distributions are not the same on every platform).
  int below(int n) { return int(bits() % std::uint64_t(n)); }
  double unit() { return double(bits() >> 11) * 0x1p-53; }
  double value(bool nonFinite) {
    const int pick = below(40);
    if (pick == 0) return 0.0;
    if (pick == 1) return -0.0;
    if (nonFinite && pick == 2) return inf;
    if (nonFinite && pick == 3) return -inf;
    if (nonFinite && pick == 4) return nan;
    return 2.0 * unit() - 1.0;
  }
  std::vector<double> values(int count, bool nonFinite) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(value(nonFinite));
    return out;
  }

 private:
  std::mt19937_64 bits;
};

TEST(Results, RandomNetworks) {
  Values r(20240611);
  for (int trial = 0; trial < 300; ++trial) {
    ReferenceNetwork net;
    net.L = r.below(21);
    net.N = r.below(40);
    net.Nb = r.below(5);
    net.Na = 1 + r.below(4);
    const bool nonFinite = r.below(4) == 0;
    net.x = r.values(net.N * net.L, nonFinite);
    net.b = r.values(net.L * net.Nb, nonFinite);
    net.a = r.values(net.L * net.Na, nonFinite);
    // Divisors away from zero keep most results finite and telling.
    for (int j = 0; j < net.L; ++j) net.a[j] = 1.0 + r.unit();
    net.A = r.values(net.L * net.L, nonFinite);
    if (r.below(5) == 0) net.A.assign(net.A.size(), 0.0);
    // Delays from 0 to past N, handed over with a fraction the gateway
    // truncates away.
    std::vector<double> m;
    for (int j = 0; j < net.L; ++j) {
      net.d.push_back(r.below(net.N + 4));
      m.push_back(net.d[j] + 0.999 * r.unit());
    }
    std::vector<HostArray> args = argsFor(net);
    args[1] = r.below(2) ? realMatrix(net.L, 1, m) : realMatrix(1, net.L, m);
    const int nlhs = r.below(3);
    SCOPED_TRACE("trial " + std::to_string(trial) + ": L " + std::to_string(net.L) + ", N " +
                 std::to_string(net.N) + ", Nb " + std::to_string(net.Nb) + ", Na " +
                 std::to_string(net.Na) + ", nlhs " + std::to_string(nlhs));
    EXPECT_TRUE(matchesReference(callModule(nlhs, args), net));
  }
}

TEST(Results, ExtraArgumentsAreNeverRead) {
  const ReferenceNetwork net = sampleNetwork(3, 7);
  std::vector<HostArray> args = argsFor(net);
  EXPECT_TRUE(matchesReference(callModule(2, args), net));
  // Anything at all: these hold nothing of what they claim.
  args.push_back(HostArray(standinNewArray(StandinChar, mwSize(1) << 31, 3, 0, 0, 0)));
  EXPECT_TRUE(matchesReference(callModule(2, args), net));
  args.push_back(HostArray(standinNewArray(StandinInt32, 5, 5, 1, 1, 0)));
  EXPECT_TRUE(matchesReference(callModule(2, args), net));
}

TEST(Results, DelaysAsRowColumnOrMatrix) {
  ReferenceNetwork net = sampleNetwork(3, 8);
  net.d = {3, 0, 1};
  const std::vector<double> m = {3, 0, 1};
  std::vector<HostArray> args = argsFor(net);
  args[1] = realMatrix(1, 3, m);
  EXPECT_TRUE(matchesReference(callModule(2, args), net));
  // Only the first column is delays; the rest would be refused if read.
  args[1] = realMatrix(3, 2, {3, 0, 1, nan, -5, inf});
  EXPECT_TRUE(matchesReference(callModule(2, args), net));

  ReferenceNetwork one = sampleNetwork(1, 5);
  one.d = {2};
  std::vector<HostArray> oneArgs = argsFor(one);
  oneArgs[1] = realMatrix(1, 1, {2});
  EXPECT_TRUE(matchesReference(callModule(2, oneArgs), one));
}

TEST(Results, DelaysTruncateTowardZero) {
  ReferenceNetwork net = sampleNetwork(5, 8);
  net.d = {2, 0, 0, 0, 4};
  std::vector<HostArray> args = argsFor(net);
  args[1] = realMatrix(5, 1, {2.9, -0.9, -0.0, 0.99999, 4.5});
  EXPECT_TRUE(matchesReference(callModule(2, args), net));
}

TEST(Results, ComplexSignalUsesRealPart) {
  const ReferenceNetwork net = sampleNetwork(2, 6);
  std::vector<HostArray> args = argsFor(net);
  args[0] = complexMatrix(6, 2, net.x, std::vector<double>(12, nan));
  EXPECT_TRUE(matchesReference(callModule(2, args), net));
}

// nlhs 0 still gets Y, in the slot the host always provides.
TEST(Results, OutputCounts) {
  const ReferenceNetwork net = sampleNetwork(2, 5);
  for (int nlhs = 0; nlhs <= 2; ++nlhs) {
    SCOPED_TRACE(nlhs);
    EXPECT_TRUE(matchesReference(callModule(nlhs, argsFor(net)), net));
  }
}

TEST(Results, EmptyNetworks) {
  struct Empty {
    const char *what;
    int N, Nb, Na;
    mwSize mRows, mCols;
  };
  const Empty lineless[] = {
      {"0 x 0 m", 4, 2, 1, 0, 0},           {"1 x 0 m", 3, 0, 2, 1, 0},
      {"0 x 3 m", 2, 1, 1, 0, 3},           {"a with no columns", 3, 1, 0, 0, 0},
      {"no samples either", 0, 1, 1, 1, 0},
  };
  for (const Empty &e : lineless) {
    SCOPED_TRACE(e.what);
    ReferenceNetwork net;
    net.N = e.N;
    net.L = 0;
    net.Nb = e.Nb;
    net.Na = e.Na;
    std::vector<HostArray> args = argsFor(net);
    args[1] = realMatrix(e.mRows, e.mCols);
    EXPECT_TRUE(matchesReference(callModule(2, args), net));
  }
  const ReferenceNetwork silent = sampleNetwork(3, 0);
  EXPECT_TRUE(matchesReference(callModule(2, argsFor(silent)), silent));
}

}  // namespace
