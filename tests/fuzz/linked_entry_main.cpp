// Runs the tests against the gateway compiled into this program, for the
// thread-sanitizer build, where a module loaded from disk would go unseen.
#include <gtest/gtest.h>

#include "tested_entry.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setTestedEntry(mexFunction);
  return RUN_ALL_TESTS();
}
