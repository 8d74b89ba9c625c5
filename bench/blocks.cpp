#include "bench/blocks.h"

#include <cstring>

#include "bench/current_case.h"
#include "bench/fastest.h"
#include "bench/scratch.h"
#include "core/kernels/network_history.h"

namespace {

const std::int32_t blockLengths[] = {64, 256, 1024, 4096, 65536, benchSamples};

// What the calls of one render reported: the first block's choice, and
// the last block's where it differs (a shorter last block may get
// another kernel).
struct BlockChoices {
  KernelChoice first, last;
};

// The whole signal, block after block: block k's x (len x L, column-major)
// follows block k - 1's in `inputs`, as a host would hand each over.
std::vector<double> blockInputs(const BenchNetwork &net, std::int32_t B) {
  std::vector<double> inputs(net.x.size());
  double *to = inputs.data();
  for (std::int32_t n0 = 0; n0 < net.N; n0 += B) {
    const std::int32_t len = net.N - n0 < B ? net.N - n0 : B;
    for (std::int32_t j = 0; j < net.L; ++j, to += len)
      std::memcpy(to, &net.x[static_cast<std::size_t>(j) * net.N + n0], len * sizeof(double));
  }
  return inputs;
}

// One render in blocks of B samples. Y (B x L) and ysum (B) are the block
// buffers, history[0] holds silence on entry; `after(n0, len)` sees each
// block's outputs in them.
template <class After>
BlockChoices renderBlocks(const Loop &loop, const BenchNetwork &net, std::int32_t B,
                          const std::vector<double> &inputs, double *Y, double *ysum,
                          double *history[2], After after) {
  BlockChoices ran = {};
  const double *x = inputs.data();
  int in = 0;
  for (std::int32_t n0 = 0; n0 < net.N; n0 += B) {
    const std::int32_t len = net.N - n0 < B ? net.N - n0 : B;
    std::memset(ysum, 0, static_cast<std::size_t>(len) * sizeof(double));
    const NetworkCall call = {x,    net.b.data(), net.a.data(), net.A.data(),
                              Y,    ysum,         history[in],  history[1 - in]};
    ran.last = runDelayNetworkWithHistoryOn(targetTable(), loop.asked, call, len, net.L,
                                            net.d.data(), net.Nb, net.Na, allocateScratch,
                                            releaseScratch);
    if (n0 == 0) ran.first = ran.last;
    after(n0, len);
    x += static_cast<std::size_t>(len) * net.L;
    in = 1 - in;
  }
  return ran;
}

bool sameChoice(const KernelChoice &p, const KernelChoice &q) {
  return describe(p) == describe(q);
}

void blocksBenchmark(benchmark::State &state, const BenchCase *c, Loop loop, std::int32_t B) {
  const BenchNetwork &net = networkOf(*c);
  const std::size_t L = static_cast<std::size_t>(net.L);
  const std::vector<double> inputs = blockInputs(net, B);
  const std::size_t length = delayNetworkHistoryLength(net.L, net.d.data(), net.Nb, net.Na);
  std::vector<double> Y(static_cast<std::size_t>(B) * L), ysum(static_cast<std::size_t>(B));
  std::vector<double> histories[2] = {std::vector<double>(length), std::vector<double>(length)};
  double *history[2] = {histories[0].data(), histories[1].data()};
  useScratch(ScratchKind::kept);
  BlockChoices ran = {};
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(history[0], 0, length * sizeof(double));  // silence
    state.ResumeTiming();
    ran = renderBlocks(loop, net, B, inputs, Y.data(), ysum.data(), history,
                       [](std::int32_t, std::int32_t) {});
    benchmark::ClobberMemory();
  }
  if (state.iterations() == 0 || state.error_occurred()) return;
  state.counters["per_sample"] = timePer(net.N);
  state.counters["state_bytes"] = double(length * sizeof(double));
  // Once more, untimed, gathering every block's outputs for the bits.
  std::vector<double> wholeY(static_cast<std::size_t>(net.N) * L), wholeSum(net.N);
  std::memset(history[0], 0, length * sizeof(double));
  renderBlocks(loop, net, B, inputs, Y.data(), ysum.data(), history,
               [&](std::int32_t n0, std::int32_t len) {
                 for (std::size_t j = 0; j < L; ++j)
                   std::memcpy(&wholeY[j * net.N + n0], &Y[j * len], len * sizeof(double));
                 std::memcpy(&wholeSum[n0], ysum.data(), len * sizeof(double));
               });
  std::string label = describe(ran.first);
  if (!sameChoice(ran.first, ran.last)) label += "; last block: " + describe(ran.last);
  state.SetLabel(label);
  if (!sameAsStraightforward(*c, wholeY.data(), wholeSum.data()))
    state.SkipWithError("outputs differ from the straightforward loop");
  else state.counters["same_bits"] = 1;
}

}  // namespace

bool rendersInBlocks(const BenchCase &c) {
  return (c.L == 16 || c.L == 4) && c.order == 2 && c.delays == DelayPattern::spread;
}

void registerBlocks(const BenchCase &c, const std::vector<Loop> &loops) {
  for (const Loop &loop : loops) {
    if (loop.straightforward || loop.asked != fastestTarget) continue;
    for (std::int32_t B : blockLengths)
      timedAsHere(benchmark::RegisterBenchmark(
                      ("blocks/" + caseName(c) + "/block:" + std::to_string(B)).c_str(),
                      blocksBenchmark, &c, loop, B),
                  benchmark::kMillisecond);
  }
}
