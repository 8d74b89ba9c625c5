// Loads the module file named by --module=PATH into the stand-in host, then
// runs the tests against it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "module_loader.h"
#include "tested_entry.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string path;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--module=", 9) == 0) path = argv[i] + 9;
  if (path.empty()) {
    std::fprintf(stderr, "usage: %s --module=PATH [gtest flags]\n", argv[0]);
    return 2;
  }
  std::string error;
  const StandinEntry entry = loadModuleEntry(path, "mexFunction", &error);
  if (entry == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
    return 2;
  }
  setTestedEntry(entry);
  return RUN_ALL_TESTS();
}
