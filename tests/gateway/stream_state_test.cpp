// quorvane_stream through the host: a signal in blocks, the state carried
// from call to call (and saved to a file and read back between two),
// against the reference over the whole signal; the state's shape; and
// every refusal of the sixth argument, each with its message, creating
// nothing and reading nothing past the array.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bit_compare.h"
#include "gateway_call.h"

namespace {

const char *const notState =
    "State must be a real double column vector returned by quorvane_stream.";
const char *const damaged = "State is damaged or was not made by quorvane_stream.";
const char *const otherNetwork =
    "State belongs to a network of other delays, filter lengths or number of lines.";
const char *const mComplex = "Input parameter no. 2 must be real.";
const char *const tooLargeNetwork = "Signal length, filter lengths and delays are too large.";

// Three lines, one of delay 0, second order: every part of the state used.
ReferenceNetwork streamedNetwork(int N) {
  ReferenceNetwork net = sampleNetwork(3, N, 2, 3);
  net.d = {0, 7, 3};
  for (int j = 0; j < 3; ++j)
    for (int n = 2 * N / 3; n < N; ++n) net.x[n + std::size_t(N) * j] = 0.0;  // a tail
  return net;
}

// The state's length for a network, counted plainly.
std::size_t stateLength(const ReferenceNetwork &net) {
  std::size_t S = 8 + net.L;
  for (int j = 0; j < net.L; ++j) S += net.Nb > 0 ? net.d[j] + net.Nb - 1 : 0;
  return S + std::size_t(net.L) * (net.Na - 1);
}

// The block of samples first .. first + N - 1 of net as a network of its own.
ReferenceNetwork blockOf(const ReferenceNetwork &net, int first, int N) {
  ReferenceNetwork block = net;
  block.N = N;
  block.x.clear();
  for (int j = 0; j < net.L; ++j)
    for (int n = 0; n < N; ++n) block.x.push_back(net.x[first + n + std::size_t(net.N) * j]);
  return block;
}

HostArray copyOf(const mxArray *array) {
  const std::size_t count = mxGetM(array) * mxGetN(array);
  std::vector<double> values(mxGetPr(array), mxGetPr(array) + count);
  return realMatrix(mxGetM(array), mxGetN(array), values);
}

// The state written to a file as its bytes and read back into a new array,
// as saving and loading it would.
HostArray savedAndLoaded(const mxArray *state) {
  const std::size_t count = mxGetM(state);
  std::FILE *file = std::tmpfile();
  EXPECT_TRUE(file != nullptr);
  if (file == nullptr) return copyOf(state);
  EXPECT_EQ(std::fwrite(mxGetPr(state), sizeof(double), count, file), count);
  std::rewind(file);
  std::vector<double> values(count);
  EXPECT_EQ(std::fread(values.data(), sizeof(double), count, file), count);
  std::fclose(file);
  return realMatrix(count, 1, values);
}

struct Streamed {
  std::vector<double> Y, ysum;
  HostArray state;
};

// net.x in blocks of these lengths through the module, each call given the
// state the one before returned (the first none, or `first` when set).
Streamed streamInBlocks(const ReferenceNetwork &net, const std::vector<int> &lengths,
                        const mxArray *first = nullptr, int saveAfter = -1) {
  Streamed out;
  out.Y.assign(std::size_t(net.N) * net.L, 0.0);
  int at = 0;
  HostArray state = first ? copyOf(first) : nullptr;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    SCOPED_TRACE("block " + std::to_string(k));
    std::vector<HostArray> args = argsFor(blockOf(net, at, lengths[k]));
    std::vector<const mxArray *> inputs = handles(args);
    if (state) inputs.push_back(state.get());
    const ModuleCall call = callModule(3, inputs);
    EXPECT_TRUE(ranCleanly(call));
    if (!call.host.ok) return out;
    const mxArray *Y = call.outputs[0].get();
    for (int j = 0; j < net.L; ++j)
      for (int n = 0; n < lengths[k]; ++n)
        out.Y[at + n + std::size_t(net.N) * j] = mxGetPr(Y)[n + std::size_t(lengths[k]) * j];
    const double *ysum = mxGetPr(call.outputs[1].get());
    out.ysum.insert(out.ysum.end(), ysum, ysum + lengths[k]);
    const mxArray *next = call.outputs[2].get();
    EXPECT_EQ(mxGetM(next), stateLength(net));
    EXPECT_EQ(mxGetN(next), 1u);
    state = int(k) == saveAfter ? savedAndLoaded(next) : copyOf(next);
    at += lengths[k];
  }
  out.state = std::move(state);
  return out;
}

::testing::AssertionResult sameAsReference(const ReferenceNetwork &net, const Streamed &got) {
  const ReferenceOutput want = referenceRun(net);
  const long y = firstDifference(want.Y.data(), got.Y.data(), long(want.Y.size()));
  if (got.Y.size() != want.Y.size() || y >= 0)
    return ::testing::AssertionFailure() << "Y differs at " << y;
  const long n = firstDifference(want.ysum.data(), got.ysum.data(), long(want.ysum.size()));
  if (got.ysum.size() != want.ysum.size() || n >= 0)
    return ::testing::AssertionFailure() << "ysum differs at " << n;
  return ::testing::AssertionSuccess();
}

TEST(StreamState, BlocksCarryingTheStateGiveOneCall) {
  const ReferenceNetwork net = streamedNetwork(90);
  EXPECT_TRUE(sameAsReference(net, streamInBlocks(net, {0, 1, 2, 5, 20, 0, 30, 32})));
  EXPECT_TRUE(sameAsReference(net, streamInBlocks(net, {90})));
  // Saved and loaded between two blocks.
  EXPECT_TRUE(sameAsReference(net, streamInBlocks(net, {40, 50}, nullptr, 0)));
}

TEST(StreamState, AnEmptyStateIsSilenceAndNoStateIsComputedUnasked) {
  const ReferenceNetwork net = streamedNetwork(30);
  const ReferenceNetwork head = blockOf(net, 0, 10), rest = blockOf(net, 10, 20);
  std::vector<HostArray> args = argsFor(head);
  args.push_back(realMatrix(0, 0));
  for (int nlhs = 0; nlhs <= 2; ++nlhs) {
    SCOPED_TRACE(nlhs);
    EXPECT_TRUE(matchesReference(callModule(nlhs, args), head));
  }
  // The last block need not ask for a state: Y and ysum alone.
  const Streamed first = streamInBlocks(net, {10});
  std::vector<HostArray> restArgs = argsFor(rest);
  std::vector<const mxArray *> inputs = handles(restArgs);
  inputs.push_back(first.state.get());
  const ModuleCall last = callModule(2, inputs);
  ASSERT_TRUE(ranCleanly(last));
  EXPECT_EQ(last.host.createCalls, 2);
  const ReferenceOutput want = referenceRun(net);
  const double *Y = mxGetPr(last.outputs[0].get());
  for (int j = 0; j < net.L; ++j)
    for (int n = 0; n < 20; ++n)
      EXPECT_TRUE(sameBits(Y[n + 20 * j], want.Y[10 + n + std::size_t(net.N) * j]))
          << n << ", " << j;
}

// A good state of streamedNetwork, for the refusals to spoil.
std::vector<double> goodState() {
  const Streamed s = streamInBlocks(streamedNetwork(12), {12});
  const double *p = mxGetPr(s.state.get());
  return std::vector<double>(p, p + mxGetM(s.state.get()));
}

// The arguments of a 4-sample block of streamedNetwork, or of a network
// changed by `change`, with the state given.
std::vector<HostArray> withState(HostArray state, void (*change)(ReferenceNetwork &) = nullptr) {
  ReferenceNetwork net = streamedNetwork(4);
  if (change) change(net);
  std::vector<HostArray> args = argsFor(net);
  args.push_back(std::move(state));
  return args;
}

HostArray column(const std::vector<double> &values) { return realMatrix(values.size(), 1, values); }

std::vector<double> changed(std::vector<double> state, std::size_t at, double value) {
  state[at] = value;
  return state;
}

TEST(StreamState, StatesThatCannotBeReadAreRefused) {
  const std::size_t S = goodState().size();
  const RefusalCase cases[] = {
      {"int32 state", 3, [] { return withState(classArray(StandinInt32, goodState().size(), 1)); },
       notState},
      {"single state", 1,
       [] { return withState(classArray(StandinSingle, goodState().size(), 1)); }, notState},
      {"char state", 1, [] { return withState(classArray(StandinChar, 1, 3)); }, notState},
      {"logical state", 1, [] { return withState(classArray(StandinLogical, 4, 1)); }, notState},
      {"empty int32 state", 1, [] { return withState(classArray(StandinInt32, 0, 0)); }, notState},
      {"complex state", 3,
       [] {
         const std::vector<double> s = goodState();
         return withState(complexMatrix(s.size(), 1, s, std::vector<double>(s.size(), 0.0)));
       },
       notState},
      {"sparse state", 1,
       [] { return withState(classArray(StandinDouble, goodState().size(), 1, false, true)); },
       notState},
      {"state as a row", 3,
       [] {
         const std::vector<double> s = goodState();
         return withState(realMatrix(1, s.size(), s));
       },
       notState},
      {"state of two columns", 3,
       [] {
         std::vector<double> s = goodState();
         s.insert(s.end(), s.begin(), s.end());
         return withState(realMatrix(s.size() / 2, 2, s));
       },
       notState},
      {"cut by one", 3,
       [] {
         std::vector<double> s = goodState();
         s.pop_back();
         return withState(column(s));
       },
       damaged},
      {"seven elements", 3,
       [] {
         std::vector<double> s = goodState();
         s.resize(7);
         return withState(column(s));
       },
       damaged},
      {"one element more", 3,
       [] {
         std::vector<double> s = goodState();
         s.push_back(0.0);
         return withState(column(s));
       },
       damaged},
      {"a bit flipped in the history", 3,
       [] {
         std::vector<double> s = goodState();
         s[s.size() - 3] = withBitFlipped(s[s.size() - 3], 0);
         return withState(column(s));
       },
       damaged},
      {"the check value changed", 1, [] { return withState(column(changed(goodState(), 7, 1.0))); },
       damaged},
      {"Nb's field changed", 3, [] { return withState(column(changed(goodState(), 4, 1.0))); },
       damaged},
      {"version 2", 3, [] { return withState(column(changed(goodState(), 1, 2.0))); }, damaged},
      {"zeros of the state's length", 3, [S] { return withState(realMatrix(S, 1)); }, damaged},
      {"claiming 2^31 rows, holding none", 3,
       [] { return withState(claimingArray(StandinDouble, mwSize(1) << 31, 1, 0)); }, damaged},
      {"other delays", 3,
       [] { return withState(column(goodState()), [](ReferenceNetwork &n) { n.d[1] = 8; }); },
       otherNetwork},
      {"delays in another order", 3,
       [] { return withState(column(goodState()), [](ReferenceNetwork &n) {
              n.d = {7, 0, 3};
            }); },
       otherNetwork},
      {"another Nb", 3,
       [] {
         return withState(column(goodState()), [](ReferenceNetwork &n) {
           n.Nb = 1;
           n.b.resize(3);
         });
       },
       otherNetwork},
      {"another Na", 3,
       [] {
         return withState(column(goodState()), [](ReferenceNetwork &n) {
           n.Na = 2;
           n.a.resize(6);
         });
       },
       otherNetwork},
      {"another L", 3,
       [] {
         ReferenceNetwork two = sampleNetwork(2, 4, 2, 3);
         std::vector<HostArray> args = argsFor(two);
         args.push_back(column(goodState()));
         return args;
       },
       otherNetwork},
      // The five arguments are judged first, then the network's size.
      {"complex m and an int32 state", 1,
       [] {
         std::vector<HostArray> args = withState(classArray(StandinInt32, 3, 1));
         args[1] = complexOnes(3, 1);
         return args;
       },
       mComplex},
      {"a network that fits but its state does not, a damaged state", 3,
       [] {
         // Nb = Na = 2^29: L*T is below 2^31, S is about 6 * 2^29.
         std::vector<HostArray> args = withState(realMatrix(9, 1));
         args[2] = claimingArray(StandinDouble, 3, mwSize(1) << 29, 0);
         args[3] = claimingArray(StandinDouble, 3, mwSize(1) << 29, 0);
         return args;
       },
       tooLargeNetwork},
  };
  for (const RefusalCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<HostArray> args = c.args();
    EXPECT_TRUE(refusedWith(callModule(c.nlhs, args), c.message));
  }
}

// The host ending a call with a state in and out at each request and each
// creation: nothing handed back, everything reclaimed.
TEST(StreamState, HostEndingTheCallAnywhereLeavesNothing) {
  std::vector<HostArray> args = withState(column(goodState()));
  for (long k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    StandinCallOptions scratch = {k, 0, 0};
    const ModuleCall noScratch = callModule(3, args, &scratch);
    EXPECT_TRUE(endedByHost(noScratch));
    EXPECT_EQ(noScratch.host.scratchReclaimed, k - 1);
    EXPECT_EQ(noScratch.host.arraysDestroyed, noScratch.host.createCalls);
    StandinCallOptions create = {0, k, 0};
    const ModuleCall noOutput = callModule(3, args, &create);
    EXPECT_TRUE(endedByHost(noOutput));
    EXPECT_EQ(noOutput.host.arraysDestroyed, k - 1);
  }
  EXPECT_TRUE(ranCleanly(callModule(3, args)));
}

}  // namespace
