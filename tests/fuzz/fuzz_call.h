// Runs one fuzz input as a call of the module in the stand-in host and
// judges it. A call may only
//   - return outputs of the right shape whose values match the reference
//     loop bit for bit, having left no scratch behind, or
//   - end with one of the module's messages, having created nothing, or
//   - end with the host's out-of-memory error, having handed nothing back;
// and it must never touch its arguments or misuse the host. Anything else
// is reported on stderr and aborts, which the fuzzer and the replay both
// count as a failure; the sanitizers catch the rest.
#ifndef QUORVANE_TESTS_FUZZ_FUZZ_CALL_H
#define QUORVANE_TESTS_FUZZ_FUZZ_CALL_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzcall {

// How the call ended: "returned", "outOfMemory", the manifest name of a
// module message (accepted_messages.h), or "skipped" when the input asks
// for more data than a fuzz run holds.
std::string runInput(const std::uint8_t *data, std::size_t size);

}  // namespace fuzzcall

#endif
