// quorvane_stream's counts: up to 6 arguments (the sixth is the state) and
// 3 outputs, judged before any argument and in this order.
#include "count_messages.h"

namespace {

TEST(MessageOrder, StreamCountsComeFirst) {
  expectAllRefused({
      {"7 arguments, 4 outputs", 4, [] { return argumentsOfCount(7); }, tooManyInputs},
      {"7 arguments", 1, [] { return argumentsOfCount(7); }, tooManyInputs},
      {"4 arguments, 4 outputs", 4, [] { return argumentsOfCount(4); }, tooFewInputs},
      {"no arguments", 0, [] { return argumentsOfCount(0); }, tooFewInputs},
      {"5 arguments, 4 outputs", 4, [] { return argumentsOfCount(5); }, tooManyOutputs},
      {"6 arguments, 4 outputs", 4, [] { return argumentsOfCount(6); }, tooManyOutputs},
  });
}

}  // namespace
