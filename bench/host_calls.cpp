#include "bench/host_calls.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/current_case.h"
#include "bench/fastest.h"
#include "module_loader.h"
#include "standin_host.h"

namespace {

StandinEntry entry = nullptr;

// The five arguments as host arrays, made once a case.
struct HostArguments {
  mxArray *args[5];
  explicit HostArguments(const BenchNetwork &net) {
    std::vector<double> m(net.d.begin(), net.d.end());
    args[0] = standinNewDoubleMatrix(net.N, net.L, net.x.data(), nullptr);
    args[1] = standinNewDoubleMatrix(1, net.L, m.data(), nullptr);
    args[2] = standinNewDoubleMatrix(net.L, net.Nb, net.b.data(), nullptr);
    args[3] = standinNewDoubleMatrix(net.L, net.Na, net.a.data(), nullptr);
    args[4] = standinNewDoubleMatrix(net.L, net.L, net.A.data(), nullptr);
  }
  ~HostArguments() {
    for (mxArray *a : args) standinDestroyArray(a);
  }
  HostArguments(const HostArguments &) = delete;
  HostArguments &operator=(const HostArguments &) = delete;
};

void destroyOutputs(mxArray *out[2]) {
  standinDestroyArray(out[0]);
  standinDestroyArray(out[1]);
  out[0] = out[1] = nullptr;
}

void hostCall(benchmark::State &state, const BenchCase *c, Loop quorvane) {
  const BenchNetwork &net = networkOf(*c);
  const HostArguments in(net);
  // The stand-in's own limit on a call's memory is far above any case.
  StandinCallOptions options = {0, 0, 1ull << 40};
  mxArray *out[2] = {nullptr, nullptr};
  for (auto _ : state) {
    state.PauseTiming();
    destroyOutputs(out);  // the previous call's
    state.ResumeTiming();
    const StandinCallResult result = standinCall(entry, 2, out, 5, in.args, &options);
    benchmark::ClobberMemory();
    if (!result.ok) {
      state.SkipWithError(result.message);
      break;
    }
  }
  if (state.iterations() > 0 && !state.error_occurred()) {
    state.counters["per_sample"] = timePer(net.N);
    // What ran, as this same chooser decides it in the benchmark's own
    // process: the module cannot report it through its interface.
    state.SetLabel(describe(choiceOf(*c, quorvane)));
    if (!sameAsStraightforward(*c, static_cast<const double *>(standinRealData(out[0])),
                               static_cast<const double *>(standinRealData(out[1]))))
      state.SkipWithError("outputs differ from the straightforward loop");
    else state.counters["same_bits"] = 1;
  }
  destroyOutputs(out);
}

}  // namespace

bool loadHostModule() {
  std::string error;
  entry = loadModuleEntry(QUORVANE_BENCH_MODULE, "mexFunction", &error);
  if (!entry) std::fprintf(stderr, "quorvane_bench: no host calls timed: %s\n", error.c_str());
  // MATLAB's mxMalloc hands out memory as it comes; the stand-in fills it
  // with a pattern for the tests unless told not to.
  setenv("QUORVANE_STANDIN_SCRATCH", "uninit", 1);
  return entry != nullptr;
}

void registerHostCall(const BenchCase &c, const Loop &quorvane) {
  timedAsHere(benchmark::RegisterBenchmark(("host/" + caseName(c) + "/quorvane").c_str(), hostCall,
                                           &c, quorvane),
              benchmark::kMillisecond);
}
