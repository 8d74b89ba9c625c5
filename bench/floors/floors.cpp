#include "bench/floors/floors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bench/current_case.h"
#include "bench/fastest.h"
#include "bench/floors/floor_set.h"
#include "bench/fresh_pages.h"
#include "core/kernels/exact_reciprocal.h"

namespace {

// The set of the row a render reported (an index of targetTable()), or the
// scalar set for noTarget: the floors in the vectors that ran.
FloorSet floorsOf(std::int32_t target) {
  if (target == noTarget) return scalarFloors();
#define QUORVANE_FLOORS_OF(entry) entry##Floors(),
  const FloorSet sets[] = {QUORVANE_TARGETS(QUORVANE_FLOORS_OF) scalarFloors()};
  const char *name = targetTable().rows[target].name;
  for (const FloorSet &set : sets)
    if (std::strcmp(set.name, name) == 0) return set;
  std::abort();  // every row is an entry of the list, and has its set
}

void recursionBenchmark(benchmark::State &state, const BenchCase *c, Loop loop) {
  const BenchNetwork &net = networkOf(*c);
  const FloorSet floors = floorsOf(choiceOf(*c, loop).target);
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
  const FloorSet floors = floorsOf(ran.target);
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
  // The mixed kernel writes Y as the block kernel does.
  if (ran.kernel == blockKernel || ran.kernel == mixedKernel) {
    run.block = static_cast<std::size_t>(ran.blockLength);
    run.blockKernel = true;
    run.streaming = ran.streamOutputs;
  }
  for (auto _ : state) floors.memory(run);
  std::free(Y);
  state.counters["per_sample"] = timePer(net.N);
  state.SetLabel("blocks of " + std::to_string(run.block) + (run.streaming ? ", Y streamed" : ""));
}

// A line's loop-carried cycle. y(i, j) enters its own feedback sum at term
// k = j, the sum's later terms and the input sample x are added to it in
// order, and the s(i, j) that makes is first read by the numerator d_j + k0
// samples on, at term k0 (0, or 1 for a delay-0 line, whose term 0 reads x
// before the feedback is added; with Nb = 1 it has no cycle). From there
// the numerator's later terms, the subtraction of the recursion's sum and
// the division make y(i + d_j + k0, j). Every sum runs from +0 in
// increasing k and every operation rounds on its own, so no kernel can
// take an operation off it without changing a sum's order; its other
// operands are ready long before it needs them. A sum's first add, onto
// +0, is left out: it rounds nothing and only turns a -0 into +0, and
// without it the floor stays below any kernel whatever it does for that
// zero's sign. The line's own recursion, y(i - 1) to y(i), is a cycle too,
// but the recursion floor covers it.
struct ChainCycle {
  std::int32_t line, delay, samples;  // samples: one traversal's length
  std::int32_t feedbackAdds;          // the feedback's adds and x's
  std::int32_t numeratorAdds;         // the numerator's, before the subtraction
  double divisor;                     // a(j, 0)
  bool multiplies;  // a(j, 0) has an exact reciprocal: a multiply may stand for the division

  std::int32_t adds() const { return feedbackAdds + numeratorAdds + 1; }
  // Whether this cycle is at least as slow per sample as `other`, whatever
  // the latencies of an add, a multiply and a division: no longer, with no
  // fewer adds (every cycle has two multiplies besides), and a division
  // where the other has one.
  bool atLeastAsSlowAs(const ChainCycle &other) const {
    return samples <= other.samples && adds() >= other.adds() && (!multiplies || other.multiplies);
  }
};

// The cycles that may be the slowest per sample on some processor: every
// line's but those another line's is at least as slow as (for one equally
// slow, the first line's). With the delays the benchmark's cases have,
// that is one line's; timing each that is left takes no knowledge of this
// processor's latencies.
std::vector<ChainCycle> slowestCycles(const BenchNetwork &net) {
  std::vector<ChainCycle> cycles;
  for (std::int32_t j = 0; j < net.L; ++j) {
    const std::int32_t delay = net.d[static_cast<std::size_t>(j)];
    if (delay == 0 && net.Nb < 2) continue;
    const double divisor = net.a[static_cast<std::size_t>(j)];
    // Term j's add (none for line 0: that one is onto +0), the L-1-j later
    // ones and x's; from term k0, Nb-1-k0 later adds and, for k0 = 1, the
    // add onto term 0.
    cycles.push_back({j, delay, delay + (delay == 0 ? 1 : 0),
                      (j == 0 ? 0 : 1) + (net.L - 1 - j) + 1, net.Nb - 1, divisor,
                      hasExactReciprocal(divisor)});
  }
  std::vector<ChainCycle> slowest;
  for (std::size_t p = 0; p < cycles.size(); ++p) {
    bool covered = false;
    for (std::size_t q = 0; q < cycles.size() && !covered; ++q)
      covered = q != p && cycles[q].atLeastAsSlowAs(cycles[p]) &&
                (q < p || !cycles[p].atLeastAsSlowAs(cycles[q]));
    if (!covered) slowest.push_back(cycles[p]);
  }
  return slowest;
}

void chainBenchmark(benchmark::State &state, ChainCycle cycle) {
  // Contractive and positive: each traversal makes 0.25 y plus positive
  // operands (the feedback's, 0.25 to 0.5 each, halved; the numerator's,
  // 0.125 each, less 0.0625, all times the divisor before dividing by it),
  // so y settles on a normal value whatever the number of adds.
  const std::size_t F = static_cast<std::size_t>(cycle.feedbackAdds);
  const std::size_t G = static_cast<std::size_t>(cycle.numeratorAdds);
  std::vector<double> addends(F + G + 1);
  for (std::size_t k = 0; k < F; ++k) addends[k] = 0.25 + 0.25 * double(k) / double(F);
  for (std::size_t k = 0; k < G; ++k) addends[F + k] = 0.125 * cycle.divisor;
  addends[F + G] = 0.0625 * cycle.divisor;
  const double factors[3] = {0.5, 0.5 * cycle.divisor,
                             cycle.multiplies ? exactReciprocal(cycle.divisor) : cycle.divisor};
  double last = 1.0;
  const long steps = 1 << 17;
  const ChainRun run = {addends.data(), cycle.feedbackAdds, cycle.numeratorAdds,
                        factors,        cycle.multiplies,   steps,
                        &last};
  for (auto _ : state) chainFloor(run);
  if (!std::isnormal(last)) state.SkipWithError("the chain ran into values that are not normal");
  state.counters["per_sample"] = timePer(double(steps) * cycle.samples);
  state.SetLabel("line " + std::to_string(cycle.line) + ", delay " + std::to_string(cycle.delay) +
                 ": a cycle of " + std::to_string(cycle.samples) +
                 (cycle.samples == 1 ? " sample, " : " samples, ") +
                 (cycle.multiplies ? "3 multiplies, " : "2 multiplies, ") +
                 std::to_string(cycle.adds()) + " adds" + (cycle.multiplies ? "" : ", a division"));
}

void peakBenchmark(benchmark::State &state, std::int32_t target) {
  const FloorSet floors = floorsOf(target);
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

void registerPeak(const std::vector<Loop> &loops) {
  // One peak for each row a loop runs on (AVX2 forced beside AVX-512, say):
  // a render's arithmetic floor is at its own row's rate.
  std::vector<std::string> done;
  const TargetTable rows = targetTable();
  for (const Loop &loop : loops) {
    if (loop.straightforward) continue;
    const Target *widest = widestTarget();
    std::int32_t target = loop.asked;
    if (target == fastestTarget) target = widest ? findTarget(rows, widest->name) : noTarget;
    const std::string name = target == noTarget ? "scalar" : rows.rows[target].name;
    if (std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    floorBenchmark(benchmark::RegisterBenchmark(("peak/" + name).c_str(), peakBenchmark, target),
                   25);
  }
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
  // Scalar whatever ran, so one per case.
  for (const ChainCycle &cycle : slowestCycles(makeBenchCoefficients(c)))
    floorBenchmark(benchmark::RegisterBenchmark(
        ("floor/" + name + "/chain/line:" + std::to_string(cycle.line)).c_str(), chainBenchmark,
        cycle));
  floorBenchmark(
      benchmark::RegisterBenchmark(("fresh_page/" + name).c_str(), freshPageBenchmark, &c));
}
