/*
 * Times first writes to freshly mapped memory, registered for three sizes with and without
 * huge-page advice. Mapping and unmapping fall outside the timer, so a repetition's single
 * iteration measures the advice, if any, and the stores.
 */
#include "bench/page_floor.h"

#include <cstddef>
#include <string>

#include "bench/fastest.h"
#include "bench/fresh_pages.h"
#include "core/huge_pages.h"

namespace {

void pageFloor(benchmark::State &state, std::size_t megabytes, bool huge) {
  const std::size_t bytes = megabytes << 20, offset = 16;
  // Doubles per page, so the loop stores once a page: with 4096-byte pages the step is 512, and 4
  // MB takes 1024 stores.
  const std::size_t step = pageBytes() / sizeof(double);
  const PageAdvice advice = huge ? systemPageAdvice() : nullptr;
  // Starts true for plain pages, which ask for no advice, so the check after the loop can fail
  // only a huge run.
  bool taken = !huge;
  for (auto _ : state) {
    state.PauseTiming();
    // The extra 16 bytes keep the shifted data inside the mapping.
    char *block = static_cast<char *>(freshPages(bytes + offset));
    if (!block) {
      state.SkipWithError("could not map fresh pages");
      break;
    }
    state.ResumeTiming();
    double *data = reinterpret_cast<double *>(block + offset);
    if (huge) taken = adviseHugePages(data, bytes, advice).taken;
    // Volatile: each store must reach its page, though it only writes the
    // +0 already there.
    volatile double *p = data;
    for (std::size_t q = 0; q < bytes / sizeof(double); q += step) p[q] = 0.0;
    state.PauseTiming();
    releasePages(block, bytes + offset);
    state.ResumeTiming();
  }
  if (!taken) state.SkipWithError("the system refused the huge-page advice");
  state.counters["per_megabyte"] = timePer(double(megabytes));
}

}  // namespace

void registerPageFloors() {
  for (std::size_t megabytes : {4, 64, 256})
    for (bool huge : {false, true})
      timedAsHere(
          benchmark::RegisterBenchmark(
              ("fresh_pages/MB:" + std::to_string(megabytes) + (huge ? "/huge" : "/4k")).c_str(),
              pageFloor, megabytes, huge),
          benchmark::kMillisecond)
          ->Iterations(1)
          ->Repetitions(5);
}
