// Huge-page advice: which range of a block is advised, that a refusal
// changes nothing, which blocks of a call are advised, and that outputs
// on whole huge pages, aligned or not, keep the reference's bits with the
// system's own advice taken.
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/delay_network_on.h"
#include "core/huge_pages.h"
#include "core_run.h"
#include "forced_target.h"
#include "random_network.h"
#include "reference_network.h"
#include "scratch_log.h"

#if defined(__linux__)
#include <sys/mman.h>
#define QUORVANE_TEST_HUGE_PAGES 1
// The arm64 builds run here under an emulator, which takes the advice
// without passing it on: the mappings' flags are checked natively only.
#if defined(__x86_64__) || defined(__i386__)
#define QUORVANE_TEST_MAPPING_FLAGS 1
#endif
#endif

namespace {

const std::uintptr_t huge = hugePageBytes;

// A made-up address on a huge-page boundary: wholeHugePages only reckons.
const std::uintptr_t base = std::uintptr_t(0x40) * huge;

struct RangeCase {
  const char *name;
  std::uintptr_t offset;  // the block's start past base
  std::size_t bytes;
  std::uintptr_t first;  // the advised range's start past base, and its length
  std::size_t advised;
};

const RangeCase rangeCases[] = {
    {"exactly one huge page", 0, huge, 0, huge},
    {"one page and a bit", 0, huge + 8, 0, huge},
    {"one page less a double", 0, huge - 8, 0, 0},
    {"a page's worth off its boundary", 8, huge, 0, 0},
    {"within two pages, across a boundary", 16, 2 * huge - 32, 0, 0},
    {"spans one whole page off its boundary", 16, 2 * huge - 16, huge, huge},
    {"ends on a boundary", 4096, 3 * huge - 4096, huge, 2 * huge},
    {"nothing", 0, 0, 0, 0},
};

TEST(HugePages, OnlyTheWholeHugePagesInsideABlock) {
  for (const RangeCase &c : rangeCases) {
    SCOPED_TRACE(c.name);
    const HugePageRange r =
        wholeHugePages(reinterpret_cast<const void *>(base + c.offset), c.bytes);
    EXPECT_EQ(r.bytes, c.advised);
    if (c.advised != 0) {
      EXPECT_EQ(r.start, base + c.first);
    }
  }
}

// The advice as the tests play the system: every request logged, each
// answered as `answer` says (a refusal sets errno as madvise does).
struct Request {
  std::uintptr_t start;
  std::size_t bytes;
};
std::vector<Request> requests;
int answer = 0;

int playedAdvice(void *start, std::size_t bytes) {
  requests.push_back({reinterpret_cast<std::uintptr_t>(start), bytes});
  if (answer != 0) errno = EINVAL;
  return answer;
}

TEST(HugePages, ARefusalIsReportedAndNothingElseHappens) {
  requests.clear();
  answer = -1;
  std::vector<double> block(3 * huge / sizeof(double), 0.25);
  const HugePageAdvice advice = adviseHugePages(block.data(), 8 * block.size(), playedAdvice);
  answer = 0;
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].start, advice.range.start);
  EXPECT_EQ(requests[0].bytes, advice.range.bytes);
  EXPECT_FALSE(advice.taken);
  for (double v : block) ASSERT_EQ(v, 0.25);
}

TEST(HugePages, NoSystemCallWithoutAWholePageOrAnAdvice) {
  requests.clear();
  std::vector<double> small(1000, 0.0);
  EXPECT_FALSE(adviseHugePages(small.data(), 8 * small.size(), playedAdvice).taken);
  EXPECT_FALSE(adviseHugePages(nullptr, 4 * huge, playedAdvice).taken);
  EXPECT_TRUE(requests.empty());
  // Where the system has no such advice, a large block is left alone too.
  std::vector<double> large(3 * huge / sizeof(double));
  EXPECT_FALSE(adviseHugePages(large.data(), 8 * large.size(), nullptr).taken);
}

// Y, ysum and the scratch of one call at made-up addresses, each holding
// whole huge pages: the outputs are advised for every kernel, the histories
// only for the general kernel, which writes them whole.
TEST(HugePages, ACallAdvisesItsOutputsAndOnlyWholeHistories) {
  NetworkShape shape = {};
  shape.N = 1 << 20;
  shape.L = 3;
  shape.T = shape.N + 100;
  NetworkCall call = {};
  call.Y = reinterpret_cast<double *>(base + 8);
  call.ysum = reinterpret_cast<double *>(base + 64 * huge);
  double *s = reinterpret_cast<double *>(base + 128 * huge + 16);
  double *y = reinterpret_cast<double *>(base + 192 * huge + 16);
  const std::size_t outputBytes = 8 * std::size_t(shape.N) * shape.L;
  const std::size_t historyBytes = 8 * std::size_t(shape.T) * shape.L;
  for (Kernel kernel : {generalKernel, lineKernel, sampleKernel, blockKernel, mixedKernel}) {
    SCOPED_TRACE(kernel);
    KernelChoice choice = {};
    choice.kernel = kernel;
    requests.clear();
    const CallPageAdvice advice = adviseCallPages(call, shape, choice, s, y, playedAdvice);
    const HugePageRange Y = wholeHugePages(call.Y, outputBytes);
    const HugePageRange ysum = wholeHugePages(call.ysum, 8 * std::size_t(shape.N));
    std::vector<std::uintptr_t> wanted = {Y.start, ysum.start};
    if (kernel == generalKernel) {
      wanted.push_back(wholeHugePages(s, historyBytes).start);
      wanted.push_back(wholeHugePages(y, historyBytes).start);
    }
    ASSERT_EQ(requests.size(), wanted.size());
    for (std::size_t r = 0; r < wanted.size(); ++r) EXPECT_EQ(requests[r].start, wanted[r]);
    EXPECT_EQ(requests[0].bytes, Y.bytes);
    EXPECT_TRUE(advice.Y.taken && advice.ysum.taken);
    EXPECT_EQ(advice.s.taken, kernel == generalKernel);
  }
  // No sum asked for: nothing advised in its place.
  call.ysum = nullptr;
  requests.clear();
  KernelChoice block = {};
  block.kernel = blockKernel;
  adviseCallPages(call, shape, block, s, y, playedAdvice);
  EXPECT_EQ(requests.size(), 1u);
}

#ifdef QUORVANE_TEST_HUGE_PAGES
// The flags of the mapping holding address, from /proc/self/smaps ("hg":
// advised for huge pages); empty when the system gives no such list.
std::string mappingFlags(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long long from, to;
    char dash;
    std::istringstream head(line);
    if (line.find(' ') != std::string::npos && (head >> std::hex >> from >> dash >> to) &&
        dash == '-') {
      inside = from <= address && address < to;
    } else if (inside && line.compare(0, 8, "VmFlags:") == 0) {
      return line.substr(8) + " ";
    }
  }
  return "";
}

bool advisedForHugePages(std::uintptr_t address) {
  return mappingFlags(address).find(" hg ") != std::string::npos;
}

// A stretch of fresh mapped memory with a huge-page boundary at `at`.
struct Mapped {
  void *map;
  std::size_t bytes;
  std::uintptr_t at;
};

Mapped mapAligned(std::size_t bytes) {
  Mapped m;
  m.bytes = bytes + 2 * huge;
  m.map = mmap(nullptr, m.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m.map == MAP_FAILED) std::abort();
  m.at = (reinterpret_cast<std::uintptr_t>(m.map) + huge - 1) & ~(huge - 1);
  return m;
}

struct PlacedCase {
  std::size_t offsetY, offsetSum;  // bytes past a huge-page boundary
};

// Two lines of 2^19 samples: Y is 8 MB, ysum 4 MB and the general kernel's
// histories 8 MB each, so every block holds whole huge pages wherever it
// starts.
const PlacedCase placedCases[] = {{0, 0}, {8, 24}, {4096 + 16, huge - 8}};

TEST(HugePages, OutputsOnHugePagesKeepTheReferenceBits) {
  RandomShape shape;
  shape.N = 1 << 19;
  shape.L = 2;
  shape.Nb = 2;
  shape.Na = 2;
  shape.d = {557, 1499};
  std::mt19937 rng(29);
  const ReferenceNetwork net = randomNetwork(rng, shape, ValueMix());
  const ReferenceOutput want = referenceRun(net);
  const std::size_t bytesY = 8 * std::size_t(net.N) * net.L, bytesSum = 8 * std::size_t(net.N);
#ifdef QUORVANE_TEST_MAPPING_FLAGS
  const bool flagsListed = !mappingFlags(reinterpret_cast<std::uintptr_t>(&net)).empty();
#else
  const bool flagsListed = false;
#endif
  for (const PlacedCase &c : placedCases) {
    for (std::int32_t asked : {fastestTarget, noTarget}) {
      SCOPED_TRACE(::testing::Message() << "Y at +" << c.offsetY << ", ysum at +" << c.offsetSum
                                        << ", " << targetName(asked));
      Mapped forY = mapAligned(bytesY + c.offsetY), forSum = mapAligned(bytesSum + c.offsetSum);
      CoreOutput got;
      double *Y = reinterpret_cast<double *>(forY.at + c.offsetY);
      double *ysum = reinterpret_cast<double *>(forSum.at + c.offsetSum);
      scratchLogReset();
      runDelayNetworkOn(asked, net.x.data(), net.N, net.L, net.d.data(), net.b.data(), net.Nb,
                        net.a.data(), net.Na, net.A.data(), Y, ysum, scratchAllocate,
                        scratchRelease);
      EXPECT_TRUE(keptScratchContract(net));
      got.Y.assign(Y, Y + std::size_t(net.N) * net.L);
      got.ysum.assign(ysum, ysum + net.N);
      EXPECT_TRUE(sameOutputs(net, want, got, true));
      // The advice covers the whole huge pages inside each output and
      // nothing of the host's memory around them.
      const HugePageRange inY = wholeHugePages(Y, bytesY), inSum = wholeHugePages(ysum, bytesSum);
      if (flagsListed) {
        EXPECT_TRUE(advisedForHugePages(inY.start));
        EXPECT_TRUE(advisedForHugePages(inY.start + inY.bytes - 1));
        EXPECT_TRUE(advisedForHugePages(inSum.start));
        EXPECT_FALSE(advisedForHugePages(inY.start - 1));
        EXPECT_FALSE(advisedForHugePages(inY.start + inY.bytes));
        EXPECT_FALSE(advisedForHugePages(inSum.start + inSum.bytes));
      }
      munmap(forY.map, forY.bytes);
      munmap(forSum.map, forSum.bytes);
    }
  }
}
#endif

}  // namespace
