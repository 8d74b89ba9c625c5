// Every request for host memory failing in turn is survived: for a few
// representative calls, the k-th mxMalloc (and, separately, the k-th
// mxCreateDoubleMatrix_700) ends the call with the host's error, for every k
// up to the number the call makes. The call then hands nothing back, every
// block it took is accounted for (released by the module or reclaimed by
// the host, once), and with k one past the count the call succeeds.
// Run under valgrind too, which adds that nothing leaks outside the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_call.h"

namespace {

struct SweepCase {
  const char *what;
  int nlhs;
  ReferenceNetwork net;
};

std::vector<SweepCase> sweepCases() {
  return {
      {"two outputs", 2, seededNetwork(3, 40, 3, 2, 1)},
      {"one output", 1, seededNetwork(2, 30, 1, 3, 2)},
      {"no output requested", 0, seededNetwork(1, 20, 2, 1, 3)},
      {"no lines", 2, seededNetwork(0, 5, 2, 1, 4)},
      {"no samples", 2, seededNetwork(2, 0, 2, 2, 5)},
  };
}

// Runs `c` with the k-th request of one kind failing, for k = 1 .. count + 1.
// `mallocs` picks mxMalloc, otherwise mxCreateDoubleMatrix_700.
void sweep(const SweepCase &c, bool mallocs) {
  const std::vector<HostArray> args = argumentsOf(c.net);
  const HostCall clean = callTested(c.nlhs, args);
  ASSERT_TRUE(matchesReference(clean, c.nlhs, c.net)) << "without failures";
  const long count = mallocs ? clean.host.mallocCalls : clean.host.createCalls;
  ASSERT_GE(count, 1);

  for (long k = 1; k <= count + 1; ++k) {
    SCOPED_TRACE(std::string(mallocs ? "mxMalloc" : "mxCreateDoubleMatrix_700") + " request " +
                 std::to_string(k) + " of " + std::to_string(count) + " fails");
    StandinCallOptions options = {};
    (mallocs ? options.failMallocAt : options.failCreateAt) = k;
    const HostCall call = callTested(c.nlhs, args, &options);
    if (k > count) {
      EXPECT_TRUE(matchesReference(call, c.nlhs, c.net));
      continue;
    }
    const StandinCallResult &r = call.host;
    EXPECT_TRUE(endedOutOfMemory(call));
    // The call ended at the failing request, and asked for nothing after it.
    EXPECT_EQ(mallocs ? r.mallocCalls : r.createCalls, k);
    // Each block taken before it came back exactly once.
    const long taken = mallocs ? k - 1 : r.mallocCalls;
    EXPECT_EQ(r.freeCalls + r.scratchReclaimed, taken);
    // Every output created before the failure was destroyed by the host.
    EXPECT_EQ(r.arraysDestroyed, mallocs ? r.createCalls : k - 1);
  }
}

TEST(FailingAllocation, EveryScratchRequestFailingInTurnIsSurvived) {
  for (const SweepCase &c : sweepCases()) {
    SCOPED_TRACE(c.what);
    sweep(c, true);
  }
}

TEST(FailingAllocation, EveryOutputCreationFailingInTurnIsSurvived) {
  for (const SweepCase &c : sweepCases()) {
    SCOPED_TRACE(c.what);
    sweep(c, false);
  }
}

}  // namespace
