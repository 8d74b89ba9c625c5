// quorvane's counts: up to 7 arguments (the last two never read) and 2
// outputs, judged before any argument and in this order.
#include "count_messages.h"

namespace {

TEST(MessageOrder, CountsComeFirst) {
  expectAllRefused({
      {"8 arguments, 3 outputs", 3, [] { return argumentsOfCount(8); }, tooManyInputs},
      {"8 arguments", 1, [] { return argumentsOfCount(8); }, tooManyInputs},
      {"4 arguments, 3 outputs", 3, [] { return argumentsOfCount(4); }, tooFewInputs},
      {"no arguments", 0, [] { return argumentsOfCount(0); }, tooFewInputs},
      {"5 arguments, 3 outputs", 3, [] { return argumentsOfCount(5); }, tooManyOutputs},
      {"7 arguments, 3 outputs", 3, [] { return argumentsOfCount(7); }, tooManyOutputs},
  });
}

}  // namespace
