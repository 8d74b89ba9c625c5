// quorvane_bench: the sample loop against the straightforward loop, side by
// side in one run, on 10 s of signal at 48 kHz. Google Benchmark times each
// render twice over, both loops alike:
//   warm  one Y and ysum reused for every render, already zero and resident,
//         and the same two scratch blocks (scratch.h): the loop's own work;
//   cold  Y, ysum and scratch created for each render as a host creates
//         memory for a call: zeroed pages never touched before, so the
//         render's first write to each pays for the system handing it over.
// Each kind is the best of a few repetitions, since a shared machine only
// ever slows a render down. Summary tables in Markdown follow (results.h).
//
//   --also-path=NAME  time the named vector path too, beside the module's
//                     own choice (AVX2 is added by itself where the
//                     processor has a wider path)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_network.h"
#include "fresh_pages.h"
#include "limits.h"
#include "loop_paths.h"
#include "peak_memory.h"
#include "results.h"
#include "scratch.h"
#include "straightforward_loop.h"

namespace {

double fastest(const std::vector<double> &times) {
  return *std::min_element(times.begin(), times.end());
}

BenchResults results;

// One network at a time is kept (the 64-line ones take a quarter gigabyte),
// with the straightforward loop's warm outputs for checking every other
// render of it.
struct CurrentCase {
  int index = -1;
  std::unique_ptr<BenchNetwork> net;
  std::vector<double> referenceY, referenceSum;
} current;

const BenchNetwork &networkFor(int index) {
  if (current.index != index) {
    current.net.reset();
    freeKeptScratch();
    current.referenceY.clear();
    current.referenceSum.clear();
    current.net.reset(new BenchNetwork(makeBenchNetwork(benchCases()[index])));
    current.index = index;
  }
  return *current.net;
}

bool sameBits(const double *p, const std::vector<double> &q) {
  for (std::size_t i = 0; i < q.size(); ++i) {
    const bool pn = p[i] != p[i], qn = q[i] != q[i];
    if (pn || qn) {
      if (pn != qn) return false;
    } else if (std::memcmp(&p[i], &q[i], sizeof(double)) != 0) {
      return false;
    }
  }
  return true;
}

void renderReference(const BenchNetwork &net, double *Y, double *ysum) {
  runStraightforward(net.x.data(), net.N, net.L, net.d.data(), net.b.data(), net.Nb,
                     net.a.data(), net.Na, net.A.data(), Y, ysum, allocateScratch,
                     releaseScratch);
}

void renderModule(const BenchNetwork &net, double *Y, double *ysum) {
  renderOn("", net, Y, ysum, allocateScratch, releaseScratch);
}

// Which benchmark is which: the case, the row (-1 for the straightforward
// loop) and the kind of outputs.
struct Timed {
  int caseIndex, row;
  bool cold;
};

std::map<std::string, Timed> &registered() {
  static std::map<std::string, Timed> names;
  return names;
}

Timing &timingOf(const Timed &t) {
  if (t.row < 0) {
    CaseResult &c = results.cases[t.caseIndex];
    return t.cold ? c.referenceCold : c.referenceWarm;
  }
  RowResult &r = results.rows[t.row];
  return t.cold ? r.cold : r.warm;
}

void renderBenchmark(benchmark::State &state, Timed timed) {
  const BenchNetwork &net = networkFor(timed.caseIndex);
  const std::size_t count = static_cast<std::size_t>(net.N) * net.L;
  const std::string path = timed.row < 0 ? "" : results.rows[timed.row].path;
  std::vector<double> warmY, warmSum;
  if (!timed.cold) {
    warmY.assign(count, 0.0);
    warmSum.assign(static_cast<std::size_t>(net.N), 0.0);
  }
  FreshOutputs fresh = {nullptr, nullptr, 0, 0};
  double *Y = warmY.data(), *ysum = warmSum.data();
  LoopRun ran;
  useScratch(timed.cold ? ScratchKind::fresh : ScratchKind::kept);
  for (auto _ : state) {
    state.PauseTiming();
    if (timed.cold) {
      releaseFreshOutputs(fresh);  // the previous render's
      Y = ysum = nullptr;
    } else {
      std::memset(ysum, 0, warmSum.size() * sizeof(double));  // sums add onto +0
    }
    resetScratchPagesTouched();
    state.ResumeTiming();
    if (timed.cold) {
      // Creating the outputs is part of the host's call, so it is timed;
      // releasing them is not. The scratch is created and released inside
      // the call, so both are timed.
      fresh = createFreshOutputs(net.N, net.L);
      if (!fresh.Y) {
        state.SkipWithError("could not map fresh outputs");
        break;
      }
      Y = fresh.Y;
      ysum = fresh.ysum;
    }
    if (timed.row < 0) renderReference(net, Y, ysum);
    else ran = renderOn(path, net, Y, ysum, allocateScratch, releaseScratch);
    benchmark::ClobberMemory();
  }
  // Time per sample only: the repetitions' statistics apply to counters too,
  // and the fastest of a rate would be its smallest. The tables give the
  // rates from the fastest render.
  state.counters["per_sample"] = benchmark::Counter(
      net.N, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  Timing &timing = timingOf(timed);
  useScratch(ScratchKind::kept);
  if (timed.cold && fresh.Y)
    timing.pagesTouched = double(residentPages(fresh.Y, fresh.bytesY)) +
                          double(residentPages(fresh.ysum, fresh.bytesSum)) +
                          double(scratchPagesTouched());
  if (Y && state.iterations() > 0) {
    if (timed.row < 0 && !timed.cold) {
      current.referenceY.assign(Y, Y + count);
      current.referenceSum.assign(ysum, ysum + net.N);
    } else if (!current.referenceY.empty()) {
      const bool same = sameBits(Y, current.referenceY) && sameBits(ysum, current.referenceSum);
      // Every repetition must agree.
      timing.identical = (timing.compared ? timing.identical : true) && same;
      timing.compared = true;
      if (!same) state.SkipWithError("outputs differ from the straightforward loop");
    }
    if (timed.row >= 0 && !timed.cold) {
      results.rows[timed.row].ran = ran;
      results.rows[timed.row].ranKnown = true;
    }
  }
  releaseFreshOutputs(fresh);
}

// The console output as usual, and each loop's fastest render kept for the
// tables.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "fastest" ||
          run.error_occurred)
        continue;
      const auto found = registered().find(run.run_name.function_name);
      if (found == registered().end()) continue;
      timingOf(found->second).seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
};

void registerRender(const std::string &name, const Timed &timed) {
  registered()[name] = timed;
  benchmark::RegisterBenchmark(name.c_str(), renderBenchmark, timed)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(minSeconds)
      ->Repetitions(repetitions)
      ->ComputeStatistics("fastest", fastest)
      ->DisplayAggregatesOnly(true);
}

// Takes this program's own options out of argv; false on a bad one.
bool takeOptions(int *argc, char **argv, std::vector<std::string> *paths) {
  const std::string option = "--also-path=";
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = argv[i];
    if (arg.compare(0, option.size(), option) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string name = arg.substr(option.size());
    if (!runsAsItself(name)) {
      std::fprintf(stderr, "quorvane_bench: %s is not a vector path this processor runs\n",
                   name.c_str());
      return false;
    }
    if (std::find(paths->begin(), paths->end(), name) == paths->end()) paths->push_back(name);
  }
  *argc = kept;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
#if defined(__aarch64__) || defined(__arm__)
  // The speed targets are set for x86-64 processors; an arm64 build has
  // none to judge, and figures from an emulated one would say nothing.
  (void)argc;
  (void)argv;
  std::printf("quorvane_bench: no performance target is set for arm64; nothing is timed.\n");
  return 0;
#else
  std::vector<std::string> paths = narrowerPathsWorthTiming();
  if (!takeOptions(&argc, argv, &paths)) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::vector<BenchCase> &cases = benchCases();
  const int caseCount = static_cast<int>(cases.size());
  results.cases.resize(cases.size());
  for (int i = 0; i < caseCount; ++i) {
    std::vector<std::string> settings(1, "");
    settings.insert(settings.end(), paths.begin(), paths.end());
    for (const std::string &path : settings) {
      RowResult row;
      row.caseIndex = i;
      row.path = path;
      results.rows.push_back(row);
    }
  }

  // Memory first, while this process is still small: each child starts as
  // a copy of it.
  for (int i = 0; i < caseCount; ++i) {
    results.cases[i].memory = measurePeakMemory(cases[i], renderModule);
    results.cases[i].referenceMemory = measurePeakMemory(cases[i], renderReference);
  }

  // The straightforward loop first for each case, so every other render is
  // checked against the outputs it just kept.
  for (int r = 0, i = 0; i < caseCount; ++i) {
    for (int cold = 0; cold < 2; ++cold)
      registerRender("reference/" + caseName(cases[i]) + (cold ? "/cold" : "/warm"),
                     {i, -1, cold != 0});
    for (; r < static_cast<int>(results.rows.size()) && results.rows[r].caseIndex == i; ++r) {
      const std::string loop =
          results.rows[r].path.empty() ? "quorvane" : "quorvane-" + results.rows[r].path;
      for (int cold = 0; cold < 2; ++cold)
        registerRender(loop + "/" + caseName(cases[i]) + (cold ? "/cold" : "/warm"),
                       {i, r, cold != 0});
    }
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The floors of each row timed, last case first: its network is still at
  // hand.
  for (int r = static_cast<int>(results.rows.size()) - 1; r >= 0; --r) {
    RowResult &row = results.rows[r];
    if (row.warm.seconds <= 0 || !row.ranKnown) continue;
    if (!results.peakMeasured) {
      results.peak = measureArithmeticPeak();
      results.peakMeasured = true;
    }
    const BenchCase &c = cases[row.caseIndex];
    std::fprintf(stderr, "Measuring the floors of %s%s\n", caseName(c).c_str(),
                 row.path.empty() ? "" : (" on " + row.path).c_str());
    row.limits = measureLimits(c, networkFor(row.caseIndex), row.ran, results.peak);
    row.limitsMeasured = true;
    CaseResult &cr = results.cases[row.caseIndex];
    if (cr.freshPageSeconds == 0 && cr.referenceCold.seconds > 0)
      cr.freshPageSeconds = freshPageSeconds(static_cast<std::size_t>(outputBytes(c)), limitRuns);
  }
  printSummary(results);
  benchmark::Shutdown();
  return 0;
#endif
}
