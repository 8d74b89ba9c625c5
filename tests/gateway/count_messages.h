// The first three of the nine messages, which judge only how many
// arguments and outputs a call has, for both functions' count tests.
#ifndef QUORVANE_TESTS_GATEWAY_COUNT_MESSAGES_H
#define QUORVANE_TESTS_GATEWAY_COUNT_MESSAGES_H

#include <vector>

#include "gateway_call.h"

const char *const tooManyInputs = "Too many inputs arguments.";
const char *const tooFewInputs = "At least 5 inputs required.";
const char *const tooManyOutputs = "Too many output arguments.";

// The sample network's arguments cut or padded (with 1 x 1 sevens) to count.
inline std::vector<HostArray> argumentsOfCount(int count) {
  std::vector<HostArray> args = argsFor(sampleNetwork(2, 4));
  while (int(args.size()) < count) args.push_back(realMatrix(1, 1, {7}));
  args.resize(count);
  return args;
}

inline void expectAllRefused(const std::vector<RefusalCase> &cases) {
  for (const RefusalCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<HostArray> args = c.args();
    EXPECT_TRUE(refusedWith(callModule(c.nlhs, args), c.message));
  }
}

#endif
