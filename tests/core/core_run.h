// Runs the sample loop under test on a network given in the reference's
// terms, through the recording scratch allocator, and compares its outputs
// with the reference loop's bit for bit.
#ifndef QUORVANE_TESTS_CORE_CORE_RUN_H
#define QUORVANE_TESTS_CORE_CORE_RUN_H

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/delay_network.h"
#include "reference_network.h"

struct CoreOutput {
  std::vector<double> Y;     // N x L
  std::vector<double> ysum;  // N, empty when the sum was not asked for
};

// Anything with runDelayNetwork's parameters: the public entry, or a test's
// wrapper around an internal one that forces a particular target.
typedef void (*DelayNetworkEntry)(const double *, std::int32_t, std::int32_t, const std::int32_t *,
                                  const double *, std::int32_t, const double *, std::int32_t,
                                  const double *, double *, double *, DelayNetworkAllocate,
                                  DelayNetworkRelease);

// Y and ysum start at +0 as the loop's contract asks; withSum false passes a
// null ysum. The scratch log is reset first and left for the caller to read.
CoreOutput runCore(const ReferenceNetwork &net, bool withSum, std::size_t misalignment = 0,
                   DelayNetworkEntry entry = runDelayNetwork);

// Bit-for-bit equality of the core's outputs with the reference's, naming
// the first differing element and the network's shape on failure.
::testing::AssertionResult sameOutputs(const ReferenceNetwork &net, const ReferenceOutput &want,
                                       const CoreOutput &got, bool withSum);

// Checks the scratch contract for the last run: exactly two allocations of
// 8*L*T bytes, released in the order they were taken, guards intact.
::testing::AssertionResult keptScratchContract(const ReferenceNetwork &net);

std::string describeNetwork(const ReferenceNetwork &net);

#endif
