// The refusals of inputs the sample loop cannot run safely: each message,
// their order among themselves, and that an input one of the nine checks
// judges keeps the nine's message.
//
// Arrays that claim 2^31 or more rows or columns hold few or no elements:
// the refusal must come before anything reads them, and the memory checkers
// catch a read that slips through.
#include <cmath>
#include <limits>

#include "gateway_call.h"

namespace {

// Five of the nine messages, repeated from the message order tests because names in an unnamed
// namespace are private to their source file. The text is compared whole, so both copies have to
// change together.
const char *const mComplex = "Input parameter no. 2 must be real.";
const char *const channels = "Input signal must have length(m) channels.";
const char *const filterRows = "Absorption filter coefficient matrices must have length(m) rows.";
const char *const filterComplex = "Absorption filter coefficient matrices must be real.";
const char *const feedbackComplex = "Feedbackmatrix must be real.";

// The number in the text is the argument's position counted from 1, while sampleArgsWith counts
// from 0: m is no. 2 here and index 1 there.
const char *const xNotFull = "Input parameter no. 1 must be a full double matrix.";
const char *const mNotFull = "Input parameter no. 2 must be a full double matrix.";
const char *const bNotFull = "Input parameter no. 3 must be a full double matrix.";
const char *const aNotFull = "Input parameter no. 4 must be a full double matrix.";
const char *const ANotFull = "Input parameter no. 5 must be a full double matrix.";
const char *const mNoColumns = "Input parameter no. 2 has rows but no columns.";
const char *const badDelay = "Delays must be finite, at least 0 and below 2^31 samples.";
const char *const noDenominator = "Absorption filter denominator must have at least one column.";
const char *const tooLargeDimension = "Input dimensions must be below 2^31.";
const char *const tooLargeNetwork = "Signal length, filter lengths and delays are too large.";

// The smallest dimension that is refused as such. One less passes the dimension check and is
// judged by the network size instead, as NetworksTooLargeToIndex shows.
const mwSize twoTo31 = mwSize(1) << 31;
// 2^32 + 2 keeps 2 in its low 32 bits, so a gateway that only looked at
// those would take it for the two lines of the sample network.
const mwSize wrapsToTwo = sizeof(mwSize) > 4 ? mwSize((1ull << 32) + 2) : 0;

HostArray ofClass(StandinClass cls, int rows, int cols) { return classArray(cls, rows, cols); }

// The last two flags are complex and sparse. A sparse matrix of doubles has the right class, so it
// shows that the module tests sparseness as well.
HostArray sparseDouble(int rows, int cols) {
  return classArray(StandinDouble, rows, cols, false, true);
}

// Two values, one for each line of the sample network, so that nothing but the delays themselves
// can be at fault.
HostArray delays(double first, double second) { return realMatrix(2, 1, {first, second}); }

// Takes a pointer range so that tables of different lengths can share it. The arguments are built
// anew for each row and stay alive in the local vector during the call.
void expectAllRefused(const RefusalCase *begin, const RefusalCase *end) {
  for (const RefusalCase *c = begin; c != end; ++c) {
    SCOPED_TRACE(c->what);
    std::vector<HostArray> args = c->args();
    EXPECT_TRUE(refusedWith(callModule(c->nlhs, args), c->message));
  }
}

// The class of m is judged early, after its complex check but before x's channel count, because
// the other checks depend on length(m). The classes of x, b, a and A wait until all nine checks
// have passed, so an int32 x with 3 columns still gets the channel message.
TEST(Refusals, ArgumentsThatAreNotFullDoubleMatrices) {
  const RefusalCase cases[] = {
      {"int32 m", 1, [] { return sampleArgsWith(1, ofClass(StandinInt32, 2, 1)); }, mNotFull},
      {"single m", 1, [] { return sampleArgsWith(1, ofClass(StandinSingle, 2, 1)); }, mNotFull},
      {"char m", 1, [] { return sampleArgsWith(1, ofClass(StandinChar, 1, 2)); }, mNotFull},
      {"logical m", 1, [] { return sampleArgsWith(1, ofClass(StandinLogical, 2, 1)); }, mNotFull},
      {"sparse m", 1, [] { return sampleArgsWith(1, sparseDouble(2, 1)); }, mNotFull},
      {"int32 m, x with 3 columns: m is read first", 1,
       [] { return sampleArgsWith(1, ofClass(StandinInt32, 2, 1), 0, realMatrix(4, 3)); },
       mNotFull},
      {"complex int32 m", 1, [] { return sampleArgsWith(1, classArray(StandinInt32, 2, 1, true)); },
       mComplex},
      {"int32 x", 1, [] { return sampleArgsWith(0, ofClass(StandinInt32, 4, 2)); }, xNotFull},
      {"single x", 2, [] { return sampleArgsWith(0, ofClass(StandinSingle, 4, 2)); }, xNotFull},
      {"logical x", 1, [] { return sampleArgsWith(0, ofClass(StandinLogical, 4, 2)); }, xNotFull},
      {"char x", 1, [] { return sampleArgsWith(0, ofClass(StandinChar, 4, 2)); }, xNotFull},
      {"sparse x", 1, [] { return sampleArgsWith(0, sparseDouble(4, 2)); }, xNotFull},
      {"complex single x", 1,
       [] { return sampleArgsWith(0, classArray(StandinSingle, 4, 2, true)); }, xNotFull},
      {"int32 b", 1, [] { return sampleArgsWith(2, ofClass(StandinInt32, 2, 2)); }, bNotFull},
      {"sparse a", 1, [] { return sampleArgsWith(3, sparseDouble(2, 2)); }, aNotFull},
      {"single a", 1, [] { return sampleArgsWith(3, ofClass(StandinSingle, 2, 2)); }, aNotFull},
      {"logical A", 1, [] { return sampleArgsWith(4, ofClass(StandinLogical, 2, 2)); }, ANotFull},
      {"sparse A", 1, [] { return sampleArgsWith(4, sparseDouble(2, 2)); }, ANotFull},
      {"int32 x and int32 b: x first", 1,
       [] {
         // When two arguments have the wrong class, the one with the lower number is reported.
         // This row and the next two pair no. 1 with 3, no. 3 with 5, and no. 4 with 5.
         return sampleArgsWith(0, ofClass(StandinInt32, 4, 2), 2, ofClass(StandinInt32, 2, 2));
       },
       xNotFull},
      {"int32 b and int32 A: b first", 1,
       [] {
         return sampleArgsWith(2, ofClass(StandinInt32, 2, 2), 4, ofClass(StandinInt32, 2, 2));
       },
       bNotFull},
      {"single a and single A: a first", 1,
       [] {
         return sampleArgsWith(3, ofClass(StandinSingle, 2, 2), 4, ofClass(StandinSingle, 2, 2));
       },
       aNotFull},
      // The nine keep their messages.
      {"int32 x, b with 3 rows", 1,
       [] { return sampleArgsWith(0, ofClass(StandinInt32, 4, 2), 2, realMatrix(3, 2)); },
       filterRows},
      {"int32 x with 3 columns", 1, [] { return sampleArgsWith(0, ofClass(StandinInt32, 4, 3)); },
       channels},
      {"complex int32 b", 1, [] { return sampleArgsWith(2, classArray(StandinInt32, 2, 2, true)); },
       filterComplex},
      {"complex logical A", 1,
       [] { return sampleArgsWith(4, classArray(StandinLogical, 2, 2, true)); }, feedbackComplex},
  };
  expectAllRefused(std::begin(cases), std::end(cases));
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(Refusals, DelaysWithoutAValidSampleCount) {
  // These sit at the edges of the range. 2147483648 is 2^31, the first value too large; 2147483647
  // passes this check and is refused for the network's size instead. -1.0 is refused although -0.9
  // is not, since that truncates to 0. NaN is false in every ordered comparison, so a test written
  // as v < 0 or v >= 2^31 would miss it.
  const double bad[] = {nan, inf, -inf, -1.0, -1.5, -1e300, 2147483648.0, 1e300};
  for (double v : bad) {
    SCOPED_TRACE(v);
    EXPECT_TRUE(refusedWith(callModule(1, sampleArgsWith(1, delays(1, v))), badDelay));
    EXPECT_TRUE(refusedWith(callModule(1, sampleArgsWith(1, delays(v, 1))), badDelay));
  }
  // As a row, and as the first column of a matrix.
  EXPECT_TRUE(refusedWith(callModule(2, sampleArgsWith(1, realMatrix(1, 2, {nan, 0}))), badDelay));
  // Values are stored by column, so the first column is 0, -2 and holds the bad delay. The second
  // column is harmless, which means the refusal must come from the first.
  EXPECT_TRUE(
      refusedWith(callModule(2, sampleArgsWith(1, realMatrix(2, 2, {0, -2, 1, 1}))), badDelay));

  // Delay values are examined after the nine checks and after the classes of the other arguments,
  // but before the test for a missing denominator column.
  const RefusalCase order[] = {
      {"NaN delay, x with 3 columns", 1,
       [] { return sampleArgsWith(1, delays(nan, 1), 0, realMatrix(4, 3)); }, channels},
      {"NaN delay, complex b", 1,
       [] { return sampleArgsWith(1, delays(nan, 1), 2, complexOnes(2, 2)); }, filterComplex},
      {"NaN delay, int32 x", 1,
       [] { return sampleArgsWith(1, delays(nan, 1), 0, ofClass(StandinInt32, 4, 2)); }, xNotFull},
      {"NaN delay, a with no columns", 1,
       [] { return sampleArgsWith(1, delays(nan, 1), 3, realMatrix(2, 0)); }, badDelay},
  };
  expectAllRefused(std::begin(order), std::end(order));
}

// The first column of a holds the divisors, so without columns there is nothing to divide by. An m
// with rows but no columns is refused before x is looked at, yet after its class. The result tests
// accept a 1 x 0 m, and an a without columns when there are no lines, so neither refusal may be
// widened to those.
TEST(Refusals, DelaysWithNoValuesAndDenominatorsWithNoDivisor) {
  const RefusalCase cases[] = {
      {"3 x 0 m", 1, [] { return sampleArgsWith(1, realMatrix(3, 0)); }, mNoColumns},
      {"2 x 0 m with a fitting network", 1, [] { return sampleArgsWith(1, realMatrix(2, 0)); },
       mNoColumns},
      {"3 x 0 m, x with 3 columns: m is read first", 1,
       [] { return sampleArgsWith(1, realMatrix(3, 0), 0, realMatrix(4, 3)); }, mNoColumns},
      {"3 x 0 int32 m", 1, [] { return sampleArgsWith(1, ofClass(StandinInt32, 3, 0)); }, mNotFull},
      {"a with no columns", 2, [] { return sampleArgsWith(3, realMatrix(2, 0)); }, noDenominator},
      {"a with no columns, b with none either", 1,
       [] { return sampleArgsWith(2, realMatrix(2, 0), 3, realMatrix(2, 0)); }, noDenominator},
      {"a with no columns and 3 rows", 1, [] { return sampleArgsWith(3, realMatrix(3, 0)); },
       filterRows},
  };
  expectAllRefused(std::begin(cases), std::end(cases));
}

// The place of the dimension check differs by argument. For m it comes after the complex check but
// before the class, so an int32 m of 2^31 rows gets the dimension message. For the others it comes
// after the nine checks and the classes, so an int32 x of 2^31 rows gets the class message.
TEST(Refusals, DimensionsOf2To31OrMore) {
  const RefusalCase cases[] = {
      {"m claiming 2^31 rows", 1,
       [] { return sampleArgsWith(1, claimingArray(StandinDouble, twoTo31, 1, 0)); },
       tooLargeDimension},
      {"m claiming 2^31 columns", 1,
       [] { return sampleArgsWith(1, claimingArray(StandinDouble, 1, twoTo31, 0)); },
       tooLargeDimension},
      {"complex m claiming 2^31 rows", 1,
       [] { return sampleArgsWith(1, claimingArray(StandinDouble, twoTo31, 1, 0, true)); },
       mComplex},
      {"int32 m claiming 2^31 rows", 1,
       [] { return sampleArgsWith(1, claimingArray(StandinInt32, twoTo31, 1, 0)); },
       tooLargeDimension},
      {"x claiming 2^31 rows", 1,
       [] { return sampleArgsWith(0, claimingArray(StandinDouble, twoTo31, 2, 0)); },
       tooLargeDimension},
      {"b claiming 2^31 columns", 1,
       [] { return sampleArgsWith(2, claimingArray(StandinDouble, 2, twoTo31, 0)); },
       tooLargeDimension},
      {"a claiming 2^31 columns", 1,
       [] { return sampleArgsWith(3, claimingArray(StandinDouble, 2, twoTo31, 0)); },
       tooLargeDimension},
      {"int32 x claiming 2^31 rows: the class first", 1,
       [] { return sampleArgsWith(0, claimingArray(StandinInt32, twoTo31, 2, 0)); }, xNotFull},
      {"x claiming 2^31 rows, complex A", 1,
       [] {
         return sampleArgsWith(0, claimingArray(StandinDouble, twoTo31, 2, 0), 4,
                               complexOnes(2, 2));
       },
       feedbackComplex},
      {"x claiming 2^31 rows, a NaN delay: the dimension first", 1,
       [] {
         // The NaN sits in a genuine two-element m, so the delay check would have something to
         // report if it ran first.
         return sampleArgsWith(0, claimingArray(StandinDouble, twoTo31, 2, 0), 1, delays(nan, 0));
       },
       tooLargeDimension},
  };
  expectAllRefused(std::begin(cases), std::end(cases));

  if (wrapsToTwo == 0) return;  // a 32-bit size type cannot claim these
  // Each claimed count is 4294967298, whose low 32 bits equal the sample's 2. The expected message
  // is the dimension one, not the channel, row or feedback size message, even though the full
  // count differs from length(m).
  const RefusalCase wrapping[] = {
      {"m claiming 1 x (2^32 + 2)", 1,
       [] { return sampleArgsWith(1, claimingArray(StandinDouble, 1, wrapsToTwo, 2)); },
       tooLargeDimension},
      {"x claiming 4 x (2^32 + 2)", 1,
       [] { return sampleArgsWith(0, claimingArray(StandinDouble, 4, wrapsToTwo, 0)); },
       tooLargeDimension},
      {"b claiming (2^32 + 2) x 2", 1,
       [] { return sampleArgsWith(2, claimingArray(StandinDouble, wrapsToTwo, 2, 0)); },
       tooLargeDimension},
      {"a claiming (2^32 + 2) x 2", 1,
       [] { return sampleArgsWith(3, claimingArray(StandinDouble, wrapsToTwo, 2, 0)); },
       tooLargeDimension},
      {"A claiming (2^32 + 2) x 2", 1,
       [] { return sampleArgsWith(4, claimingArray(StandinDouble, wrapsToTwo, 2, 0)); },
       tooLargeDimension},
      {"A claiming 2 x (2^32 + 2)", 1,
       [] { return sampleArgsWith(4, claimingArray(StandinDouble, 2, wrapsToTwo, 0)); },
       tooLargeDimension},
  };
  expectAllRefused(std::begin(wrapping), std::end(wrapping));
}

// Sizes whose lead-in P = max(Nb, Na) + max(d), history T = N + P or L*T
// would pass 2^31 - 1. None of the claimed data is read before the refusal.
TEST(Refusals, NetworksTooLargeToIndex) {
  // The sample has N = 4, Nb = Na = 2 and a largest delay of 2. A delay of 2^31 - 1 gives P = 2^31
  // + 1. A delay of 2^31 - 3 gives P = 2^31 - 1, which just fits, and then T = 2^31 + 3 does not.
  // An x of 2^31 - 1 rows gives P = 4 and again T = 2^31 + 3.
  const RefusalCase cases[] = {
      {"a delay of 2^31 - 1: P overflows", 1,
       [] { return sampleArgsWith(1, delays(0, 2147483647.0)); }, tooLargeNetwork},
      {"a delay of 2^31 - 3 and Nb = 2: P is 2^31 - 1, T overflows", 1,
       [] { return sampleArgsWith(1, delays(2147483645.0, 0)); }, tooLargeNetwork},
      {"x claiming 2^31 - 1 rows: T overflows", 2,
       [] { return sampleArgsWith(0, claimingArray(StandinDouble, twoTo31 - 1, 2, 0)); },
       tooLargeNetwork},
      {"b claiming 2^31 - 1 columns: P overflows", 1,
       [] { return sampleArgsWith(2, claimingArray(StandinDouble, 2, twoTo31 - 1, 0)); },
       tooLargeNetwork},
      {"50000 lines of 50000 samples: L*T overflows", 1,
       [] {
         // Each dimension and T fit easily here; the product alone is too large. Even with delays
         // of 0, P is 1 and T is 50001, so L*T is 2500050000 against a limit of 2147483647.
         const int L = 50000;
         std::vector<HostArray> args;
         args.push_back(claimingArray(StandinDouble, 50000, L, 0));
         // This one is a full array and not just a claim, because the delays have to be read to
         // find the largest before P can be worked out.
         args.push_back(realMatrix(L, 1));
         args.push_back(claimingArray(StandinDouble, L, 1, 0));
         args.push_back(claimingArray(StandinDouble, L, 1, 0));
         args.push_back(claimingArray(StandinDouble, L, L, 0));
         return args;
       },
       tooLargeNetwork},
  };
  expectAllRefused(std::begin(cases), std::end(cases));
}

// 8*L*T bytes must fit the size type: on a 32-bit platform a network of one
// line and 2^29 samples is refused; a 64-bit one takes it and the host runs
// out of memory creating Y (here limited to 1 GiB).
TEST(Refusals, ScratchTooLargeForTheSizeType) {
  // With one line, one coefficient each in b and a, and a delay of 1, P is 2 and T is exactly
  // 2^29. That is a valid index range, but 8*L*T is 2^32 bytes, one more than a 32-bit size type
  // can hold.
  const mwSize N = (mwSize(1) << 29) - 2;
  ReferenceNetwork net = sampleNetwork(1, 1, 1, 1);
  std::vector<HostArray> args = argsFor(net);
  args[0] = claimingArray(StandinDouble, N, 1, 0);
  // Y alone would need 2^32 - 16 bytes, about four times the limit, so the outcome does not depend
  // on how much memory the test machine has. The zeros ask for no forced failure of a scratch
  // request or a creation.
  StandinCallOptions options = {0, 0, 1ull << 30};
  const ModuleCall call = callModule(1, args, &options);
  if (sizeof(void *) == 4) {
    EXPECT_TRUE(refusedWith(call, tooLargeNetwork));
  } else {
    // hostError separates running out of memory in the host from a refusal by the module, which
    // would mean that the size check was too strict for this platform.
    EXPECT_FALSE(call.host.ok);
    EXPECT_TRUE(call.host.hostError);
    EXPECT_STREQ(call.host.message, "Out of memory.");
    EXPECT_FALSE(call.outputs[0]);
  }
}

}  // namespace
