// The fixed networks whose results every platform's module must reproduce
// bit for bit. The inputs are made from integer bit patterns alone, so every
// build of this file, on every platform, makes exactly the same numbers.
#ifndef QUORVANE_TESTS_CROSS_NETWORK_CASES_H
#define QUORVANE_TESTS_CROSS_NETWORK_CASES_H

#include <string>
#include <vector>

#include "reference_network.h"

struct NetworkCase {
  std::string name;
  ReferenceNetwork net;
};

std::vector<NetworkCase> networkCases();

#endif
