/*
 * Runs a delay network entry on a test network, then judges its outputs bit by bit against a
 * reference and its scratch use against a fixed pattern. runCore resets the shared scratch log
 * before the entry fills it through the allocator callbacks, so keptScratchContract must follow
 * the run it judges, before another runCore. Failure texts end with the network's shape and
 * delays.
 */
#include "core_run.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "bit_compare.h"
#include "scratch_log.h"

namespace {

std::string bitsOf(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  // The longest number takes 24 characters and the hex part 21, so 45 and the terminator fit.
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (0x%016" PRIx64 ")", v, u);
  return text;
}

std::int64_t historyLength(const ReferenceNetwork &net) {
  std::int32_t D = 0;
  for (std::int32_t delay : net.d) D = std::max(D, delay);
  // Widening N first makes the sum 64-bit. N=40, Nb=3, Na=2, d=[4 1] give 40 + 3 + 4 = 47; without
  // delays D stays 0.
  return std::int64_t(net.N) + std::max(net.Nb, net.Na) + D;
}

}  // namespace

std::string describeNetwork(const ReferenceNetwork &net) {
  std::ostringstream out;
  out << "N=" << net.N << " L=" << net.L << " Nb=" << net.Nb << " Na=" << net.Na << " d=[";
  for (std::size_t j = 0; j < net.d.size(); ++j) out << (j ? " " : "") << net.d[j];
  out << "]";
  return out.str();
}

CoreOutput runCore(const ReferenceNetwork &net, bool withSum, std::size_t misalignment,
                   DelayNetworkEntry entry) {
  CoreOutput out;
  out.Y.assign(std::size_t(net.N) * net.L, 0.0);
  if (withSum) out.ysum.assign(net.N, 0.0);
  scratchLogReset(misalignment);
  entry(net.x.data(), net.N, net.L, net.d.data(), net.b.data(), net.Nb, net.a.data(), net.Na,
        net.A.data(), out.Y.data(), withSum ? out.ysum.data() : nullptr, scratchAllocate,
        scratchRelease);
  return out;
}

::testing::AssertionResult sameOutputs(const ReferenceNetwork &net, const ReferenceOutput &want,
                                       const CoreOutput &got, bool withSum) {
  // The comparison below reads want's length from both arrays, so the sizes must agree first.
  if (got.Y.size() != want.Y.size())
    return ::testing::AssertionFailure() << "Y size changed: " << describeNetwork(net);
  const long y = firstDifference(want.Y.data(), got.Y.data(), long(want.Y.size()));
  // Y is column-major: with N=4, index 6 is reported as Y(2, 1), counted from zero.
  if (y >= 0)
    return ::testing::AssertionFailure()
           << "Y(" << y % net.N << ", " << y / net.N << ") is " << bitsOf(got.Y[y])
           << ", reference " << bitsOf(want.Y[y]) << "; " << describeNetwork(net);
  // Pass the same withSum as to runCore, which otherwise leaves got.ysum empty.
  if (withSum) {
    const long n = firstDifference(want.ysum.data(), got.ysum.data(), long(want.ysum.size()));
    if (n >= 0)
      return ::testing::AssertionFailure()
             << "ysum(" << n << ") is " << bitsOf(got.ysum[n]) << ", reference "
             << bitsOf(want.ysum[n]) << "; " << describeNetwork(net);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult keptScratchContract(const ReferenceNetwork &net) {
  const std::vector<ScratchEvent> &e = scratchLogEvents();
  const std::size_t bytes = std::size_t(8 * net.L * historyLength(net));
  // The count is tested first, so e[0] to e[3] exist when read. Blocks must be released in the
  // order they were taken.
  const bool shape = e.size() == 4 && e[0].kind == ScratchEvent::Allocate &&
                     e[1].kind == ScratchEvent::Allocate && e[2].kind == ScratchEvent::Release &&
                     e[3].kind == ScratchEvent::Release && e[0].bytes == bytes &&
                     e[1].bytes == bytes && e[2].block == e[0].block && e[3].block == e[1].block &&
                     e[2].guardsIntact && e[3].guardsIntact;
  scratchLogFreeLeftovers();
  if (shape) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected allocate " << bytes << ", allocate " << bytes
                                       << ", release first, release second; got\n"
                                       << scratchLogText() << describeNetwork(net);
}
