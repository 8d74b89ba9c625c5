// Loads the module file named on the command line (--module=PATH, and
// --entry=NAME when its entry point is exported under another name), then
// runs the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gateway_call.h"
#include "module_loader.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string path, entryName = "mexFunction";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--module=", 9) == 0) path = argv[i] + 9;
    if (std::strncmp(argv[i], "--entry=", 8) == 0) entryName = argv[i] + 8;
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: %s --module=PATH [--entry=NAME] [gtest flags]\n", argv[0]);
    return 2;
  }
  std::string error;
  StandinEntry entry = loadModuleEntry(path, entryName, &error);
  if (entry == nullptr) {
    std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
    return 2;
  }
  setModuleEntry(entry);
  return RUN_ALL_TESTS();
}
