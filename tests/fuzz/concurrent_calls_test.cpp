// Calls on separate data from several threads at once give the same bits as
// the same calls one at a time: the module keeps nothing that one call could
// leave for, or take from, another. Errors ending calls on some threads
// (the host's jump out of the module) leave the calls on the others alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bit_compare.h"
#include "host_call.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int rounds = 12;

struct Interval {
  Clock::time_point from, to;
};

// Bits of what one call handed back, for comparing calls with each other.
struct Result {
  std::vector<double> Y, ysum;
};

Result resultOf(const HostCall &call) {
  Result r;
  const mxArray *Y = call.outputs[0].get();
  r.Y.assign(mxGetPr(Y), mxGetPr(Y) + mxGetM(Y) * mxGetN(Y));
  if (call.outputs.size() > 1 && call.outputs[1]) {
    const mxArray *ysum = call.outputs[1].get();
    r.ysum.assign(mxGetPr(ysum), mxGetPr(ysum) + mxGetM(ysum));
  }
  return r;
}

bool sameResult(const Result &p, const Result &q) {
  return p.Y.size() == q.Y.size() && p.ysum.size() == q.ysum.size() &&
         firstDifference(p.Y.data(), q.Y.data(), long(p.Y.size())) < 0 &&
         firstDifference(p.ysum.data(), q.ysum.data(), long(p.ysum.size())) < 0;
}

// Starts every thread's work at the same moment, so the calls overlap.
class StartLine {
 public:
  explicit StartLine(int threads) : waiting_(threads) {}
  void arriveAndWait() {
    waiting_.fetch_sub(1);
    while (waiting_.load() > 0) std::this_thread::yield();
  }

 private:
  std::atomic<int> waiting_;
};

bool overlapAcrossThreads(const std::vector<std::vector<Interval>> &byThread) {
  for (std::size_t t = 0; t < byThread.size(); ++t)
    for (std::size_t u = t + 1; u < byThread.size(); ++u)
      for (const Interval &p : byThread[t])
        for (const Interval &q : byThread[u])
          if (p.from < q.to && q.from < p.to) return true;
  return false;
}

// What one thread saw: calls that did not end as they should, in words.
typedef std::vector<std::string> Complaints;

TEST(ConcurrentCalls, SeparateDataGivesTheBitsOfOneCallAtATime) {
  const int threads = 4;
  std::vector<ReferenceNetwork> nets;
  for (int t = 0; t < threads; ++t)
    nets.push_back(seededNetwork(2 + t, 8000 + 2000 * t, 1 + t % 3, 2 + t % 2, 100 + t));

  std::vector<Result> alone;
  for (int t = 0; t < threads; ++t) {
    const HostCall call = callTested(2, argumentsOf(nets[t]));
    ASSERT_TRUE(matchesReference(call, 2, nets[t])) << "network " << t << " alone";
    alone.push_back(resultOf(call));
  }

  StartLine start(threads);
  std::vector<Complaints> complaints(threads);
  std::vector<std::vector<Interval>> when(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      const std::vector<HostArray> args = argumentsOf(nets[t]);  // this thread's own data
      start.arriveAndWait();
      for (int r = 0; r < rounds; ++r) {
        const Clock::time_point from = Clock::now();
        const HostCall call = callTested(2, args);
        when[t].push_back({from, Clock::now()});
        const StandinCallResult &h = call.host;
        if (!h.ok || h.scratchLeaked || h.arraysStray || h.badFrees || h.problems)
          complaints[t].push_back("round " + std::to_string(r) + ": not a clean call (" +
                                  h.message + h.problem + ")");
        else if (!sameResult(resultOf(call), alone[t]))
          complaints[t].push_back("round " + std::to_string(r) +
                                  ": bits differ from the call alone");
      }
    });
  }
  for (std::thread &w : workers) w.join();

  for (int t = 0; t < threads; ++t)
    EXPECT_TRUE(complaints[t].empty()) << "thread " << t << ": " << complaints[t].front();
  // Natively the calls must really have overlapped, or this proved nothing;
  // under a tool that serialises threads the bits are still checked.
  if (!std::getenv("QUORVANE_THREADS_SERIALISED")) {
    EXPECT_TRUE(overlapAcrossThreads(when)) << "no two calls ran at the same time";
  }
}

TEST(ConcurrentCalls, ErrorsOnSomeThreadsLeaveTheOthersAlone) {
  // Threads 0 and 1 run networks; thread 2 is refused by the module (complex
  // delays); thread 3's calls fail inside the loop, when its first line
  // buffer is asked for, after Y exists.
  const ReferenceNetwork netA = seededNetwork(3, 8000, 2, 2, 7);
  const ReferenceNetwork netB = seededNetwork(2, 9000, 3, 1, 8);
  Result aloneA, aloneB;
  {
    const HostCall a = callTested(2, argumentsOf(netA));
    const HostCall b = callTested(1, argumentsOf(netB));
    ASSERT_TRUE(matchesReference(a, 2, netA));
    ASSERT_TRUE(matchesReference(b, 1, netB));
    aloneA = resultOf(a);
    aloneB = resultOf(b);
  }

  StartLine start(4);
  std::vector<Complaints> complaints(4);
  auto runner = [&](int t, const ReferenceNetwork &net, int nlhs, const Result &alone) {
    const std::vector<HostArray> args = argumentsOf(net);
    start.arriveAndWait();
    for (int r = 0; r < rounds; ++r) {
      const HostCall call = callTested(nlhs, args);
      if (!call.host.ok || call.host.scratchLeaked || !sameResult(resultOf(call), alone))
        complaints[t].push_back("round " + std::to_string(r) + ": differs from the call alone");
    }
  };
  auto refused = [&] {
    std::vector<HostArray> args = argumentsOf(seededNetwork(2, 2000, 2, 2, 9));
    args[1] = complexMatrix(2, 1, {1, 2}, {0, 1});
    start.arriveAndWait();
    for (int r = 0; r < rounds * 4; ++r) {
      const HostCall call = callTested(2, args);
      if (call.host.ok || call.host.hostError ||
          std::strcmp(call.host.message, "Input parameter no. 2 must be real.") != 0)
        complaints[2].push_back(std::string("round ") + std::to_string(r) + ": ended with \"" +
                                call.host.message + "\"");
    }
  };
  auto outOfMemory = [&] {
    const std::vector<HostArray> args = argumentsOf(seededNetwork(4, 2000, 2, 2, 10));
    StandinCallOptions options = {};
    options.failMallocAt = 2;
    start.arriveAndWait();
    for (int r = 0; r < rounds; ++r) {
      const HostCall call = callTested(2, args, &options);
      const ::testing::AssertionResult ended = endedOutOfMemory(call);
      if (!ended || call.host.arraysDestroyed != 2)
        complaints[3].push_back("round " + std::to_string(r) + ": " + ended.message());
    }
  };

  std::vector<std::thread> workers;
  workers.emplace_back(runner, 0, std::cref(netA), 2, std::cref(aloneA));
  workers.emplace_back(runner, 1, std::cref(netB), 1, std::cref(aloneB));
  workers.emplace_back(refused);
  workers.emplace_back(outOfMemory);
  for (std::thread &w : workers) w.join();

  for (int t = 0; t < 4; ++t)
    EXPECT_TRUE(complaints[t].empty()) << "thread " << t << ": " << complaints[t].front();
}

}  // namespace
