#include "limits.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "exact_reciprocal.h"
#include "loop_paths.h"

// Like the loop, this file is compiled without FMA contraction: the floors
// time separate multiplies and adds, each rounded on its own.
//
// Each measurement is written once below, over a lane type, and compiled
// into one entry point per vector width that names its instruction set
// (target) and pulls everything it calls into itself (flatten). So no code
// of a wider instruction set sits outside those entry points, and vectors
// never pass between functions compiled for different ones (values go by
// reference or through memory). Only the width of the path the loop took
// for a case, or for the peak the widest path this processor runs, is ever
// called, so only instructions the processor has run.

namespace {

typedef double Double2 __attribute__((vector_size(16)));
typedef double Double2Unaligned __attribute__((vector_size(16), aligned(8), may_alias));
typedef double Double4 __attribute__((vector_size(32)));
typedef double Double4Unaligned __attribute__((vector_size(32), aligned(8), may_alias));
typedef double Double8 __attribute__((vector_size(64)));
typedef double Double8Unaligned __attribute__((vector_size(64), aligned(8), may_alias));

// peakChains: independent multiply chains, and as many add chains, that
// keep the units busy without spilling (16 vector registers below AVX-512,
// 32 with it).
// Plain doubles, not one-lane vectors, which compilers may keep in memory.
struct ScalarLanes {
  typedef double V;
  typedef double U;
  static const int W = 1, peakChains = 6;
  static void storeStreaming(double *p, const V &v) { *reinterpret_cast<U *>(p) = v; }
};

#if defined(__x86_64__) || defined(__i386__)
struct Sse2Lanes {
  typedef Double2 V;
  typedef Double2Unaligned U;
  static const int W = 2, peakChains = 6;
  static void storeStreaming(double *p, const V &v) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    __builtin_ia32_movntpd(p, v);
#endif
  }
};

struct Avx2Lanes {
  typedef Double4 V;
  typedef Double4Unaligned U;
  static const int W = 4, peakChains = 6;
  __attribute__((target("avx2"))) static void storeStreaming(double *p, const V &v) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    __builtin_ia32_movntpd256(p, v);
#endif
  }
};

struct Avx512Lanes {
  typedef Double8 V;
  typedef Double8Unaligned U;
  static const int W = 8, peakChains = 12;
  __attribute__((target("avx512f"))) static void storeStreaming(double *p, const V &v) {
#if defined(__clang__)
    __builtin_nontemporal_store(v, reinterpret_cast<V *>(p));
#else
    __builtin_ia32_movntpd512(p, v);
#endif
  }
};
#else
// Two lanes where vectors of two doubles are the baseline (arm64's NEON).
struct TwoLanes {
  typedef Double2 V;
  typedef Double2Unaligned U;
  static const int W = 2, peakChains = 6;
  static void storeStreaming(double *p, const V &v) { *reinterpret_cast<U *>(p) = v; }
};
#endif

// A vector at any double's address.
template <class S>
const typename S::U &at(const double *p) {
  return *reinterpret_cast<const typename S::U *>(p);
}
template <class S>
typename S::U &at(double *p) {
  return *reinterpret_cast<typename S::U *>(p);
}

#define LIMITS_FIXED_LOOP _Pragma("GCC unroll 16")

// ---- recursion ------------------------------------------------------------

const int numeratorRing = 64;  // vectors of numerator values, cycled
const std::int32_t mostRecursionTerms = 8;

struct RecursionRun {
  const double *a;    // Na vectors: a(j, k) of the vector's lines, the first
                      // the reciprocals of a(j, 0) when `multiplies`
  bool multiplies;
  const double *num;  // numeratorRing vectors: numerator sums
  long steps;
  double *last;       // one vector: the chain's last outputs
};

// One chain: each output needs the one before through a multiply, Na-1
// adds (the first onto +0), a subtraction and a true division, or, as the
// module has it for divisors that are powers of two, a multiply by their
// exact reciprocals; the older outputs' products are off that path, as in
// the loop. The numerators come from memory, as in the loop, and are off
// it too.
template <class S, int Na, bool Multiplies>
void recursionChain(const RecursionRun &run) {
  typedef typename S::V V;
  V a[Na];
  LIMITS_FIXED_LOOP
  for (int k = 0; k < Na; ++k) a[k] = at<S>(run.a + k * S::W);
  V older[Na - 1];  // y[i-1], y[i-2], ...
  LIMITS_FIXED_LOOP
  for (int k = 0; k < Na - 1; ++k) older[k] = V{};
  for (long i = 0; i < run.steps; ++i) {
    V rec = V{};
    LIMITS_FIXED_LOOP
    for (int k = 1; k < Na; ++k) rec = rec + a[k] * older[k - 1];
    const V difference = at<S>(run.num + (i & (numeratorRing - 1)) * S::W) - rec;
    const V y = Multiplies ? difference * a[0] : difference / a[0];
    LIMITS_FIXED_LOOP
    for (int k = Na - 2; k > 0; --k) older[k] = older[k - 1];
    older[0] = y;
  }
  at<S>(run.last) = older[0];
}

// With Na = 1 there is no recursion, and nothing to time.
template <class S, bool Multiplies>
bool recursionOf(const RecursionRun &run, std::int32_t Na) {
  switch (Na) {
    case 2: recursionChain<S, 2, Multiplies>(run); return true;
    case 3: recursionChain<S, 3, Multiplies>(run); return true;
    case 4: recursionChain<S, 4, Multiplies>(run); return true;
    case 5: recursionChain<S, 5, Multiplies>(run); return true;
    case 6: recursionChain<S, 6, Multiplies>(run); return true;
    case 7: recursionChain<S, 7, Multiplies>(run); return true;
    case 8: recursionChain<S, 8, Multiplies>(run); return true;
    default: return false;
  }
}

template <class S>
bool recursionOf(const RecursionRun &run, std::int32_t Na) {
  return run.multiplies ? recursionOf<S, true>(run, Na) : recursionOf<S, false>(run, Na);
}

// ---- arithmetic -----------------------------------------------------------

struct PeakRun {
  const double *seed;  // five vectors: factor, step, spread, first product, first sum
  long iterations;
  double *sink;        // 2 * peakChains vectors: where the chains end
};

// peakChains multiplies and as many adds per iteration, no two dependent
// within it. The chains start at different values, so none can be merged,
// spread by other than the step (else the compiler sees one chain's start
// in another's first iteration and keeps copies of both).
template <class S>
void multiplyAddPeak(const PeakRun &run) {
  typedef typename S::V V;
  const int K = S::peakChains;
  const V factor = at<S>(run.seed), step = at<S>(run.seed + S::W);
  V product[K], sum[K];
  const V spread = at<S>(run.seed + 2 * S::W);
  V p = at<S>(run.seed + 3 * S::W), s = at<S>(run.seed + 4 * S::W);
  LIMITS_FIXED_LOOP
  for (int k = 0; k < K; ++k) {
    product[k] = p;
    sum[k] = s;
    p = p + spread;
    s = s + spread;
  }
  for (long i = 0; i < run.iterations; ++i) {
    LIMITS_FIXED_LOOP
    for (int k = 0; k < K; ++k) {
      product[k] = product[k] * factor;
      sum[k] = sum[k] + step;
    }
  }
  LIMITS_FIXED_LOOP
  for (int k = 0; k < K; ++k) {
    at<S>(run.sink + 2 * k * S::W) = product[k];
    at<S>(run.sink + (2 * k + 1) * S::W) = sum[k];
  }
}

// ---- memory ---------------------------------------------------------------

struct MemoryRun {
  const double *x;
  double *Y;            // aligned to 64 bytes
  std::size_t N, L;
  std::size_t block;    // samples of one line per visit
  bool blockKernel;     // prefetches as the block kernel does
  bool streaming;       // whole 64-byte lines of Y stored past the cache
  const double *zero;   // one vector of +0
};

// x to Y, a block of samples of every line in turn, as the loop's kernel
// visits them. Adding a +0 the compiler cannot see keeps this a loop of
// vector loads and stores rather than calls to memcpy.
template <class S>
void copyInBlocks(const MemoryRun &run) {
  typedef typename S::V V;
  const V zero = at<S>(run.zero);
  const std::size_t N = run.N, B = run.block;
  for (std::size_t n0 = 0; n0 < N; n0 += B) {
    const std::size_t len = N - n0 < B ? N - n0 : B;
    for (std::size_t j = 0; j < run.L; ++j) {
      const double *src = run.x + j * N + n0;
      double *dst = run.Y + j * N + n0;
      if (run.blockKernel) {
        // The block kernel asks for x, and for Y it does not stream, two
        // blocks ahead, one 64-byte line at a time.
        for (std::size_t r = 0; r < len; r += 8) {
          __builtin_prefetch(src + 2 * B + r, 0, 0);
          if (!run.streaming) __builtin_prefetch(dst + 2 * B + r, 1, 0);
        }
      }
      std::size_t r = 0;
      if (run.streaming) {
        for (; r < len && (reinterpret_cast<std::uintptr_t>(dst + r) & 63) != 0; ++r)
          dst[r] = src[r];
        for (; r + 8 <= len; r += 8) {
          LIMITS_FIXED_LOOP
          for (int q = 0; q < 8; q += S::W) S::storeStreaming(dst + r + q, at<S>(src + r + q) + zero);
        }
      } else {
        for (; r + S::W <= len; r += S::W) at<S>(dst + r) = at<S>(src + r) + zero;
      }
      for (; r < len; ++r) dst[r] = src[r];
    }
  }
#if defined(__x86_64__) || defined(__i386__)
  if (run.streaming) __builtin_ia32_sfence();
#endif
}

// ---- entry points, one set per width ----------------------------------------

struct Width {
  int lanes, peakChains;
  bool (*recursion)(const RecursionRun &, std::int32_t Na);
  void (*peak)(const PeakRun &);
  void (*memory)(const MemoryRun &);
};

#define LIMITS_ENTRY(isa) __attribute__((target(isa), flatten, noinline))

__attribute__((flatten, noinline)) bool recursionScalar(const RecursionRun &r, std::int32_t Na) {
  return recursionOf<ScalarLanes>(r, Na);
}
__attribute__((flatten, noinline)) void peakScalar(const PeakRun &r) { multiplyAddPeak<ScalarLanes>(r); }
__attribute__((flatten, noinline)) void memoryScalar(const MemoryRun &r) { copyInBlocks<ScalarLanes>(r); }

#if defined(__x86_64__) || defined(__i386__)
LIMITS_ENTRY("sse2") bool recursionSse2(const RecursionRun &r, std::int32_t Na) {
  return recursionOf<Sse2Lanes>(r, Na);
}
LIMITS_ENTRY("sse2") void peakSse2(const PeakRun &r) { multiplyAddPeak<Sse2Lanes>(r); }
LIMITS_ENTRY("sse2") void memorySse2(const MemoryRun &r) { copyInBlocks<Sse2Lanes>(r); }

LIMITS_ENTRY("avx2") bool recursionAvx2(const RecursionRun &r, std::int32_t Na) {
  return recursionOf<Avx2Lanes>(r, Na);
}
LIMITS_ENTRY("avx2") void peakAvx2(const PeakRun &r) { multiplyAddPeak<Avx2Lanes>(r); }
LIMITS_ENTRY("avx2") void memoryAvx2(const MemoryRun &r) { copyInBlocks<Avx2Lanes>(r); }

LIMITS_ENTRY("avx512f") bool recursionAvx512(const RecursionRun &r, std::int32_t Na) {
  return recursionOf<Avx512Lanes>(r, Na);
}
LIMITS_ENTRY("avx512f") void peakAvx512(const PeakRun &r) { multiplyAddPeak<Avx512Lanes>(r); }
LIMITS_ENTRY("avx512f") void memoryAvx512(const MemoryRun &r) { copyInBlocks<Avx512Lanes>(r); }
#else
__attribute__((flatten, noinline)) bool recursionTwo(const RecursionRun &r, std::int32_t Na) {
  return recursionOf<TwoLanes>(r, Na);
}
__attribute__((flatten, noinline)) void peakTwo(const PeakRun &r) { multiplyAddPeak<TwoLanes>(r); }
__attribute__((flatten, noinline)) void memoryTwo(const MemoryRun &r) { copyInBlocks<TwoLanes>(r); }
#endif

// The entry points for vectors of `lanes` doubles, never wider than the
// widest path this processor runs.
Width widthOf(std::int32_t lanes) {
  if (lanes > widestLanes()) lanes = widestLanes();
#if defined(__x86_64__) || defined(__i386__)
  if (lanes >= 8) return {Avx512Lanes::W, Avx512Lanes::peakChains, recursionAvx512, peakAvx512, memoryAvx512};
  if (lanes >= 4) return {Avx2Lanes::W, Avx2Lanes::peakChains, recursionAvx2, peakAvx2, memoryAvx2};
  if (lanes >= 2) return {Sse2Lanes::W, Sse2Lanes::peakChains, recursionSse2, peakSse2, memorySse2};
#else
  if (lanes >= 2) return {TwoLanes::W, TwoLanes::peakChains, recursionTwo, peakTwo, memoryTwo};
#endif
  return {ScalarLanes::W, ScalarLanes::peakChains, recursionScalar, peakScalar, memoryScalar};
}

// ---- measuring ------------------------------------------------------------

template <class Run>
double bestSeconds(Run run, int runs = limitRuns) {
  double best = std::numeric_limits<double>::infinity();
  for (int k = 0; k < runs; ++k) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

double recursionFloorNs(const BenchNetwork &net, const Width &width) {
  if (net.Na < 2 || net.Na > mostRecursionTerms) return std::numeric_limits<double>::quiet_NaN();
  const std::size_t W = static_cast<std::size_t>(width.lanes), L = static_cast<std::size_t>(net.L);
  // The first vector of lines (line 0 again for lanes past the last line).
  std::vector<double> a(static_cast<std::size_t>(net.Na) * W), num(numeratorRing * W), last(W);
  bool multiplies = true;
  for (std::size_t l = 0; l < W; ++l) {
    const std::size_t line = l < L ? l : 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(net.Na); ++k) a[k * W + l] = net.a[line + L * k];
    for (std::size_t n = 0; n < static_cast<std::size_t>(numeratorRing); ++n)
      num[n * W + l] = net.x[line * net.N + n];
    multiplies = multiplies && hasExactReciprocal(a[l]);
  }
  if (multiplies)
    for (std::size_t l = 0; l < W; ++l) a[l] = exactReciprocal(a[l]);
  const long steps = 1 << 20;
  const RecursionRun run = {a.data(), multiplies, num.data(), steps, last.data()};
  const double seconds = bestSeconds([&] { width.recursion(run, net.Na); });
  // A chain that ran into subnormal values would time the slow path of
  // the divider instead.
  for (double v : last)
    if (!std::isnormal(v)) return std::numeric_limits<double>::quiet_NaN();
  return seconds * 1e9 / steps;
}

double peakPairsPerSecond(const Width &width) {
  const std::size_t W = static_cast<std::size_t>(width.lanes);
  std::vector<double> seed(5 * W), sink(2 * width.peakChains * W);
  for (std::size_t l = 0; l < W; ++l) {
    seed[l] = 1.0 - 0x1p-22;      // factor: 2^21 products lose less than half
    seed[W + l] = 0x1p-20;        // step
    seed[2 * W + l] = 0.25;       // spread
    seed[3 * W + l] = 1.0 + l;    // first product
    seed[4 * W + l] = 0.5 + l;    // first sum
  }
  const long iterations = 1 << 21;
  const PeakRun run = {seed.data(), iterations, sink.data()};
  const double seconds = bestSeconds([&] { width.peak(run); }, peakRuns);
  return double(iterations) * width.peakChains * width.lanes / seconds;
}

double memoryFloorNs(const BenchNetwork &net, const Width &width, const LoopRun &ran,
                     std::string *described) {
  const std::size_t count = static_cast<std::size_t>(net.N) * net.L;
  const std::size_t bytes = (count * sizeof(double) + 63) & ~std::size_t(63);
  double *Y = static_cast<double *>(std::aligned_alloc(64, bytes));
  if (!Y) return std::numeric_limits<double>::quiet_NaN();
  // Zeroed and resident, as the warm outputs are.
  for (std::size_t q = 0; q < count; ++q) Y[q] = 0.0;

  std::vector<double> zero(static_cast<std::size_t>(width.lanes), 0.0);
  MemoryRun run = {net.x.data(), Y, static_cast<std::size_t>(net.N), static_cast<std::size_t>(net.L),
                   1, false, false, zero.data()};
  *described = ran.kernel;
  if (ran.visits == KernelVisits::perSample) {
    // A group of one vector of samples at a time, ordinary stores.
    run.block = static_cast<std::size_t>(width.lanes);
  } else if (ran.visits == KernelVisits::blocks) {
    std::int32_t block = 0;
    bool streams = false;
    if (!blockPlanOf(net, width.lanes, Y, &block, &streams)) {
      std::free(Y);
      return std::numeric_limits<double>::quiet_NaN();
    }
    run.block = static_cast<std::size_t>(block);
    run.blockKernel = true;
    run.streaming = streams;
    *described = ran.kernel + " of " + std::to_string(block) + (streams ? ", Y streamed" : "");
  }
  // Otherwise the general path: one sample of every line in turn.
  const double seconds = bestSeconds([&] { width.memory(run); });
  std::free(Y);
  return seconds * 1e9 / net.N;
}

}  // namespace

ArithmeticPeak measureArithmeticPeak() {
  ArithmeticPeak peak;
  peak.path = widestPath();
  peak.pairsPerSecond = peakPairsPerSecond(widthOf(widestLanes()));
  return peak;
}

CaseLimits measureLimits(const BenchCase &c, const BenchNetwork &net, const LoopRun &ran,
                         const ArithmeticPeak &peak) {
  CaseLimits limits;
  const Width width = widthOf(ran.lanes);  // scalar when the general path ran
  limits.path = ran.path;
  limits.recursionNs = recursionFloorNs(net, width);
  limits.arithmeticNs = multiplyAddsPerSample(c) / peak.pairsPerSecond * 1e9;
  limits.memoryNs = memoryFloorNs(net, width, ran, &limits.kernel);
  return limits;
}

const char *largestLimit(const CaseLimits &limits) {
  const double largest = largestLimitNs(limits);
  if (largest == limits.recursionNs) return "recursion";
  if (largest == limits.arithmeticNs) return "arithmetic";
  if (largest == limits.memoryNs) return "memory";
  return "n/a";
}

double largestLimitNs(const CaseLimits &limits) {
  double largest = std::numeric_limits<double>::quiet_NaN();
  for (double v : {limits.recursionNs, limits.arithmeticNs, limits.memoryNs})
    if (v == v && !(v <= largest)) largest = v;
  return largest;
}
