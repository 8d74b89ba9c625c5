// What a call the module accepted must have been: a network the loop can
// run, and for quorvane_stream a state it can read. Reads the network off the decoded arguments for the reference loop,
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

// For a stream call: empty when its sixth argument is a state the module
// may take (none, an empty double array, or a state the module made, as
// made or with only a NaN's payload changed), otherwise what is wrong with
// it. made is the made state after its change (madeLength elements, null
// when the module made none), madeBefore the changed element before.
std::string acceptedState(const CallPlan &call, const double *made, std::uint64_t madeLength,
                          double madeBefore);

}  // namespace fuzzcall

#endif
