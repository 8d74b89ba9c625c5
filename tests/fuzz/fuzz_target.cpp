// libFuzzer's entry: every byte string is one call of a module. A call
// the module accepted is then run again straight on the sample loop with
// each row of the table of targets forced in turn, the portable
// stand-ins included, so that every kernel configuration meets the fuzzed
// networks whatever this processor has; each run must match the reference
// loop bit for bit; a stream call's from a history of the fuzzed values.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "accepted_network.h"
#include "bit_compare.h"
#include "call_plan.h"
#include "core/delay_network_on.h"
#include "core/kernels/network_history.h"
#include "core/target_table.h"
#include "core/targets/standin_targets.h"
#include "fuzz_call.h"
#include "reference_network.h"

namespace {

void *allocateScratch(std::size_t bytes) {
  void *block = std::malloc(bytes ? bytes : 1);
  if (block == nullptr) std::abort();
  return block;
}

void releaseScratch(void *block) { std::free(block); }

void compare(const char *target, const char *name, const double *got,
             const std::vector<double> &want) {
  const long at = firstDifference(got, want.data(), long(want.size()));
  if (at < 0) return;
  std::uint64_t g, w;
  std::memcpy(&g, &got[at], 8);
  std::memcpy(&w, &want[at], 8);
  std::fprintf(stderr,
               "quorvane fuzz: target %s: %s element %ld is %a (0x%016" PRIx64
               "), the reference loop gives %a (0x%016" PRIx64 ")\n",
               target, name, at, got[at], g, want[at], w);
  std::abort();
}

// A stream call's network runs from a history of the fuzzed values: the
// signal's, over and over (or 0.5 when there is none).
std::vector<double> historyOf(const ReferenceNetwork &net) {
  std::vector<double> history(delayNetworkHistoryLength(net.L, net.d.data(), net.Nb, net.Na));
  for (std::size_t i = 0; i < history.size(); ++i)
    history[i] = net.x.empty() ? 0.5 : net.x[i % net.x.size()];
  return history;
}

void runEveryPath(const std::uint8_t *data, std::size_t size) {
  const fuzzcall::CallPlan call = fuzzcall::decodeCall(data, size);
  ReferenceNetwork net;
  if (!fuzzcall::acceptedNetwork(call, net).empty() || net.L == 0) return;
  const std::vector<double> history = call.stream ? historyOf(net) : std::vector<double>();
  ReferenceBlock block;
  block.N = net.N, block.b = net.b, block.a = net.a, block.A = net.A;
  const ReferenceOutput want = referenceRunBlocks(net, {block}, history);
  const TargetTable table = withStandIns(targetTable());
  for (std::int32_t target = 0; target < table.count; ++target) {
    std::vector<double> Y(std::size_t(net.N) * net.L, 0.0), ysum(net.N, 0.0);
    std::vector<double> next(history.size());
    if (call.stream)
      runDelayNetworkWithHistoryOn(
          table, target,
          NetworkCall{net.x.data(), net.b.data(), net.a.data(), net.A.data(), Y.data(), ysum.data(),
                      history.data(), next.data()},
          net.N, net.L, net.d.data(), net.Nb, net.Na, allocateScratch, releaseScratch);
    else
      runDelayNetworkOn(table, target, net.x.data(), net.N, net.L, net.d.data(), net.b.data(),
                        net.Nb, net.a.data(), net.Na, net.A.data(), Y.data(), ysum.data(),
                        allocateScratch, releaseScratch);
    compare(table.rows[target].name, "Y", Y.data(), want.Y);
    compare(table.rows[target].name, "ysum", ysum.data(), want.ysum);
    if (call.stream) compare(table.rows[target].name, "history", next.data(), want.history);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (fuzzcall::runInput(data, size) == "returned") runEveryPath(data, size);
  return 0;
}
