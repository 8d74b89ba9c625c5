// Replays corpus entries without fuzzing: each file is run once through the
// same call and judgement as in the fuzzer, and when an expected outcome is
// given (as the corpus manifest records it) the call must end that way.
//
//   quorvane_fuzz_replay FILE [EXPECTED]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_call.h"

int main(int argc, char **argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FILE [EXPECTED]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const std::string outcome = fuzzcall::runInput(bytes.data(), bytes.size());
  std::printf("%s: %s\n", argv[1], outcome.c_str());
  if (argc == 3 && outcome != argv[2]) {
    std::fprintf(stderr, "expected %s\n", argv[2]);
    return 1;
  }
  return 0;
}
