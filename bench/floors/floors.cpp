#include "bench/floors/floors.h"

#include <cmath>
#include <cstdlib>

#include "bench/current_case.h"
#include "bench/fastest.h"
#include "bench/floors/floor_set.h"
#include "bench/fresh_pages.h"
#include "core/kernels/exact_reciprocal.h"

namespace {

// The set for vectors of `lanes` doubles, never wider than the widest
// target this processor runs.
FloorSet floorsFor(std::int32_t lanes) {
  const Target *widest = widestTarget();
  if (!widest || lanes > widest->lanes) lanes = widest ? widest->lanes : 1;
#if defined(__x86_64__) || defined(__i386__)
  if (lanes >= 8) return avx512Floors();
  if (lanes >= 4) return avx2Floors();
#endif
  return lanes >= 2 ? vector2Floors() : scalarFloors();
}

void recursionBenchmark(benchmark::State &state, const BenchCase *c, Loop loop) {
  const BenchNetwork &net = networkOf(*c);
  const FloorSet floors = floorsFor(lanesOf(choiceOf(*c, loop)));
  const std::size_t W = static_cast<std::size_t>(floors.lanes), L = static_cast<std::size_t>(net.L);
  // The first vector of lines (line 0 again for lanes past the last line).
  std::vector<double> a(static_cast<std::size_t>(net.Na) * W), num(numeratorRing * W), last(W);
  bool multiplies = true;
  for (std::size_t l = 0; l < W; ++l) {
    const std::size_t line = l < L ? l : 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(net.Na); ++k)
      a[k * W + l] = net.a[line + L * k];
    for (std::size_t n = 0; n < static_cast<std::size_t>(numeratorRing); ++n)
      num[n * W + l] = net.x[line * net.N + n];
    multiplies = multiplies && hasExactReciprocal(a[l]);
  }
  if (multiplies)
    for (std::size_t l = 0; l < W; ++l) a[l] = exactReciprocal(a[l]);
  const long steps = 1 << 20;
  const RecursionRun run = {a.data(), multiplies, num.data(), steps, last.data()};
  for (auto _ : state) floors.recursion(run, net.Na);
  // A chain that ran into subnormal values would time the divider's slow
  // path instead.
  for (double v : last)
    if (!std::isnormal(v)) state.SkipWithError("the chain ran into subnormal values");
  state.counters["per_sample"] = timePer(steps);
}

void memoryBenchmark(benchmark::State &state, const BenchCase *c, Loop loop) {
  const BenchNetwork &net = networkOf(*c);
  const KernelChoice ran = choiceOf(*c, loop);
  const FloorSet floors = floorsFor(lanesOf(ran));
  const std::size_t count = static_cast<std::size_t>(net.N) * net.L;
  double *Y = static_cast<double *>(
      std::aligned_alloc(64, (count * sizeof(double) + 63) & ~std::size_t(63)));
  if (!Y) {
    state.SkipWithError("no memory for Y");
    return;
  }
  // Zeroed and resident, as the warm outputs are.
  for (std::size_t q = 0; q < count; ++q) Y[q] = 0.0;
  const std::vector<double> zero(static_cast<std::size_t>(floors.lanes), 0.0);
  // The general and line kernels visit one sample of every line in turn,
  // the per-sample kernel a vector of samples at a time.
  MemoryRun run = {net.x.data(),
                   Y,
                   static_cast<std::size_t>(net.N),
                   static_cast<std::size_t>(net.L),
                   1,
                   false,
                   false,
                   zero.data()};
  if (ran.kernel == sampleKernel) run.block = static_cast<std::size_t>(floors.lanes);
  if (ran.kernel == blockKernel) {
    run.block = static_cast<std::size_t>(ran.blockLength);
    run.blockKernel = true;
    run.streaming = ran.streamOutputs;
  }
  for (auto _ : state) floors.memory(run);
  std::free(Y);
  state.counters["per_sample"] = timePer(net.N);
  state.SetLabel("blocks of " + std::to_string(run.block) + (run.streaming ? ", Y streamed" : ""));
}

void peakBenchmark(benchmark::State &state) {
  const FloorSet floors = floorsFor(widestTarget() ? widestTarget()->lanes : 1);
  const std::size_t W = static_cast<std::size_t>(floors.lanes);
  std::vector<double> seed(5 * W), sink(2 * floors.peakChains * W);
  for (std::size_t l = 0; l < W; ++l) {
    seed[l] = 1.0 - 0x1p-22;    // factor: 2^21 products lose less than half
    seed[W + l] = 0x1p-20;      // step
    seed[2 * W + l] = 0.25;     // spread
    seed[3 * W + l] = 1.0 + l;  // first product
    seed[4 * W + l] = 0.5 + l;  // first sum
  }
  const long iterations = 1 << 21;
  const PeakRun run = {seed.data(), iterations, sink.data()};
  for (auto _ : state) floors.peak(run);
  state.counters["per_pair"] = timePer(double(iterations) * floors.peakChains * floors.lanes);
}

void freshPageBenchmark(benchmark::State &state, const BenchCase *c) {
  const std::size_t bytes =
      8 * static_cast<std::size_t>(c->N) * (static_cast<std::size_t>(c->L) + 1);
  const std::size_t step = pageBytes() / sizeof(double);
  for (auto _ : state) {
    state.PauseTiming();
    double *block = static_cast<double *>(freshPages(bytes));
    if (!block) {
      state.SkipWithError("could not map fresh pages");
      break;
    }
    state.ResumeTiming();
    // Volatile: each store must reach its page, though it only writes the
    // +0 already there.
    volatile double *p = block;
    for (std::size_t q = 0; q < bytes / sizeof(double); q += step) p[q] = 0.0;
    state.PauseTiming();
    releasePages(block, bytes);
    state.ResumeTiming();
  }
  state.counters["per_page"] = timePer(double((bytes + pageBytes() - 1) / pageBytes()));
}

// Each floor is the fastest of a few single runs, whatever the flags ask
// of the renders: each run is short, and the fastest is the floor. The
// peak, a few milliseconds a run, takes more of them.
benchmark::internal::Benchmark *floorBenchmark(benchmark::internal::Benchmark *b, int runs = 5) {
  return timedAsHere(b, benchmark::kMillisecond)->Iterations(1)->Repetitions(runs);
}

}  // namespace

void registerPeak() {
  const Target *widest = widestTarget();
  floorBenchmark(
      benchmark::RegisterBenchmark(
          (std::string("peak/") + (widest ? widest->name : "scalar")).c_str(), peakBenchmark),
      25);
}

void registerFloors(const BenchCase &c, const std::vector<Loop> &loops) {
  const std::string name = caseName(c);
  for (const Loop &loop : loops) {
    if (loop.straightforward) continue;
    const std::string floor = "floor/" + name + "/" + loop.name;
    if (c.order >= 2 && c.order <= mostRecursionTerms)
      floorBenchmark(benchmark::RegisterBenchmark((floor + "/recursion").c_str(),
                                                  recursionBenchmark, &c, loop));
    floorBenchmark(
        benchmark::RegisterBenchmark((floor + "/memory").c_str(), memoryBenchmark, &c, loop));
  }
  floorBenchmark(
      benchmark::RegisterBenchmark(("fresh_page/" + name).c_str(), freshPageBenchmark, &c));
}
