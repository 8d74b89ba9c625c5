// Writes the hand-made seeds of the fuzz corpus and their expected outcomes:
// a few valid networks around each edge of the call, and for every message
// of the modules at least one call that ends with it (but a state of
// another network, which no byte string can make).
//
//   quorvane_fuzz_seeds DIR    writes DIR/seed-* and DIR/expected.txt
//
// Its seeds depend on nothing but this file and call_encoding.h, so the
// committed corpus is what it writes; rerun it after changing either. The
// outcomes of the inputs kept from campaigns (DIR/found-*, added by hand)
// stay in expected.txt, after the seeds'.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "call_encoding.h"
#include "call_plan.h"

namespace {

using fuzzcall::ArgumentPlan;

// encode ORs these numbers with the flag bits into an argument's first byte and hands them to
// fuzzcall::elementSize, so they are part of the byte format; renumbering them changes the class a
// seed asks for.
enum { Double = 0, Single = 1, Int32 = 2, Char = 3, Logical = 4 };

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
// Held in 64 bits so that sums such as two32 * 4 + 3 stay exact. Adding two32 to a dimension
// leaves its low 32 bits as they were, which aliasDim relies on.
const std::uint64_t two31 = std::uint64_t(1) << 31, two32 = std::uint64_t(1) << 32;

// rows and cols are what the argument claims to be and need not agree with re and im: values that
// are missing are written as zeros. For a made state the two dimensions carry the bit flip
// instead.
struct Arg {
  int cls = Double;
  bool sparse = false, complex = false, madeState = false;
  std::uint64_t rows = 0, cols = 0;
  std::vector<double> re, im;
};

Arg full(std::uint64_t rows, std::uint64_t cols, std::vector<double> re = {}) {
  Arg a;
  a.rows = rows, a.cols = cols, a.re = re;
  return a;
}
// The real part stays empty and so is written as zeros; the imaginary part is 0.25, 0.5, 0.75 and
// so on, never zero. The loop visits each claimed element, so the dimensions must be small.
Arg complexFull(std::uint64_t rows, std::uint64_t cols) {
  Arg a = full(rows, cols);
  a.complex = true;
  for (std::uint64_t i = 0; i < rows * cols; ++i) a.im.push_back(0.25 * double(i + 1));
  return a;
}
Arg ofClass(int cls, std::uint64_t rows, std::uint64_t cols) {
  Arg a = full(rows, cols);
  a.cls = cls;
  return a;
}
Arg sparse(std::uint64_t rows, std::uint64_t cols) {
  Arg a = full(rows, cols);
  a.sparse = true;
  return a;
}
// The state the module makes for the call's network; flipBitOf > 0 flips
// bit `bit` of element flipBitOf of it.
Arg madeState(std::uint64_t flipBitOf = 0, std::uint64_t bit = 0) {
  // The element number travels in rows and the bit number in cols. Elements count from one,
  // because zero means no flip.
  Arg a = full(flipBitOf, bit);
  a.madeState = true;
  return a;
}

// x, m, b, a, A of an L-line network over N samples; the values lie on the
// quarter grid so each takes one byte.
std::vector<Arg> network(int L, int N, int Nb, int Na, std::vector<double> delays) {
  // x has one column per line, while b and a have one row per line. delays should hold L values,
  // since a shorter list is filled up with zero delays. All the loops below push column by column,
  // the order of host arrays.
  Arg x = full(N, L), m = full(L, 1, delays), b = full(L, Nb), a = full(L, Na), A = full(L, L);
  for (int j = 0; j < L; ++j)
    for (int n = 0; n < N; ++n) x.re.push_back(0.25 * double((7 * n + 3 * j) % 9 - 4));
  for (int k = 0; k < Nb; ++k)
    for (int j = 0; j < L; ++j) b.re.push_back(0.25 * double(k + 1 + j));
  // The first column is 1, 2, 3 and so on, never zero and different for each line; later columns
  // hold -0.25, -0.5 and so on. Two lines with Na = 2 give 1, 2, -0.25, -0.25.
  for (int k = 0; k < Na; ++k)
    for (int j = 0; j < L; ++j) a.re.push_back(k == 0 ? 1.0 + j : -0.25 * double(k));
  // Gains are -0.25, 0 or 0.25. For two lines the columns are (-0.25, 0) and (0.25, -0.25), so the
  // matrix is not symmetric and a swap of rows and columns would show.
  for (int k = 0; k < L; ++k)
    for (int j = 0; j < L; ++j) A.re.push_back(0.25 * double((j + 2 * k) % 3 - 1));
  return {x, m, b, a, A};
}

// Takes the arguments by value, so the shared base network stays intact for the next seed.
// position counts from zero in the order x, m, b, a, A and must exist in args.
std::vector<Arg> withArg(std::vector<Arg> args, int position, Arg replacement) {
  args[position] = replacement;
  return args;
}

// name becomes both the file name and the first word of a line in expected.txt, so it must be
// unique and free of spaces. expected is the outcome string that fuzzcall::runInput returns.
struct Seed {
  std::string name, expected;
  int nlhs;
  std::vector<Arg> args;
  bool stream = false;  // quorvane_stream's call
};

// count alone decides how much is written: a short list is padded with zeros and a long one cut.
// Otherwise the next argument would start at the wrong place in the bytes.
void writeValues(fuzzcall::Writer &w, const std::vector<double> &values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) w.value(i < values.size() ? values[i] : 0.0);
}

// Writes the call in a fixed order: outputs and call kind, argument count, then for each argument
// its class and flags, rows, columns, real values and imaginary values. The decoder has to read
// the same order, so change both together.
std::vector<std::uint8_t> encode(const Seed &seed) {
  fuzzcall::Writer w;
  w.byte(std::uint8_t(seed.nlhs | (seed.stream ? fuzzcall::streamCallBit : 0)));
  w.byte(std::uint8_t(seed.args.size()));
  for (std::size_t i = 0; i < seed.args.size(); ++i) {
    const Arg &arg = seed.args[i];
    w.byte(std::uint8_t(arg.cls | (arg.sparse ? fuzzcall::sparseBit : 0) |
                        (arg.complex ? fuzzcall::complexBit : 0) |
                        (arg.madeState ? fuzzcall::madeStateBit : 0)));
    w.dim(arg.rows);
    w.dim(arg.cols);
    // This plan only serves to learn plan.held, the number of elements that the bytes must supply,
    // which can be far below rows times cols for an argument with huge dimensions.
    ArgumentPlan plan;
    plan.cls = arg.cls, plan.sparse = arg.sparse, plan.rows = arg.rows, plan.cols = arg.cols;
    plan.madeState = arg.madeState;
    if (!fuzzcall::chooseHeld(int(i), plan, seed.stream)) {
      std::fprintf(stderr, "seed %s: argument %zu is too large to hold\n", seed.name.c_str(),
                   i + 1);
      std::exit(1);
    }
    // Data is written in units of eight bytes, rounded up: three elements of four bytes make 12
    // bytes, and (12 + 7) / 8 = 2 values.
    const std::size_t values = (plan.held * fuzzcall::elementSize(arg.cls) + 7) / 8;
    writeValues(w, arg.re, values);
    if (arg.complex) writeValues(w, arg.im, values);
  }
  return w.bytes;
}

// Most refusals start from the valid `net` and replace one argument, so the expected message can
// only come from that change. A few seeds break two things at once to pin which message wins, such
// as complex delays ahead of a wrong channel count.
std::vector<Seed> seeds() {
  const std::vector<Arg> net = network(2, 6, 2, 2, {3, 1});
  std::vector<Arg> noNet;
  for (int i = 0; i < 5; ++i) noNet.push_back(full(1, 1, {1}));
  std::vector<Arg> eight = noNet, nine = noNet, four = noNet, seven = net;
  // The seeds with eight and with four arguments also ask for three outputs, yet expect the
  // message about inputs: that count is judged before the outputs.
  eight.resize(8, full(1, 1));
  nine.resize(9, full(1, 1));
  four.resize(4);
  // The sixth and seventh arguments of an ordinary call are accepted and ignored, whatever they
  // are: here a char array claiming 17179869187 rows and a sparse one, with "returned" still
  // expected.
  seven.push_back(ofClass(Char, two32 * 4 + 3, 3));
  seven.push_back(sparse(5, 5));

  // Four samples but no lines: each argument has a zero dimension, yet the call is valid.
  std::vector<Arg> empty = {full(4, 0), full(0, 0), full(0, 2), full(0, 1), full(0, 0)};
  std::vector<Arg> specials = network(2, 5, 2, 2, {0, 2});
  // Column by column: the first line gets nan, inf, -0.0, the smallest subnormal and -inf, the
  // second the rest. Outputs are compared bit for bit, so even the sign of a zero counts.
  specials[0].re = {nan, inf, -0.0, 4.9e-324, -inf, 1.0, 0.5, -0.0, 1e300, -1e300};
  specials[2].re = {1.0, -0.0, std::numeric_limits<double>::max(), 4.9e-324};
  specials[4].re = {0.5, -inf, -0.0, 0.25};
  std::vector<Arg> zeroDivisor = network(2, 4, 1, 2, {1, 0});
  // The first two values are the first column of a, so one line divides by 0.0 and the other by
  // -0.0. Such a call is accepted, not refused.
  zeroDivisor[3].re = {0.0, -0.0, 0.5, 0.5};
  std::vector<Arg> mRow = withArg(net, 1, full(1, 2, {3, 1}));
  // Only the first column, 3 and 1, is taken as delays. Were the others read, nan, inf and -5
  // would end the call with delaysOutOfRange.
  std::vector<Arg> mMatrix = withArg(net, 1, full(2, 3, {3, 1, nan, inf, -5, 2.9}));
  // With no lines these filters hold no elements, so they can claim 2147483647 columns, one below
  // the 2^31 that is refused as a dimension. Giving x a single sample turns the same call into
  // networkTooLarge.
  std::vector<Arg> emptyFilters = {full(0, 0), full(1, 0), full(0, two31 - 1), full(0, two31 - 1),
                                   full(0, 0)};

  auto delays = [&](std::vector<double> d) { return network(int(d.size()), 5, 2, 1, d); };
  // Three short lines (first, between, last) among 24: the mixed kernel.
  std::vector<double> fewShort;
  for (int j = 0; j < 24; ++j) fewShort.push_back(j == 0 ? 0 : j == 11 ? 1 : j == 23 ? 3 : 16 + j);
  // Makes a dimension that looks right once cut to 32 bits: the signal's 2 columns become
  // 4294967298, whose low half is still 2. The values are cleared, so whatever is held is written
  // as zeros.
  auto aliasDim = [&](int position, bool rows) {
    Arg a = net[position];
    (rows ? a.rows : a.cols) += two32;
    a.re.clear();
    return withArg(net, position, a);
  };

  // The delay seeds sit on both sides of each limit. Delays are truncated toward zero, so -0.9
  // counts as 0 and passes while -1 is refused; 2147483647.5 is still in range and fails later as
  // networkTooLarge, but 2147483648 is delaysOutOfRange.
  return {
      {"valid-two-lines", "returned", 2, net},
      {"valid-one-output", "returned", 1, network(3, 5, 1, 3, {0, 2, 4})},
      {"valid-no-output", "returned", 0, network(1, 4, 3, 1, {2})},
      {"valid-seven-arguments", "returned", 2, seven},
      {"valid-empty-network", "returned", 2, empty},
      {"valid-empty-row-of-delays", "returned", 2, withArg(empty, 1, full(1, 0))},
      {"valid-no-samples", "returned", 2, network(2, 0, 2, 2, {1, 2})},
      {"valid-delays-as-row", "returned", 2, mRow},
      {"valid-delays-first-column", "returned", 2, mMatrix},
      {"valid-truncated-delays", "returned", 2, network(2, 6, 2, 2, {2.9, -0.9})},
      {"valid-complex-signal", "returned", 2, withArg(net, 0, complexFull(6, 2))},
      {"valid-special-values", "returned", 2, specials},
      {"valid-zero-divisor", "returned", 2, zeroDivisor},
      {"valid-no-numerator", "returned", 2, network(2, 5, 0, 2, {1, 1})},
      {"valid-long-delay", "returned", 2, network(1, 20, 2, 2, {1000})},
      {"valid-few-short-lines", "returned", 2, network(24, 40, 2, 2, fewShort)},
      {"valid-empty-huge-filters", "returned", 2, emptyFilters},
      {"valid-huge-delay-out-of-memory", "outOfMemory", 2, delays({1073741824.0})},

      {"too-many-inputs", "tooManyInputs", 3, eight},
      {"nine-inputs", "tooManyInputs", 0, nine},
      {"too-few-inputs", "tooFewInputs", 3, four},
      {"no-inputs", "tooFewInputs", 1, {}},
      {"too-many-outputs", "tooManyOutputs", 3, noNet},
      {"complex-delays-before-channels", "delaysComplex", 2,
       withArg(withArg(net, 1, complexFull(2, 1)), 0, full(6, 3))},
      {"delays-dims-aliasing-one", "dimensionTooLarge", 2, withArg(net, 1, full(1, two32 + 2))},
      {"delays-rows-2-31", "dimensionTooLarge", 2, withArg(net, 1, full(two31, 1))},
      {"delays-single", "mNotFullDouble", 2, withArg(net, 1, ofClass(Single, 2, 1))},
      {"delays-int32", "mNotFullDouble", 2, withArg(net, 1, ofClass(Int32, 1, 2))},
      {"delays-char", "mNotFullDouble", 2, withArg(net, 1, ofClass(Char, 2, 1))},
      {"delays-logical", "mNotFullDouble", 2, withArg(net, 1, ofClass(Logical, 2, 1))},
      {"delays-sparse", "mNotFullDouble", 2, withArg(net, 1, sparse(2, 1))},
      {"delays-rows-no-columns", "delaysMissing", 2, withArg(net, 1, full(3, 0))},
      {"signal-channels", "signalChannels", 2, withArg(net, 0, full(6, 3))},
      {"signal-row-for-one-line", "signalChannels", 2,
       withArg(network(1, 1, 1, 1, {1}), 0, full(1, 5))},
      {"numerator-rows", "filterRows", 2, withArg(net, 2, full(3, 2))},
      {"denominator-rows", "filterRows", 2, withArg(net, 3, full(1, 2))},
      {"numerator-rows-and-complex", "filterRows", 2, withArg(net, 2, complexFull(3, 2))},
      {"numerator-complex", "filterComplex", 2, withArg(net, 2, complexFull(2, 2))},
      {"denominator-complex", "filterComplex", 2, withArg(net, 3, complexFull(2, 2))},
      {"feedback-rows", "feedbackSize", 2, withArg(net, 4, full(3, 2))},
      {"feedback-columns", "feedbackSize", 2, withArg(net, 4, full(2, 1))},
      {"feedback-complex", "feedbackComplex", 2, withArg(net, 4, complexFull(2, 2))},
      {"signal-single", "xNotFullDouble", 2, withArg(net, 0, ofClass(Single, 6, 2))},
      {"signal-sparse", "xNotFullDouble", 2, withArg(net, 0, sparse(6, 2))},
      {"numerator-int32", "bNotFullDouble", 2, withArg(net, 2, ofClass(Int32, 2, 2))},
      {"denominator-logical", "aNotFullDouble", 2, withArg(net, 3, ofClass(Logical, 2, 2))},
      {"feedback-sparse", "ANotFullDouble", 2, withArg(net, 4, sparse(2, 2))},
      {"signal-columns-aliasing-L", "dimensionTooLarge", 2, aliasDim(0, false)},
      {"signal-rows-2-32-more", "dimensionTooLarge", 2, aliasDim(0, true)},
      {"numerator-columns-2-32-more", "dimensionTooLarge", 2, aliasDim(2, false)},
      {"denominator-columns-2-32-more", "dimensionTooLarge", 2, aliasDim(3, false)},
      {"feedback-rows-aliasing-L", "dimensionTooLarge", 2, aliasDim(4, true)},
      {"delay-nan", "delaysOutOfRange", 2, delays({1, nan})},
      {"delay-infinite", "delaysOutOfRange", 2, delays({inf})},
      {"delay-minus-infinite", "delaysOutOfRange", 2, delays({-inf, 1})},
      {"delay-minus-one", "delaysOutOfRange", 2, delays({-1})},
      {"delay-minus-one-and-a-half", "delaysOutOfRange", 2, delays({0, -1.5})},
      {"delay-2-31", "delaysOutOfRange", 2, delays({2147483648.0})},
      {"delay-2-32-plus-3", "delaysOutOfRange", 2, delays({4294967299.0})},
      {"denominator-no-columns", "denominatorEmpty", 2, withArg(net, 3, full(2, 0))},
      {"lead-in-too-long", "networkTooLarge", 2, delays({2147483647.0})},
      {"lead-in-too-long-truncated", "networkTooLarge", 2, delays({2147483647.5})},
      {"history-too-long", "networkTooLarge", 2, delays({2147483644.0})},
      {"lines-times-history-too-long", "networkTooLarge", 2, delays({1073741824.0, 0})},
      {"empty-network-history-too-long", "networkTooLarge", 2,
       withArg(emptyFilters, 0, full(1, 0))},
  };
}

// quorvane_stream's calls: its counts, a state made and taken back, and
// each of the state's refusals the bytes can reach.
std::vector<Seed> streamSeeds() {
  const std::vector<Arg> net = network(2, 6, 2, 2, {3, 1});
  // Length of the state for this very network, 8 + 2 + 4 + 2 + 2 = 18. The 3 and 1 in brackets are
  // its delays, so a change to `net` must be carried over here, or the state seeds no longer have
  // the right size.
  const std::uint64_t S = 8 + 2 + (3 + 1) + (1 + 1) + 2 * 1;
  auto with = [&](std::vector<Arg> args, Arg state) {
    args.push_back(state);
    return args;
  };
  // An empty state in sixth place is fine, so the seventh argument alone causes the refusal; an
  // ordinary call accepts seven.
  std::vector<Arg> seven = with(with(net, full(0, 0)), full(1, 1));
  // The flipped seeds change a single bit of an otherwise good state: bit 0 of the last element,
  // bit 3 of the fifth and bit 63 of the eighth. Each must be noticed as stateDamaged.
  std::vector<Seed> seeds = {
      {"stream-valid-no-state", "returned", 3, net},
      {"stream-valid-empty-state", "returned", 3, with(net, full(0, 0))},
      {"stream-valid-made-state", "returned", 3, with(net, madeState())},
      {"stream-valid-made-state-long-delay", "returned", 2,
       with(network(1, 20, 2, 3, {30}), madeState())},
      {"stream-valid-made-state-no-lines", "returned", 3,
       with({full(4, 0), full(0, 0), full(0, 2), full(0, 1), full(0, 0)}, madeState())},
      {"stream-made-state-history-flipped", "stateDamaged", 3, with(net, madeState(S, 0))},
      {"stream-made-state-numerator-flipped", "stateDamaged", 1, with(net, madeState(5, 3))},
      {"stream-made-state-check-flipped", "stateDamaged", 3, with(net, madeState(8, 63))},
      {"stream-state-zeros", "stateDamaged", 3, with(net, full(S, 1))},
      {"stream-state-claiming-2-31-rows", "stateDamaged", 3, with(net, full(two31, 1))},
      {"stream-state-int32", "stateNotArray", 3, with(net, ofClass(Int32, S, 1))},
      {"stream-state-complex", "stateNotArray", 3, with(net, complexFull(S, 1))},
      {"stream-state-sparse", "stateNotArray", 2, with(net, sparse(S, 1))},
      {"stream-state-row", "stateNotArray", 3, with(net, full(1, S))},
      {"stream-seven-inputs", "tooManyInputs", 3, seven},
      {"stream-four-inputs", "tooFewInputs", 3, std::vector<Arg>(net.begin(), net.begin() + 4)},
      {"stream-complex-delays-before-state", "delaysComplex", 3,
       with(withArg(net, 1, complexFull(2, 1)), ofClass(Int32, 1, 1))},
  };
  // The rows above leave stream at false. It has to be set before encode, which puts it into the
  // first byte and passes it to chooseHeld.
  for (Seed &seed : seeds) seed.stream = true;
  return seeds;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<std::string> kept;
  {
    // Must come before expected.txt is opened for writing, which empties it. Comments, blank lines
    // and old seed lines are dropped, as they are written anew: "found-x returned" is kept,
    // "seed-no-inputs tooFewInputs" is not. If there is no file yet, nothing is kept.
    std::ifstream before(dir + "/expected.txt");
    for (std::string line; std::getline(before, line);)
      if (!line.empty() && line[0] != '#' && line.compare(0, 5, "seed-") != 0) kept.push_back(line);
  }
  std::ofstream expected(dir + "/expected.txt");
  expected << "# seed outcome: written by make_seeds.cpp, checked by the replay tests\n";
  std::vector<Seed> all = seeds();
  for (const Seed &seed : streamSeeds()) all.push_back(seed);
  for (const Seed &seed : all) {
    const std::vector<std::uint8_t> bytes = encode(seed);
    // Binary mode keeps a byte equal to a newline from being translated on some platforms. Files
    // of seeds since renamed or removed are not deleted from DIR; only their lines in expected.txt
    // go.
    std::ofstream out(dir + "/seed-" + seed.name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    expected << "seed-" << seed.name << " " << seed.expected << "\n";
  }
  for (const std::string &line : kept) expected << line << "\n";
  return expected ? 0 : 1;
}
