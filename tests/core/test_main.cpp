#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "forced_target.h"

// --list-targets prints the table's rows, one name a line, for the CTest
// entries (see CMakeLists.txt); anything else runs the tests.
int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list-targets") == 0) {
    const TargetTable &table = targets();
    for (std::int32_t r = 0; r < table.count; ++r) std::printf("%s\n", table.rows[r].name);
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
