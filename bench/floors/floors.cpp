#include "bench/floors/floors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "bench/current_case.h"
#include "bench/fastest.h"
#include "bench/floors/floor_set.h"
#include "bench/fresh_pages.h"
#include "core/huge_pages.h"
#include "core/kernels/exact_reciprocal.h"
#include "core/kernels/network_history.h"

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

// The widest row this processor runs: the machine's own streaming rate.
FloorSet widestFloors() {
  const Target *widest = widestTarget();
  return floorsOf(widest ? findTarget(targetTable(), widest->name) : noTarget);
}

// What an exact kernel must do for the division by a(j, 0): x / 1 is x,
// bit for bit, for every x (a NaN stays a NaN), so a divisor of 1 needs
// nothing; a power of two, a multiply by its exact reciprocal.
Divisor divisorOf(double a0) {
  if (a0 == 1.0) return Divisor::dropped;
  return hasExactReciprocal(a0) ? Divisor::multiplies : Divisor::divides;
}
// For lanes: the dearest any of them needs.
Divisor dearer(Divisor p, Divisor q) { return p < q ? p : q; }

// The peak's loops on a target's vectors, and what they take: seconds for
// one run of `products` multiply chains beside `sums` add chains, the
// fastest of a few.
struct PeakLoops {
  FloorSet floors;
  std::vector<double> seed, sink;
  static const long iterations = 1 << 21;

  explicit PeakLoops(const FloorSet &set)
      : floors(set),
        seed(5 * static_cast<std::size_t>(set.lanes)),
        sink(2 * mostPeakChains * static_cast<std::size_t>(set.lanes)) {
    const std::size_t W = static_cast<std::size_t>(set.lanes);
    for (std::size_t l = 0; l < W; ++l) {
      seed[l] = 1.0 - 0x1p-22;    // factor: 2^21 products lose less than half
      seed[W + l] = 0x1p-20;      // step
      seed[2 * W + l] = 0.25;     // spread
      seed[3 * W + l] = 1.0 + l;  // first product
      seed[4 * W + l] = 0.5 + l;  // first sum
    }
  }
  PeakRun run(std::int32_t products, std::int32_t sums) {
    return {seed.data(), iterations, products, sums, sink.data()};
  }
  double seconds(std::int32_t products, std::int32_t sums, int runs = 5) {
    const PeakRun r = run(products, sums);
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
      const auto start = std::chrono::steady_clock::now();
      if (!floors.peak(r)) std::abort();  // only counts the loops are compiled for
      best = std::min(best,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }
};

// An operation's latency in a set's vectors: one chain of it, each
// operation waiting on the one before. Measured once for each set.
struct Latencies {
  double mul, add;  // seconds
};
Latencies latenciesOf(const FloorSet &set) {
  static std::map<std::string, Latencies> measured;
  const auto found = measured.find(set.name);
  if (found != measured.end()) return found->second;
  PeakLoops loops(set);
  const double steps = double(PeakLoops::iterations);
  return measured[set.name] = {loops.seconds(1, 0) / steps, loops.seconds(0, 1) / steps};
}

// A chain's operations' latencies added up, in seconds: what the chain
// takes where nothing else slows a step (the timed loop's own branches and
// moves can). None for a division, whose latency depends on its operands.
bool chainFromLatencies(const Latencies &t, std::int32_t multiplies, std::int32_t adds,
                        Divisor divisor, double *seconds) {
  if (divisor == Divisor::divides) return false;
  *seconds = (multiplies + (divisor == Divisor::multiplies ? 1 : 0)) * t.mul + adds * t.add;
  return true;
}

void recursionBenchmark(benchmark::State &state, const BenchCase *c, Loop loop) {
  const BenchNetwork &net = networkOf(*c);
  const FloorSet floors = floorsOf(choiceOf(*c, loop).target);
  const std::size_t W = static_cast<std::size_t>(floors.lanes), L = static_cast<std::size_t>(net.L);
  // The first vector of lines (line 0 again for lanes past the last line).
  std::vector<double> a(static_cast<std::size_t>(net.Na) * W), num(numeratorRing * W), last(W);
  Divisor divisor = Divisor::dropped;
  for (std::size_t l = 0; l < W; ++l) {
    const std::size_t line = l < L ? l : 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(net.Na); ++k)
      a[k * W + l] = net.a[line + L * k];
    for (std::size_t n = 0; n < static_cast<std::size_t>(numeratorRing); ++n)
      num[n * W + l] = net.x[line * net.N + n];
    divisor = dearer(divisor, divisorOf(a[l]));
  }
  if (divisor != Divisor::divides)
    for (std::size_t l = 0; l < W; ++l) a[l] = exactReciprocal(a[l]);
  const long steps = 1 << 20;
  const RecursionRun run = {a.data(), divisor, num.data(), steps, last.data()};
  for (auto _ : state) floors.recursion(run, net.Na);
  // A chain that ran into subnormal values would time the divider's slow
  // path instead.
  for (double v : last)
    if (!std::isnormal(v)) state.SkipWithError("the chain ran into subnormal values");
  state.counters["per_sample"] = timePer(steps);
  // One multiply, Na - 2 adds and the subtraction.
  double sum = 0;
  if (chainFromLatencies(latenciesOf(floors), 1, net.Na - 1, divisor, &sum))
    state.counters["from_latencies"] = sum;
  state.SetLabel(divisor == Divisor::dropped      ? "a(j, 0) = 1: no division"
                 : divisor == Divisor::multiplies ? "a multiply for the division"
                                                  : "a division");
}

// The bytes a render must move, x read and Y and ysum written, once each
// and in order, whatever the kernel's pattern, in the widest vectors and
// with plain or streaming stores: into outputs already resident (warm), or
// into fresh zeroed outputs created and advised for huge pages as a cold
// call's are (their creation timed, their release not).
void memoryBenchmark(benchmark::State &state, const BenchCase *c, bool fresh, bool streaming) {
  const BenchNetwork &net = networkOf(*c);
  const FloorSet floors = widestFloors();
  const std::size_t N = static_cast<std::size_t>(net.N), count = N * net.L;
  const std::vector<double> zero(static_cast<std::size_t>(floors.lanes), 0.0);
  MemoryRun run = {net.x.data(), nullptr, nullptr, count, N, streaming, zero.data()};
  double *warmY = nullptr;
  std::vector<double> warmSum;
  if (!fresh) {
    warmY = static_cast<double *>(
        std::aligned_alloc(64, (count * sizeof(double) + 63) & ~std::size_t(63)));
    if (!warmY) {
      state.SkipWithError("no memory for Y");
      return;
    }
    for (std::size_t q = 0; q < count; ++q) warmY[q] = 0.0;  // resident
    warmSum.assign(N, 0.0);
    run.Y = warmY;
    run.ysum = warmSum.data();
  }
  const PageAdvice advice = systemPageAdvice();
  FreshOutputs outputs = {nullptr, nullptr, 0, 0};
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      releaseFreshOutputs(outputs);
      state.ResumeTiming();
      outputs = createFreshOutputs(net.N, net.L);
      if (!outputs.Y) {
        state.SkipWithError("could not map fresh outputs");
        break;
      }
      adviseHugePages(outputs.Y, outputs.bytesY, advice);
      adviseHugePages(outputs.ysum, outputs.bytesSum, advice);
      run.Y = outputs.Y;
      run.ysum = outputs.ysum;
    }
    floors.memory(run);
  }
  releaseFreshOutputs(outputs);
  std::free(warmY);
  state.counters["per_sample"] = timePer(net.N);
  state.SetLabel(std::string(floors.name) + (streaming ? ", streaming stores" : ", plain stores"));
}

// A block's history copied from one resident buffer to another, once, in
// the widest vectors: the state's bytes read and written at the machine's
// copy rate for a block of that size.
void stateBenchmark(benchmark::State &state, const BenchCase *c, bool streaming) {
  const BenchNetwork net = makeBenchCoefficients(*c);
  const FloorSet floors = widestFloors();
  const std::size_t length = delayNetworkHistoryLength(net.L, net.d.data(), net.Nb, net.Na);
  std::vector<double> from(length, 0.5), zero(static_cast<std::size_t>(floors.lanes), 0.0);
  double *to = static_cast<double *>(
      std::aligned_alloc(64, (length * sizeof(double) + 63) & ~std::size_t(63)));
  if (!to) {
    state.SkipWithError("no memory for the state");
    return;
  }
  for (std::size_t q = 0; q < length; ++q) to[q] = 0.0;  // resident
  const MemoryRun run = {from.data(), to, nullptr, length, 0, streaming, zero.data()};
  for (auto _ : state) floors.memory(run);
  std::free(to);
  state.counters["per_copy"] = timePer(1);
  state.counters["state_bytes"] = double(length * sizeof(double));
  state.SetLabel(std::string(floors.name) + (streaming ? ", streaming stores" : ", plain stores"));
}

// A line's loop-carried cycle. y(i, j) enters its own feedback sum at term
// k = j, the sum's later terms and the input sample x are added to it in
// order, and the s(i, j) that makes is first read by the numerator d_j + k0
// samples on, at term k0 (0, or 1 for a delay-0 line, whose term 0 reads x
// before the feedback is added; with Nb = 1 it has no cycle). From there
// the numerator's later terms, the subtraction of the recursion's sum and
// the division (nothing for a(j, 0) = 1, divisorOf) make
// y(i + d_j + k0, j). Every sum runs from +0 in
// increasing k and every operation rounds on its own, so no kernel can
// take an operation off it without changing a sum's order; its other
// operands are ready long before it needs them. A sum's first add, onto
// +0, is left out: it rounds nothing and only turns a -0 into +0 (in every
// mode but rounding downward), which a kernel can settle off the chain
// (bench/README.md), and without it the floor stays below any kernel
// whatever it does for that zero's sign. The line's own recursion, y(i - 1) to y(i), is a cycle too,
// but the recursion floor covers it.
struct ChainCycle {
  std::int32_t line, delay, samples;  // samples: one traversal's length
  std::int32_t feedbackAdds;          // the feedback's adds and x's
  std::int32_t numeratorAdds;         // the numerator's, before the subtraction
  double divisor;                     // a(j, 0)
  Divisor division;                   // what stands for the division by it

  std::int32_t adds() const { return feedbackAdds + numeratorAdds + 1; }
  // Whether this cycle is at least as slow per sample as `other`, whatever
  // the latencies of an add, a multiply and a division: no longer, with no
  // fewer adds (every cycle has two multiplies besides), and a division
  // where the other has one, a multiply for it where the other has that.
  bool atLeastAsSlowAs(const ChainCycle &other) const {
    return samples <= other.samples && adds() >= other.adds() && division <= other.division;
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
                      divisorOf(divisor)});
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
                             cycle.division == Divisor::divides ? cycle.divisor
                                                                : exactReciprocal(cycle.divisor)};
  double last = 1.0;
  const long steps = 1 << 17;
  const ChainRun run = {addends.data(), cycle.feedbackAdds, cycle.numeratorAdds,
                        factors,        cycle.division,     steps,
                        &last};
  for (auto _ : state) chainFloor(run);
  if (!std::isnormal(last)) state.SkipWithError("the chain ran into values that are not normal");
  state.counters["per_sample"] = timePer(double(steps) * cycle.samples);
  double sum = 0;
  if (chainFromLatencies(latenciesOf(scalarFloors()), 2, cycle.adds(), cycle.division, &sum))
    state.counters["from_latencies"] = sum / cycle.samples;
  state.SetLabel("line " + std::to_string(cycle.line) + ", delay " + std::to_string(cycle.delay) +
                 ": a cycle of " + std::to_string(cycle.samples) +
                 (cycle.samples == 1 ? " sample, " : " samples, ") +
                 (cycle.division == Divisor::multiplies ? "3 multiplies, " : "2 multiplies, ") +
                 std::to_string(cycle.adds()) + " adds" +
                 (cycle.division == Divisor::divides ? ", a division" : ""));
}

// Chains enough for a ratio of latency to interval: a whole number of
// cycles over a whole number of issues, so within a tenth of a whole
// number it is that number (the rest is the timer's noise).
std::int32_t peakCount(double chains) {
  const std::int32_t whole = static_cast<std::int32_t>(std::ceil(chains - 0.1));
  return std::max<std::int32_t>(1, std::min<std::int32_t>(mostPeakChains, whole));
}

// How the peak of one row is reached, from this processor's own timings:
// an operation's latency is one chain of it, its issue interval many
// independent chains of it (as many as the registers hold, up to 16), and
// keeping its units busy takes latency / interval chains in flight. The
// multiply-add peak runs equal numbers of both (a render needs as many of
// each), from the larger of those needs to one past what the registers
// hold beside the factor and the step, and keeps the fastest count. Where
// the registers hold too few chains to keep every unit busy (AVX2's 16),
// the units' own rate, one pair each larger interval, is faster still:
// the tables take the faster of the two.
struct PeakPlan {
  double mulLatency, addLatency, mulInterval, addInterval;  // seconds a vector operation
  std::int32_t needed, chains;
};

PeakPlan planPeak(const FloorSet &set) {
  PeakLoops loops(set);
  const double steps = double(PeakLoops::iterations);
  const std::int32_t wide = std::min<std::int32_t>(mostPeakChains, set.registers - 2);
  PeakPlan plan = {};
  const Latencies latency = latenciesOf(set);
  plan.mulLatency = latency.mul;
  plan.addLatency = latency.add;
  plan.mulInterval = loops.seconds(wide, 0) / (steps * wide);
  plan.addInterval = loops.seconds(0, wide) / (steps * wide);
  plan.needed = peakCount(std::max(plan.mulLatency / plan.mulInterval,
                                   plan.addLatency / plan.addInterval));
  const std::int32_t most =
      std::max(plan.needed, std::min<std::int32_t>(mostPeakChains, (set.registers - 2) / 2 + 1));
  double best = 1e30;
  for (std::int32_t k = plan.needed; k <= most; ++k) {
    const double perPair = loops.seconds(k, k) / (steps * k);
    if (perPair < best) {
      best = perPair;
      plan.chains = k;
    }
  }
  return plan;
}

void peakBenchmark(benchmark::State &state, std::int32_t target) {
  const FloorSet floors = floorsOf(target);
  static std::map<std::int32_t, PeakPlan> plans;
  if (plans.find(target) == plans.end()) plans[target] = planPeak(floors);
  const PeakPlan plan = plans[target];
  PeakLoops loops(floors);
  const PeakRun run = loops.run(plan.chains, plan.chains);
  for (auto _ : state) floors.peak(run);
  state.counters["per_pair"] =
      timePer(double(PeakLoops::iterations) * plan.chains * floors.lanes);
  // In ns a vector operation, and chains.
  state.counters["mul_latency"] = plan.mulLatency * 1e9;
  state.counters["add_latency"] = plan.addLatency * 1e9;
  state.counters["mul_interval"] = plan.mulInterval * 1e9;
  state.counters["add_interval"] = plan.addInterval * 1e9;
  state.counters["chains_needed"] = plan.needed;
  state.counters["chains"] = plan.chains;
  state.counters["lanes"] = floors.lanes;
  state.SetLabel(std::to_string(plan.chains) + " multiply and " + std::to_string(plan.chains) +
                 " add chains (latency / interval: " + std::to_string(plan.needed) + ")");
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
    if (loop.straightforward || c.order < 2 || c.order > mostRecursionTerms) continue;
    floorBenchmark(benchmark::RegisterBenchmark(
        ("floor/" + name + "/" + loop.name + "/recursion").c_str(), recursionBenchmark, &c, loop));
  }
  // The machine's, whatever ran: one set per case.
  for (bool fresh : {false, true})
    for (bool streaming : {false, true})
      floorBenchmark(benchmark::RegisterBenchmark(
          ("floor/" + name + "/memory/" + (fresh ? "fresh" : "warm") +
           (streaming ? ":streaming" : ":plain"))
              .c_str(),
          memoryBenchmark, &c, fresh, streaming));
  // Scalar whatever ran, so one per case.
  for (const ChainCycle &cycle : slowestCycles(makeBenchCoefficients(c)))
    floorBenchmark(benchmark::RegisterBenchmark(
        ("floor/" + name + "/chain/line:" + std::to_string(cycle.line)).c_str(), chainBenchmark,
        cycle));
  floorBenchmark(
      benchmark::RegisterBenchmark(("fresh_page/" + name).c_str(), freshPageBenchmark, &c));
}

void registerStateFloor(const BenchCase &c) {
  // Many copies a run: one takes microseconds.
  for (bool streaming : {false, true})
    timedAsHere(benchmark::RegisterBenchmark(("floor/" + caseName(c) + "/state" +
                                              (streaming ? ":streaming" : ":plain"))
                                                 .c_str(),
                                             stateBenchmark, &c, streaming),
                benchmark::kMicrosecond)
        ->Repetitions(5);
}
