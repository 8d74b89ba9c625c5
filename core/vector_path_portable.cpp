// Portable stand-ins for the wider paths: plain arrays of eight and four
// doubles with the register budgets of AVX-512 and AVX2 on this
// architecture, so that the eight- and four-lane kernel configurations
// (the feedback sweep between recursion steps, its tails and ring mirror
// included) run on any machine, checked bit for bit against the reference
// by the forced-path tests and reached by the fuzz harness. Compiled with
// the baseline flags only; never chosen by runDelayNetwork.
#include "delay_network_paths.h"
#include "processor_support.h"

#include "lanes_portable-inl.h"
#include "kernel_choice-inl.h"

namespace {

// The budgets of the instruction sets stood in for (see
// lanes_vector8-inl.h and lanes_vector4-inl.h): x86 has 8 vector
// registers, x86-64 16, and 32 with AVX-512; elsewhere the x86-64 ones.
#if defined(__i386__)
typedef PortableLanes<8, 8> Portable8Lanes;
typedef PortableLanes<4, 8> Portable4Lanes;
#else
typedef PortableLanes<8, 32> Portable8Lanes;
typedef PortableLanes<4, 16> Portable4Lanes;
#endif

DelayNetworkKernel runPortable8(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorKernels<Portable8Lanes>(net, s, y);
}

DelayNetworkKernel runPortable4(const NetworkShapeArgs &net, double *s, double *y) {
  return runVectorKernels<Portable4Lanes>(net, s, y);
}

}  // namespace

VectorPath portable8VectorPath() {
  typedef Portable8Lanes S;
  return vectorPathRow("portable8", S::W, S::registers,
                       KernelConfiguration<S>::sampleMostLines, alwaysSupported, runPortable8,
                       true);
}

VectorPath portable4VectorPath() {
  typedef Portable4Lanes S;
  return vectorPathRow("portable4", S::W, S::registers,
                       KernelConfiguration<S>::sampleMostLines, alwaysSupported, runPortable4,
                       true);
}
