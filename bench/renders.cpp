/*
 * Registers and runs the timed benchmarks: long renders, warm or cold, and small calls. Both kinds
 * end in report, which takes the choice the loop reported and the outputs it left, records and
 * labels the one and checks the bits of the other. Scratch for the long renders depends on a
 * global kind, so renderBenchmark selects it before the first render and sets it back to kept
 * after the last.
 */
#include "bench/renders.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "bench/current_case.h"
#include "bench/fastest.h"
#include "bench/fresh_pages.h"
#include "bench/peak_memory.h"
#include "bench/scratch.h"

namespace {

// Measured once for each case and loop, whatever the repetitions.
PeakMemory peakMemoryOf(const BenchCase &c, const Loop &loop) {
  // Keyed by the case's address, so cases must stay where they are while benchmarks run. A failed
  // measurement is stored too and not tried again.
  static std::map<std::pair<const BenchCase *, std::string>, PeakMemory> measured;
  const auto key = std::make_pair(&c, loop.name);
  const auto found = measured.find(key);
  if (found != measured.end()) return found->second;
  return measured[key] = measurePeakMemory(c, loop);
}

// After a benchmark's last call: what ran, and whether its outputs have the
// straightforward loop's bits.
void report(benchmark::State &state, const BenchCase &c, const Loop &loop, const KernelChoice &ran,
            const double *Y, const double *ysum) {
  recordChoice(c, loop, ran);
  state.SetLabel(describe(ran));
  if (!sameAsStraightforward(c, Y, ysum))
    state.SkipWithError("outputs differ from the straightforward loop");
  else state.counters["same_bits"] = 1;
}

void renderBenchmark(benchmark::State &state, const BenchCase *c, Loop loop, bool cold) {
  const BenchNetwork &net = networkOf(*c);
  std::vector<double> warmY, warmSum;
  if (!cold) {
    // Writing the zeros here makes the pages resident before any timing starts.
    warmY.assign(static_cast<std::size_t>(net.N) * net.L, 0.0);
    warmSum.assign(static_cast<std::size_t>(net.N), 0.0);
  }
  // The first cold iteration hands this empty record to releaseFreshOutputs, as does every warm
  // run at its end.
  FreshOutputs fresh = {nullptr, nullptr, 0, 0};
  double *Y = warmY.data(), *ysum = warmSum.data();
  KernelChoice ran = {};
  useScratch(cold ? ScratchKind::fresh : ScratchKind::kept);
  for (auto _ : state) {
    state.PauseTiming();
    // Outputs are released at the start of the next iteration, not at the end of their own, so the
    // last render's are still mapped for the page counts and the comparison after the loop.
    if (cold) releaseFreshOutputs(fresh);                        // the previous render's
    else std::memset(ysum, 0, warmSum.size() * sizeof(double));  // sums add onto +0
    // Reset for each render, so that the count read after the loop is the last render's alone.
    resetScratchPagesTouched();
    state.ResumeTiming();
    if (cold) {
      // Creating the outputs is part of the host's call, so it is timed;
      // releasing them is not. The scratch is created and released inside
      // the call, so both are timed.
      fresh = createFreshOutputs(net.N, net.L);
      if (!fresh.Y) {
        state.SkipWithError("could not map fresh outputs");
        // The error set here also keeps the block after the loop from reading outputs that were
        // never made.
        break;
      }
      Y = fresh.Y;
      ysum = fresh.ysum;
    }
    ran = render(loop, net, Y, ysum, allocateScratch, releaseScratch);
    // Makes the compiler treat the outputs as read, so that it cannot drop the stores.
    benchmark::ClobberMemory();
  }
  useScratch(ScratchKind::kept);
  if (state.iterations() > 0 && !state.error_occurred()) {
    state.counters["per_sample"] = timePer(net.N);
    if (cold)
      state.counters["fresh_pages"] = double(residentPages(fresh.Y, fresh.bytesY)) +
                                      double(residentPages(fresh.ysum, fresh.bytesSum)) +
                                      double(scratchPagesTouched());
    report(state, *c, loop, ran, Y, ysum);
  }
  // Only now, since Y and ysum still point into these pages while report compares them.
  releaseFreshOutputs(fresh);
  // The peak is that of the module's own choice and of the yardstick.
  if (!cold && (loop.straightforward || loop.asked == fastestTarget)) {
    const PeakMemory peak = peakMemoryOf(*c, loop);
    if (peak.ok) {
      state.counters["peak_rss"] = peak.peakBytes;
      state.counters["child_baseline_rss"] = peak.baselineBytes;
    }
  }
}

void smallCalls(benchmark::State &state, const BenchCase *c, Loop loop) {
  const BenchNetwork &net = networkOf(*c);
  const std::size_t count = static_cast<std::size_t>(net.N) * net.L;
  KernelChoice ran = {};
  for (auto _ : state) {
    double *Y = static_cast<double *>(std::calloc(count, sizeof(double)));
    double *ysum = static_cast<double *>(std::calloc(net.N, sizeof(double)));
    if (!Y || !ysum) std::abort();
    ran = render(loop, net, Y, ysum, allocateFromHeap, std::free);
    benchmark::ClobberMemory();
    std::free(Y);
    std::free(ysum);
  }
  // The timed calls have freed their outputs, so one more untimed render makes a pair to compare;
  // the label still comes from the last timed call.
  std::vector<double> Y(count, 0.0), ysum(net.N, 0.0);
  render(loop, net, Y.data(), ysum.data(), allocateFromHeap, std::free);
  report(state, *c, loop, ran, Y.data(), ysum.data());
}

}  // namespace

// The benchmarks keep the address of c but a copy of each loop, so c must outlive the run while
// the list of loops need not.
void registerRenders(const BenchCase &c, const std::vector<Loop> &loops) {
  for (const Loop &loop : loops)
    for (bool cold : {false, true})
      timedAsHere(
          benchmark::RegisterBenchmark(
              ("render/" + caseName(c) + "/" + loop.name + (cold ? "/cold" : "/warm")).c_str(),
              renderBenchmark, &c, loop, cold),
          benchmark::kMillisecond);
}

void registerSmallCalls(const BenchCase &c, const std::vector<Loop> &loops) {
  for (const Loop &loop : loops)
    timedAsHere(benchmark::RegisterBenchmark(("small/" + caseName(c) + "/" + loop.name).c_str(),
                                             smallCalls, &c, loop),
                benchmark::kNanosecond);
}
