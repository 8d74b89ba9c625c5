// quorvane_bench: the sample loop against the straightforward loop, side by
// side in one run, on 10 s of signal at 48 kHz. Google Benchmark times each
// render (outputs already zero and resident, as the host hands them over;
// scratch from malloc, as the host's allocator would give it), the best of
// a few repetitions of each loop, since a shared machine only ever slows a
// render down; a summary
// table in Markdown follows, with the speed-up, the multiply-add rate, the
// peak resident memory of one render of each kind, whether the two loops
// gave the same bits, and what bounds each case (see limits.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_network.h"
#include "delay_network.h"
#include "limits.h"
#include "peak_memory.h"
#include "straightforward_loop.h"

namespace {

typedef void (*Loop)(const double *, std::int32_t, std::int32_t, const std::int32_t *,
                     const double *, std::int32_t, const double *, std::int32_t,
                     const double *, double *, double *, DelayNetworkAllocate,
                     DelayNetworkRelease);

const BenchCase benchCases[] = {{4, 2}, {16, 2}, {64, 2}, {4, 4}, {16, 4}, {64, 4}};
const int caseCount = sizeof benchCases / sizeof benchCases[0];

// Repetitions of each loop's timing; the table takes the fastest of each.
const int repetitions = 3;

double fastest(const std::vector<double> &times) {
  return *std::min_element(times.begin(), times.end());
}

// The speed-up each case should reach.
double targetSpeedUp(const BenchCase &c) {
  if (c.order == 2) return c.L >= 16 ? 20.0 : 10.0;
  return 10.0;
}

struct CaseResult {
  double referenceSeconds = 0, fastSeconds = 0;
  bool compared = false, identical = false;
  PeakMemory fastMemory = {0, 0, false}, referenceMemory = {0, 0, false};
  bool limitsMeasured = false;
  CaseLimits limits;
};
CaseResult results[caseCount];

// One network at a time is kept (the 64-line ones take a quarter gigabyte),
// with the reference loop's outputs for comparing the fast loop's.
struct CurrentCase {
  int index = -1;
  std::unique_ptr<BenchNetwork> net;
  std::vector<double> referenceY, referenceSum;
} current;

const BenchNetwork &networkFor(int index) {
  if (current.index != index) {
    current.net.reset();
    current.referenceY.clear();
    current.referenceSum.clear();
    current.net.reset(new BenchNetwork(makeBenchNetwork(benchCases[index])));
    current.index = index;
  }
  return *current.net;
}

void *allocateScratch(std::size_t bytes) { return std::malloc(bytes); }
void releaseScratch(void *block) { std::free(block); }

bool sameBits(const std::vector<double> &p, const std::vector<double> &q) {
  if (p.size() != q.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const bool pn = p[i] != p[i], qn = q[i] != q[i];
    if (pn || qn) {
      if (pn != qn) return false;
    } else if (std::memcmp(&p[i], &q[i], sizeof(double)) != 0) {
      return false;
    }
  }
  return true;
}

void renderBenchmark(benchmark::State &state, int index, bool fast) {
  const BenchNetwork &net = networkFor(index);
  const Loop loop = fast ? runDelayNetwork : runStraightforward;
  std::vector<double> Y(static_cast<std::size_t>(net.N) * net.L, 0.0), ysum(net.N, 0.0);
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(ysum.data(), 0, ysum.size() * sizeof(double));  // sums add onto +0
    state.ResumeTiming();
    loop(net.x.data(), net.N, net.L, net.d.data(), net.b.data(), net.Nb,
         net.a.data(), net.Na, net.A.data(), Y.data(), ysum.data(),
         allocateScratch, releaseScratch);
    benchmark::ClobberMemory();
  }
  const double samples = net.N;
  // Time per sample only: the repetitions' statistics apply to counters too,
  // and the fastest of a rate would be its smallest. The table gives the
  // rates from the fastest render.
  state.counters["per_sample"] = benchmark::Counter(
      samples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (!fast) {
    current.referenceY = Y;
    current.referenceSum = ysum;
  } else if (!current.referenceY.empty()) {
    results[index].compared = true;
    results[index].identical = sameBits(Y, current.referenceY) && sameBits(ysum, current.referenceSum);
    if (!results[index].identical) state.SkipWithError("outputs differ from the straightforward loop");
  }
}

std::string caseName(const char *kind, const BenchCase &c) {
  return std::string(kind) + "/L:" + std::to_string(c.L) + "/order:" + std::to_string(c.order);
}

std::map<std::string, std::pair<int, bool>> &registered() {
  static std::map<std::string, std::pair<int, bool>> names;
  return names;
}

// The console output as usual, and each loop's fastest render kept for the
// table.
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
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      CaseResult &r = results[found->second.first];
      (found->second.second ? r.fastSeconds : r.referenceSeconds) = seconds;
    }
  }
};

std::string processorName() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line))
    if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
  return "unknown processor";
}

std::string nanoseconds(double ns) {
  if (ns != ns) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ns);
  return text;
}

// The largest floor and the share of the loop's time it accounts for.
std::string boundBy(const CaseResult &r) {
  if (!r.limitsMeasured) return "not measured";
  const double largest = largestLimitNs(r.limits);
  if (largest != largest) return "n/a";
  const double N = benchSeconds * benchSampleRate;
  char text[64];
  std::snprintf(text, sizeof text, "%s (%.0f %%)", largestLimit(r.limits),
                100.0 * largest / (r.fastSeconds * 1e9 / N));
  return text;
}

std::string megabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  return text;
}

void printSummary(const ArithmeticPeak *peak) {
  std::printf("\nMachine: %s\n\n", processorName().c_str());
  std::printf("| L | Nb = Na | reference ns/sample | quorvane ns/sample | speed-up (target) "
              "| real-time factor | multiply-adds/s | peak RSS | inputs + outputs + 10%% "
              "| reference peak RSS | same bits | recursion floor ns/sample "
              "| arithmetic floor ns/sample | memory floor ns/sample | what bounds it "
              "| loop runs |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int i = 0; i < caseCount; ++i) {
    const BenchCase &c = benchCases[i];
    const CaseResult &r = results[i];
    if (r.fastSeconds <= 0 || r.referenceSeconds <= 0) continue;
    const double N = benchSeconds * benchSampleRate;
    const double speedUp = r.referenceSeconds / r.fastSeconds;
    // The arguments' and outputs' sizes, without building the network.
    const double L = c.L, order = c.order;
    const double madds = L * (order + (order - 1) + L);
    const double in = 8.0 * (N * L + 2 * L * order + L * L) + 4.0 * L;
    const double out = 8.0 * (N * L + N);
    const double bound = 1.1 * (in + out);
    char line[768];
    std::snprintf(line, sizeof line,
                  "| %d | %d | %.1f | %.1f | %.1fx (%s %.0fx) | %.0f | %.2f G | %s%s | %s | %s | %s "
                  "| %s | %s | %s | %s | %s |\n",
                  c.L, c.order, r.referenceSeconds * 1e9 / N, r.fastSeconds * 1e9 / N, speedUp,
                  speedUp >= targetSpeedUp(c) ? "met" : "missed", targetSpeedUp(c),
                  benchSeconds / r.fastSeconds,
                  N * madds / r.fastSeconds / 1e9,
                  r.fastMemory.ok ? megabytes(r.fastMemory.peakBytes).c_str() : "n/a",
                  r.fastMemory.ok ? (r.fastMemory.peakBytes <= bound ? " (within)" : " (over)") : "",
                  megabytes(bound).c_str(),
                  r.referenceMemory.ok ? megabytes(r.referenceMemory.peakBytes).c_str() : "n/a",
                  r.compared ? (r.identical ? "yes" : "NO") : "not compared",
                  nanoseconds(r.limitsMeasured ? r.limits.recursionNs : NAN).c_str(),
                  nanoseconds(r.limitsMeasured ? r.limits.arithmeticNs : NAN).c_str(),
                  nanoseconds(r.limitsMeasured ? r.limits.memoryNs : NAN).c_str(),
                  boundBy(r).c_str(),
                  r.limitsMeasured ? (r.limits.path + ", " + r.limits.kernel).c_str() : "");
    std::fputs(line, stdout);
  }
  std::printf("\nPeak RSS is one render in a fresh child process (program, inputs, zeroed "
              "outputs and scratch included; a child's baseline before building anything "
              "was %s).\n",
              results[0].fastMemory.ok ? megabytes(results[0].fastMemory.baselineBytes).c_str()
                                       : "n/a");
  if (!peak) return;
  std::printf("\nFloors, each the best of %d short runs on this machine: recursion is one "
              "vector of lines' filter recursion alone (per output a multiply, Na-1 adds, a "
              "subtraction and a division, each waiting on the one before; the lines' chains "
              "run side by side, so it holds for any L); arithmetic is the "
              "L*(Nb + Na - 1 + L) multiply-add pairs per sample at the measured peak of "
              "separate %s multiplies and adds, %.1f G pairs/s; memory is reading x and "
              "writing Y once, a block of samples of each line at a time. Recursion and memory "
              "run in the vectors and with the stores of the loop's path for the case (last "
              "column). What bounds it names the largest floor and its share of the loop's "
              "time.\n",
              limitRuns, peak->path.c_str(), peak->pairsPerSecond / 1e9);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Memory first, while this process is still small: each child starts as
  // a copy of it.
  for (int i = 0; i < caseCount; ++i) {
    results[i].fastMemory = measurePeakMemory(benchCases[i], runDelayNetwork);
    results[i].referenceMemory = measurePeakMemory(benchCases[i], runStraightforward);
  }

  // Reference then fast for each case, so the fast render is checked
  // against the reference render just kept.
  for (int i = 0; i < caseCount; ++i) {
    for (int fast = 0; fast < 2; ++fast) {
      const std::string name = caseName(fast ? "quorvane" : "reference", benchCases[i]);
      registered()[name] = std::make_pair(i, fast != 0);
      benchmark::RegisterBenchmark(name.c_str(), renderBenchmark, i, fast != 0)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Repetitions(repetitions)
          ->ComputeStatistics("fastest", fastest)
          ->DisplayAggregatesOnly(true);
    }
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The floors of each case timed, last case first: its network is still
  // at hand.
  std::unique_ptr<ArithmeticPeak> peak;
  for (int i = caseCount - 1; i >= 0; --i) {
    if (results[i].fastSeconds <= 0) continue;
    if (!peak) peak.reset(new ArithmeticPeak(measureArithmeticPeak()));
    std::fprintf(stderr, "Measuring the floors of L = %d, Nb = Na = %d\n", benchCases[i].L,
                 benchCases[i].order);
    results[i].limits = measureLimits(networkFor(i), *peak);
    results[i].limitsMeasured = true;
  }
  printSummary(peak.get());
  benchmark::Shutdown();
  return 0;
}
