/*
 * Measures a render's peak memory by running this same program as a child and reading two numbers
 * from its output. measurePeakMemory packs the case's index and the loop into one argument;
 * runAsPeakMemoryChild unpacks it in the child, renders once and prints the high-water mark from
 * before and after. Both must agree on that format and on the order of renderCases().
 */
#include "bench/peak_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/scratch.h"

namespace {

const char option[] = "--peak-memory-of=";

double highWaterBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return 1024.0 * std::atof(line.c_str() + 6);
  // Zero stands for a mark that could not be read.
  return 0;
}

}  // namespace

PeakMemory measurePeakMemory(const BenchCase &c, const Loop &loop) {
  PeakMemory result = {0, 0, false};
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return result;
  // readlink writes no terminator; the byte held back above leaves room for it.
  self[length] = 0;
  // The index comes from pointer subtraction, so c must be the element itself, not a copy.
  const std::string command =
      "'" + std::string(self) + "' " + option + std::to_string(&c - renderCases().data()) + "," +
      (loop.straightforward ? "straightforward" : std::to_string(loop.asked));
  std::FILE *child = popen(command.c_str(), "r");
  if (!child) return result;
  const bool reported =
      std::fscanf(child, "%lf %lf", &result.baselineBytes, &result.peakBytes) == 2;
  // pclose comes first in the test so that the child is waited for even when it reported nothing.
  result.ok = pclose(child) == 0 && reported;
  return result;
}

bool runAsPeakMemoryChild(int argc, char **argv, int *status) {
  if (argc != 2 || std::strncmp(argv[1], option, sizeof option - 1) != 0) return false;
  const double baseline = highWaterBytes();
  const char *what = argv[1] + sizeof option - 1;
  const std::size_t index = std::strtoul(what, nullptr, 10);
  const char *loopText = std::strchr(what, ',');
  *status = 1;
  if (!loopText || index >= renderCases().size()) return true;
  ++loopText;
  const bool straightforward = std::strcmp(loopText, "straightforward") == 0;
  const Loop loop = {"", straightforward, straightforward ? noTarget : std::atoi(loopText)};
  const BenchNetwork net = makeBenchNetwork(renderCases()[index]);
  // Zero and resident, as the host hands the outputs over.
  std::vector<double> Y(static_cast<std::size_t>(net.N) * net.L, 0.0), ysum(net.N, 0.0);
  render(loop, net, Y.data(), ysum.data(), allocateFromHeap, std::free);
  std::printf("%.0f %.0f\n", baseline, highWaterBytes());
  *status = 0;
  return true;
}
