/*
 * Keeps the current case in one file-wide object. Each public function first calls keep, which on
 * a change of case builds the network and renders the reference outputs, so comparisons and
 * recorded choices refer to the case passed in. A reference from networkOf dies at the next call
 * for another case.
 */
#include "bench/current_case.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "bench/scratch.h"

namespace {

struct CurrentCase {
  const BenchCase *of = nullptr;
  std::unique_ptr<BenchNetwork> net;
  std::vector<double> Y, ysum;  // the straightforward loop's
  std::map<std::string, KernelChoice> ran;
} current;

void keep(const BenchCase &c) {
  // Cases are told apart by address, not contents: an equal copy would be built and rendered anew.
  if (current.of == &c) return;
  // Releases the old network, outputs and choices before the new ones are allocated, so two never
  // coexist.
  current = CurrentCase();
  freeKeptScratch();
  current.net.reset(new BenchNetwork(makeBenchNetwork(c)));
  current.of = &c;
  const BenchNetwork &net = *current.net;
  current.Y.assign(static_cast<std::size_t>(net.N) * net.L, 0.0);
  current.ysum.assign(static_cast<std::size_t>(net.N), 0.0);
  render({"straightforward", true, noTarget}, net, current.Y.data(), current.ysum.data(),
         allocateFromHeap, std::free);
}

// q's size sets the count, so p must hold as many values; memcmp tells +0 from -0, which == would
// not.
bool sameBits(const double *p, const std::vector<double> &q) {
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (p[i] != p[i] || q[i] != q[i]) {
      if ((p[i] != p[i]) != (q[i] != q[i])) return false;
    } else if (std::memcmp(&p[i], &q[i], sizeof(double)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

const BenchNetwork &networkOf(const BenchCase &c) {
  keep(c);
  return *current.net;
}

bool sameAsStraightforward(const BenchCase &c, const double *Y, const double *ysum) {
  keep(c);
  return sameBits(Y, current.Y) && sameBits(ysum, current.ysum);
}

void recordChoice(const BenchCase &c, const Loop &loop, const KernelChoice &choice) {
  keep(c);
  current.ran[loop.name] = choice;
}

KernelChoice choiceOf(const BenchCase &c, const Loop &loop) {
  keep(c);
  const auto found = current.ran.find(loop.name);
  if (found != current.ran.end()) return found->second;
  std::vector<double> Y(current.Y.size()), ysum(current.ysum.size());
  const KernelChoice choice =
      render(loop, *current.net, Y.data(), ysum.data(), allocateFromHeap, std::free);
  current.ran[loop.name] = choice;
  return choice;
}
