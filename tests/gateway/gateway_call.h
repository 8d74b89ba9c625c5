// Calling the real module through the stand-in host, and judging a call:
// refused with a given message, or run cleanly to a result that matches the
// reference loop bit for bit.
#ifndef QUORVANE_TESTS_GATEWAY_CALL_H
#define QUORVANE_TESTS_GATEWAY_CALL_H

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "reference_network.h"
#include "standin_arrays.h"

// The module's entry point, loaded once before the tests run.
StandinEntry moduleEntry();
void setModuleEntry(StandinEntry entry);

struct ModuleCall {
  int nlhs = 0;
  StandinCallResult host{};
  std::vector<HostArray> outputs;  // max(nlhs, 1) slots, empty ones null
};

ModuleCall callModule(int nlhs, const std::vector<const mxArray *> &args,
                      const StandinCallOptions *options = nullptr);
inline ModuleCall callModule(int nlhs, const std::vector<HostArray> &args,
                             const StandinCallOptions *options = nullptr) {
  return callModule(nlhs, handles(args), options);
}

// Ended by the module's own error with exactly `message`, having created
// no output and misused nothing; the host reclaimed whatever scratch it took.
::testing::AssertionResult refusedWith(const ModuleCall &call, const char *message);

// Returned normally with every output slot the caller asked for filled,
// having released all its scratch (the delay array and the loop's two
// buffers: three blocks) and created nothing it did not hand back.
::testing::AssertionResult ranCleanly(const ModuleCall &call);

// Ended by the host's own "Out of memory." inside a host call, with no
// output handed back and nothing misused.
::testing::AssertionResult endedByHost(const ModuleCall &call);

// ranCleanly, and Y (and ysum when nlhs is 2) have the reference's shapes
// and bits.
::testing::AssertionResult matchesReference(const ModuleCall &call, const ReferenceNetwork &net);

// The five arguments of `net`, with m as an L x 1 column of its delays.
std::vector<HostArray> argsFor(const ReferenceNetwork &net);

// A small valid network of L lines and N samples with non-trivial values
// (every gain, coefficient and delay distinct), for tests that vary one
// thing about an otherwise good call.
ReferenceNetwork sampleNetwork(int L, int N, int Nb = 2, int Na = 2);

// The arguments of sampleNetwork(2, 4) with one or two of them replaced.
std::vector<HostArray> sampleArgsWith(int index, HostArray replacement);
std::vector<HostArray> sampleArgsWith(int i, HostArray ri, int k, HostArray rk);

// A rows x cols complex double matrix of ones with imaginary part -1.
HostArray complexOnes(int rows, int cols);

// One row of a table of calls that must be refused.
struct RefusalCase {
  const char *what;
  int nlhs;
  std::function<std::vector<HostArray>()> args;
  const char *message;
};

#endif
