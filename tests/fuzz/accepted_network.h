// What a call the module accepted must have been: a network the loop can
// run. Reads the network off the decoded arguments for the reference loop,
// and names the first way in which they are no such network.
#ifndef QUORVANE_TESTS_FUZZ_ACCEPTED_NETWORK_H
#define QUORVANE_TESTS_FUZZ_ACCEPTED_NETWORK_H

#include <string>

#include "call_plan.h"
#include "reference_network.h"

namespace fuzzcall {

// Fills `net` from the call's first five arguments (x's real part only).
// Returns an empty string when they form a runnable network, otherwise what
// is wrong with them, and `net` is then incomplete.
std::string acceptedNetwork(const CallPlan &call, ReferenceNetwork &net);

}  // namespace fuzzcall

#endif
