// Inside the sample loop: the ways it can run one network. Not part of the
// module's interface; the tests include it to force each way in turn.
//
// Every path computes the same numbers bit for bit (see delay_network.cpp
// for the rules they share); they differ only in how they order the work
// and use the two scratch blocks.
#ifndef QUORVANE_CORE_DELAY_NETWORK_PATHS_H
#define QUORVANE_CORE_DELAY_NETWORK_PATHS_H

#include <cstddef>
#include <cstdint>

#include "delay_network.h"

// The instruction set a call may use.
enum DelayNetworkPath {
  delayNetworkGeneral,  // scalar, the recursion exactly as written
  delayNetworkSse2,     // two lanes per vector
  delayNetworkAvx2,     // four lanes per vector
  delayNetworkAvx512,   // eight lanes per vector (AVX-512F), wide networks;
                        // narrower ones run the AVX2 path instead
};

// How the vector paths order the work; which one runs depends on the
// network's shape (see sample_plan.h and blocked_plan.h).
enum DelayNetworkKernel {
  delayNetworkScalarKernel,     // the general path
  delayNetworkSampleKernel,     // per sample, lanes across lines: narrow networks
  delayNetworkBlockKernel,      // blocks of samples: wide networks
};

struct DelayNetworkRun {
  DelayNetworkPath path;
  DelayNetworkKernel kernel;
};

// The arguments of one call and the sizes derived from them.
struct NetworkShapeArgs {
  const double *x;
  std::int32_t N, L;
  const std::int32_t *d;
  const double *b;
  std::int32_t Nb;
  const double *a;
  std::int32_t Na;
  const double *A;
  double *Y, *ysum;
  std::int32_t D, dMin;  // largest and smallest delay (0 when L is 0)
  std::int32_t P, T;     // lead-in and history length
};

// The path the processor and operating system allow at best: AVX-512 when
// the processor has AVX2 and AVX-512F and the system saves all of their
// registers, AVX2 when it has AVX2 and the system saves the ymm registers,
// SSE2 otherwise. Asked afresh on every call (cpuid and xgetbv cost next to
// nothing).
DelayNetworkPath fastestSupportedPath();

// runDelayNetwork with the path named rather than chosen. A path the
// processor lacks gives way to the widest it has; the AVX-512 path leaves
// the networks the AVX2 per-sample kernel takes to the AVX2 path; a vector
// path that does not suit this network falls back to the general one.
// Returns what ran.
DelayNetworkRun runDelayNetworkOn(DelayNetworkPath wanted, const double *x,
                                   std::int32_t N, std::int32_t L,
                                   const std::int32_t *d, const double *b,
                                   std::int32_t Nb, const double *a,
                                   std::int32_t Na, const double *A, double *Y,
                                   double *ysum, DelayNetworkAllocate allocate,
                                   DelayNetworkRelease release);

// The paths themselves, on the two blocks runDelayNetwork took (s and y,
// 8*L*T bytes each, contents undefined). A vector path returns the kernel
// it ran, or delayNetworkScalarKernel, having written nothing but scratch,
// when the network suits neither of its kernels.
void runGeneralPath(const NetworkShapeArgs &net, double *s, double *y);

// The most lines the per-sample kernel of a vector path takes; wider
// networks go to the block kernel. For the AVX-512 path, which has no
// per-sample kernel, the most lines it leaves to the AVX2 path.
std::int32_t sampleKernelMostLines(DelayNetworkPath path);
DelayNetworkKernel runVectorSse2(const NetworkShapeArgs &net, double *s, double *y);
DelayNetworkKernel runVectorAvx2(const NetworkShapeArgs &net, double *s, double *y);
DelayNetworkKernel runVectorAvx512(const NetworkShapeArgs &net, double *s, double *y);
std::int32_t sampleKernelSse2MostLines();
std::int32_t sampleKernelAvx2MostLines();

#endif
