// libFuzzer's entry: every byte string is one call of the module.
#include <cstddef>
#include <cstdint>

#include "fuzz_call.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzzcall::runInput(data, size);
  return 0;
}
