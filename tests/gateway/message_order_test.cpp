// The nine argument checks after the counts (count_messages_test.cpp): each
// message word for word, and their order, shown by calls that break two
// rules at once and must get the earlier check's message. Both functions'
// programs run these.
#include "gateway_call.h"

namespace {

// The message counts arguments from 1, so its no. 2 is args[1] in the cases below.
const char *const mComplex = "Input parameter no. 2 must be real.";
// In the sample network m is 2 x 1, so x needs exactly 2 columns; 3 and 0 are both refused.
const char *const channels = "Input signal must have length(m) channels.";
// Shared by b and a. Both row counts are judged before either is checked for being real, which the
// case with a complex b and a one-row a pins down.
const char *const filterRows = "Absorption filter coefficient matrices must have length(m) rows.";
const char *const filterComplex = "Absorption filter coefficient matrices must be real.";
// Both dimensions count, hence the 3 x 2 and 2 x 3 cases, each wrong in just one.
const char *const feedbackSize = "Feedbackmatrix must be of size length(m) x length(m).";
const char *const feedbackComplex = "Feedbackmatrix must be real.";

// Each case starts from a valid call and breaks one rule or several. Where several are broken, the
// expected message is that of the earliest check, so swapping two neighbouring checks in the
// module makes a case fail.
TEST(MessageOrder, EachArgumentCheckGivesItsMessageBeforeLaterOnes) {
  const RefusalCase cases[] = {
      {"complex m", 1, [] { return sampleArgsWith(1, complexOnes(2, 1)); }, mComplex},
      {"complex m, x with 3 columns", 1,
       [] { return sampleArgsWith(1, complexOnes(2, 1), 0, realMatrix(4, 3)); }, mComplex},
      {"complex 1 x 1 m, every other argument wrong", 2,
       [] {
         // With a 1 x 1 m the length is 1, so x has 5 columns too many by 4, b and a have 3 rows
         // instead of 1, and A is 2 x 3. Complex m must still win.
         std::vector<HostArray> args;
         args.push_back(realMatrix(4, 5));
         args.push_back(complexOnes(1, 1));
         args.push_back(realMatrix(3, 1));
         args.push_back(complexOnes(3, 1));
         args.push_back(complexOnes(2, 3));
         return args;
       },
       mComplex},
      {"one line, x a 1 x 4 row", 1,
       [] {
         // The four samples are the right values in the wrong orientation: a 1 x 4 x means four
         // channels against a length of 1, and the module must not turn the row into a column.
         ReferenceNetwork net = sampleNetwork(1, 4);
         std::vector<HostArray> args = argsFor(net);
         args[0] = realMatrix(1, 4, net.x);
         return args;
       },
       channels},
      {"x with 3 columns, b with 3 rows", 1,
       [] { return sampleArgsWith(0, realMatrix(4, 3), 2, realMatrix(3, 2)); }, channels},
      {"x with no columns", 1, [] { return sampleArgsWith(0, realMatrix(4, 0)); }, channels},
      {"b with 1 row", 1, [] { return sampleArgsWith(2, realMatrix(1, 2)); }, filterRows},
      {"a with 3 rows", 1, [] { return sampleArgsWith(3, realMatrix(3, 2)); }, filterRows},
      {"b with 3 rows, also complex", 1, [] { return sampleArgsWith(2, complexOnes(3, 2)); },
       filterRows},
      {"a with 1 row, b complex", 1,
       [] { return sampleArgsWith(2, complexOnes(2, 2), 3, realMatrix(1, 2)); }, filterRows},
      {"b complex", 1, [] { return sampleArgsWith(2, complexOnes(2, 2)); }, filterComplex},
      {"a complex", 1, [] { return sampleArgsWith(3, complexOnes(2, 2)); }, filterComplex},
      {"a complex, A 3 x 3", 1,
       [] { return sampleArgsWith(3, complexOnes(2, 2), 4, realMatrix(3, 3)); }, filterComplex},
      {"A 3 x 2", 1, [] { return sampleArgsWith(4, realMatrix(3, 2)); }, feedbackSize},
      {"A 2 x 3", 1, [] { return sampleArgsWith(4, realMatrix(2, 3)); }, feedbackSize},
      {"A 1 x 1, also complex", 1, [] { return sampleArgsWith(4, complexOnes(1, 1)); },
       feedbackSize},
      {"A complex", 2, [] { return sampleArgsWith(4, complexOnes(2, 2)); }, feedbackComplex},
  };
  for (const RefusalCase &c : cases) {
    SCOPED_TRACE(c.what);
    // The arrays stay in this local for the whole call, because callModule passes on only their
    // handles.
    std::vector<HostArray> args = c.args();
    EXPECT_TRUE(refusedWith(callModule(c.nlhs, args), c.message));
  }
}

}  // namespace
