#include "peak_memory.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

double residentBytesNow() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return 1024.0 * usage.ru_maxrss;  // Linux reports kilobytes
}

}  // namespace

PeakMemory measurePeakMemory(const BenchCase &c, Render render) {
  PeakMemory result = {0, 0, false};
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    close(pipeFds[0]);
    const double baseline = residentBytesNow();
    BenchNetwork net = makeBenchNetwork(c);
    // The host hands over outputs that are already zero (and resident).
    std::vector<double> Y(static_cast<std::size_t>(net.N) * net.L, 0.0);
    std::vector<double> ysum(net.N, 0.0);
    render(net, Y.data(), ysum.data());
    const ssize_t written = write(pipeFds[1], &baseline, sizeof baseline);
    _exit(written == sizeof baseline ? 0 : 1);
  }
  close(pipeFds[1]);
  double baseline = 0;
  const bool got = read(pipeFds[0], &baseline, sizeof baseline) == sizeof baseline;
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return result;
  result.ok = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.baselineBytes = baseline;
  result.peakBytes = 1024.0 * usage.ru_maxrss;
  return result;
}
