// The counts, judged before any argument and in this order: quorvane takes
// up to 7 arguments (the last two never read) and 2 outputs,
// quorvane_stream (its program built with QUORVANE_TESTS_STREAM) up to 6
// arguments, the sixth its state, and 3 outputs.
#include <string>
#include <vector>

#include "gateway_call.h"

namespace {

#if defined(QUORVANE_TESTS_STREAM)
const int mostInputs = 6, mostOutputs = 3;
#else
const int mostInputs = 7, mostOutputs = 2;
#endif

const char *const tooManyInputs = "Too many inputs arguments.";
const char *const tooFewInputs = "At least 5 inputs required.";
const char *const tooManyOutputs = "Too many output arguments.";

// The sample network's arguments cut or padded (with 1 x 1 sevens) to count.
std::vector<HostArray> argumentsOfCount(int count) {
  std::vector<HostArray> args = argsFor(sampleNetwork(2, 4));
  while (int(args.size()) < count) args.push_back(realMatrix(1, 1, {7}));
  args.resize(count);
  return args;
}

TEST(MessageOrder, CountsComeFirst) {
  struct Case {
    int nrhs, nlhs;
    const char *message;
  };
  const Case cases[] = {
      {mostInputs + 1, mostOutputs + 1, tooManyInputs},
      {mostInputs + 1, 1, tooManyInputs},
      {4, mostOutputs + 1, tooFewInputs},
      {0, 0, tooFewInputs},
      {5, mostOutputs + 1, tooManyOutputs},
      {mostInputs, mostOutputs + 1, tooManyOutputs},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.nrhs) + " arguments, " + std::to_string(c.nlhs) + " outputs");
    EXPECT_TRUE(refusedWith(callModule(c.nlhs, argumentsOfCount(c.nrhs)), c.message));
  }
}

}  // namespace
