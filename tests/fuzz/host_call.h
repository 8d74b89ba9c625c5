// Valid networks as host arrays, one call of the tested entry point, and
// the comparison of what it handed back with the reference loop.
#ifndef QUORVANE_TESTS_FUZZ_HOST_CALL_H
#define QUORVANE_TESTS_FUZZ_HOST_CALL_H

#include <gtest/gtest.h>

#include <vector>

#include "reference_network.h"
#include "standin_arrays.h"

// A runnable network whose values (signal, coefficients, gains, delays)
// follow from `seed`, so that networks made from different seeds differ.
ReferenceNetwork seededNetwork(int L, int N, int Nb, int Na, unsigned seed);

// x, m (as an L x 1 column), b, a and A of `net`, as fresh host arrays.
std::vector<HostArray> argumentsOf(const ReferenceNetwork &net);

struct HostCall {
  StandinCallResult host{};
  std::vector<HostArray> outputs;  // max(nlhs, 1) slots, empty ones null
};

HostCall callTested(int nlhs, const std::vector<HostArray> &args,
                    const StandinCallOptions *options = nullptr);

// Returned, left no scratch or stray array behind, misused nothing, and Y
// (and ysum when nlhs is 2) match the reference loop bit for bit.
::testing::AssertionResult matchesReference(const HostCall &call, int nlhs,
                                            const ReferenceNetwork &net);

// Ended with the host's out-of-memory error, handing nothing back.
::testing::AssertionResult endedOutOfMemory(const HostCall &call);

#endif
