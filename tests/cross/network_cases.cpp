#include "network_cases.h"

#include <cstdint>
#include <cstring>

namespace {

// splitmix64: the same sequence everywhere, with no floating point inside.
struct Bits {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint32_t below(std::uint32_t n) { return std::uint32_t(next() % n); }
};

double fromBits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// A double with a random sign, a full random 52-bit fraction and a binary
// exponent in [low, high]: products and sums of such values round, so any
// change in the order, width or fusing of operations shows in the result.
double randomValue(Bits &bits, int low, int high) {
  const std::uint64_t r = bits.next();
  const std::uint64_t sign = r >> 63;
  const std::uint64_t exponent = std::uint64_t(1023 + low + int(bits.below(high - low + 1)));
  return fromBits(sign << 63 | exponent << 52 | (r & 0xFFFFFFFFFFFFFull));
}

// Values IEEE arithmetic treats specially; NaN's bits come from the
// pattern, and only its being NaN is compared.
double specialValue(Bits &bits) {
  static const std::uint64_t patterns[] = {
      0x0000000000000000ull,  // +0
      0x8000000000000000ull,  // -0
      0x7FF0000000000000ull,  // +inf
      0xFFF0000000000000ull,  // -inf
      0x7FF8000000000000ull,  // NaN
      0x0000000000000001ull,  // smallest subnormal
      0x800FFFFFFFFFFFFFull,  // largest negative subnormal
      0x7FEFFFFFFFFFFFFFull,  // largest double
  };
  return fromBits(patterns[bits.below(sizeof patterns / sizeof patterns[0])]);
}

struct Recipe {
  const char *name;
  std::uint64_t seed;
  std::int32_t N, L, Nb, Na, maxDelay;
  int signalLow, signalHigh;  // binary exponents of the signal
  unsigned specialsPerMille;  // share of special values among all inputs
};

const Recipe recipes[] = {
    // name                 seed  N     L  Nb Na maxD  signal    specials
    {"one line", 1, 64, 1, 1, 1, 0, -2, 1, 0},
    {"two lines, FIR", 2, 300, 2, 5, 1, 17, -4, 3, 0},
    {"four lines, IIR", 3, 500, 4, 3, 4, 40, -3, 2, 0},
    {"eight lines", 4, 400, 8, 2, 3, 97, -6, 6, 0},
    {"sixteen lines", 5, 200, 16, 4, 4, 13, -1, 1, 0},
    {"delays zero", 6, 100, 3, 2, 2, 0, -2, 2, 0},
    {"long filters", 7, 150, 3, 23, 19, 5, -2, 2, 0},
    {"tiny signal", 8, 200, 4, 3, 3, 9, -1022, -1016, 0},
    {"huge signal", 9, 200, 4, 3, 3, 9, 1010, 1020, 0},
    {"special values", 10, 300, 5, 3, 3, 11, -3, 3, 40},
    {"no samples", 11, 0, 3, 2, 2, 4, 0, 0, 0},
    {"no lines", 12, 20, 0, 2, 2, 0, 0, 0, 0},
};

ReferenceNetwork build(const Recipe &r) {
  Bits bits{r.seed};
  auto maybeSpecial = [&](double v) {
    return bits.below(1000) < r.specialsPerMille ? specialValue(bits) : v;
  };
  ReferenceNetwork net;
  net.N = r.N;
  net.L = r.L;
  net.Nb = r.Nb;
  net.Na = r.Na;
  for (std::int32_t j = 0; j < r.L; ++j)
    net.d.push_back(std::int32_t(bits.below(std::uint32_t(r.maxDelay) + 1)));
  for (std::int32_t i = 0; i < r.N * r.L; ++i)
    net.x.push_back(maybeSpecial(randomValue(bits, r.signalLow, r.signalHigh)));
  // Filters and feedback small enough that most outputs stay finite: the
  // recursion's and the feedback's gains below one in sum.
  for (std::int32_t i = 0; i < r.L * r.Nb; ++i)
    net.b.push_back(maybeSpecial(randomValue(bits, -3, -1)));
  for (std::int32_t k = 0; k < r.Na; ++k)
    for (std::int32_t j = 0; j < r.L; ++j) {
      // a(j, 0) in [1, 2) or (-2, -1]: a true division; later ones small.
      const double v = k == 0 ? randomValue(bits, 0, 0) : randomValue(bits, -8, -4);
      net.a.push_back(maybeSpecial(v));
    }
  for (std::int32_t i = 0; i < r.L * r.L; ++i)
    net.A.push_back(maybeSpecial(randomValue(bits, -7, -5)));
  return net;
}

}  // namespace

std::vector<NetworkCase> networkCases() {
  std::vector<NetworkCase> cases;
  for (const Recipe &r : recipes) cases.push_back({r.name, build(r)});
  return cases;
}
