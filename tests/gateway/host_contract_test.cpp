// What the module must do for the host beyond its results: survive the host
// ending the call inside mxMalloc or mxCreateDoubleMatrix_700 at any point,
// hand nothing back then, and carry nothing over into the next call.
#include "gateway_call.h"

namespace {

ReferenceNetwork emptyNetwork(int N) {
  ReferenceNetwork net;
  net.N = N;
  net.L = 0;
  net.Nb = 2;
  net.Na = 1;
  return net;
}

struct Network {
  const char *what;
  ReferenceNetwork net;
};

std::vector<Network> networks() {
  return {{"three lines", sampleNetwork(3, 6)},
          {"no lines", emptyNetwork(3)},
          {"no samples", sampleNetwork(2, 0)}};
}

TEST(HostContract, ScratchRefusedAtEachRequest) {
  for (const Network &n : networks()) {
    SCOPED_TRACE(n.what);
    const std::vector<HostArray> args = argsFor(n.net);
    const long requests = callModule(2, args).host.mallocCalls;
    ASSERT_GE(requests, 1);
    for (long k = 1; k <= requests; ++k) {
      SCOPED_TRACE("failing request " + std::to_string(k));
      StandinCallOptions options = {k, 0, 0};
      const ModuleCall failed = callModule(2, args, &options);
      EXPECT_TRUE(endedByHost(failed));
      EXPECT_EQ(failed.host.mallocCalls, k);
      EXPECT_EQ(failed.host.scratchReclaimed, k - 1);
      EXPECT_EQ(failed.host.arraysDestroyed, failed.host.createCalls);
      // The next call on this thread is unaffected.
      EXPECT_TRUE(matchesReference(callModule(2, args), n.net));
    }
    StandinCallOptions beyond = {requests + 1, 0, 0};
    EXPECT_TRUE(matchesReference(callModule(2, args, &beyond), n.net));
  }
}

TEST(HostContract, OutputRefusedAtEachCreation) {
  for (const Network &n : networks()) {
    SCOPED_TRACE(n.what);
    const std::vector<HostArray> args = argsFor(n.net);
    for (long k = 1; k <= 2; ++k) {
      SCOPED_TRACE("failing creation " + std::to_string(k));
      StandinCallOptions options = {0, k, 0};
      const ModuleCall failed = callModule(2, args, &options);
      EXPECT_TRUE(endedByHost(failed));
      EXPECT_EQ(failed.host.createCalls, k);
      EXPECT_EQ(failed.host.arraysDestroyed, k - 1);
      EXPECT_TRUE(matchesReference(callModule(2, args), n.net));
    }
  }
}

}  // namespace
