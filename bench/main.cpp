// quorvane_bench: the sample loop against the straightforward loop, side by
// side in one run, through Google Benchmark: renders (renders.h), small
// calls, and the floors that bound them (floors/floors.h). Every render is
// checked bit for bit against the straightforward loop and labelled with
// what ran, as the call reported it. tables.py turns the JSON output
// (--benchmark_out=FILE --benchmark_out_format=json) into Markdown tables.
//
//   --also-target=NAME  time quorvane on the named target row too, beside
//                       the module's own choice (AVX2 is added unasked
//                       where the processor has a wider target)
//
// Each benchmark is repeated (3 times unless --benchmark_repetitions says
// otherwise), each repetition at least 0.3 s of calls or one call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_network.h"
#include "bench/blocks.h"
#include "bench/floors/floors.h"
#include "bench/fresh_pages.h"
#ifdef QUORVANE_BENCH_HOST_CALLS
#include "bench/host_calls.h"
#endif
#include "bench/loops.h"
#include "bench/page_floor.h"
#include "bench/peak_memory.h"
#include "bench/renders.h"

#if !defined(__aarch64__) && !defined(__arm__)
namespace {

std::string processorName() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line))
    if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
  return "unknown processor";
}

}  // namespace
#endif

int main(int argc, char **argv) {
  int status = 0;
  if (runAsPeakMemoryChild(argc, argv, &status)) return status;
#if defined(__aarch64__) || defined(__arm__)
  // The speed targets are set for x86-64 processors; an arm64 build has
  // none to judge, and figures from an emulated one would say nothing.
  std::printf("quorvane_bench: no performance target is set for arm64; nothing is timed.\n");
  return 0;
#else
  std::vector<Loop> loops;
  if (!loopsToTime(&argc, argv, &loops)) return 1;
  // The defaults first, so that the same flags given on the command line
  // win.
  std::vector<char *> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=3", minTime[] = "--benchmark_min_time=0.3",
       aggregates[] = "--benchmark_display_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, minTime, aggregates});
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  benchmark::AddCustomContext("processor", processorName());
  const Target *widest = widestTarget();
  benchmark::AddCustomContext("widest_target", widest ? widest->name : "none");
  benchmark::AddCustomContext("sample_rate", std::to_string(benchSampleRate));
  benchmark::AddCustomContext("render_samples", std::to_string(benchSamples));
  benchmark::AddCustomContext("page_bytes", std::to_string(pageBytes()));
  for (const BenchCase &c : renderCases())
    benchmark::AddCustomContext("delays " + caseName(c), delaysText(c));

  registerPeak(loops);
  registerPageFloors();
#ifdef QUORVANE_BENCH_HOST_CALLS
  const bool hostCalls = loadHostModule();
#endif
  for (const BenchCase &c : smallCallCases()) registerSmallCalls(c, loops);
  for (const BenchCase &c : renderCases()) {
    registerRenders(c, loops);
#ifdef QUORVANE_BENCH_HOST_CALLS
    for (const Loop &loop : loops)
      if (hostCalls && !loop.straightforward && loop.asked == fastestTarget)
        registerHostCall(c, loop);
#endif
    registerFloors(c, loops);
    if (rendersInBlocks(c)) {
      registerBlocks(c, loops);
      registerStateFloor(c);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
#endif
}
