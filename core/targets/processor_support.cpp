#include "core/targets/processor_support.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace {

// XCR0 through xgetbv, spelt as bytes so no assembler or -mxsave is needed.
unsigned long long extendedControlRegister0() {
  unsigned eax, edx;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<unsigned long long>(edx) << 32) | eax;
}

}  // namespace

// Two cpuid at most, each a trap to the hypervisor in a virtual machine
// (3.4 us on a Zen 5 class VM): leaf 1, then leaf 7. A processor without
// AVX, or a system that has not enabled xgetbv, costs leaf 1 alone.
// xgetbv itself is cheap.
unsigned askProcessor() {
  unsigned eax, ebx, ecx, edx;
  __cpuid(1, eax, ebx, ecx, edx);
  const unsigned xsave = 1u << 26, osxsave = 1u << 27, avx = 1u << 28;
  if ((ecx & xsave) == 0 || (ecx & osxsave) == 0 || (ecx & avx) == 0) return 0;
  // The system must save and restore the SSE and AVX register state (XCR0
  // bits 1 and 2).
  const unsigned long long xcr0 = extendedControlRegister0();
  const unsigned long long sseAndAvxState = 0x6;
  if ((xcr0 & sseAndAvxState) != sseAndAvxState) return 0;
  // A processor with XSAVE has leaf 0xD, so its highest basic leaf is past
  // 7 and leaf 7 may be read without asking leaf 0 for that highest leaf.
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  const unsigned avx2 = 1u << 5, avx512f = 1u << 16;
  if ((ebx & avx2) == 0) return 0;
  // For AVX-512 also the opmask registers, the upper halves of zmm0-15 and
  // all of zmm16-31 (bits 5, 6 and 7). macOS grants a thread that state
  // only when it first runs an AVX-512 instruction, so there XCR0 reads
  // without it and the AVX2 row runs: safe, if not the fastest.
  const unsigned long long avx512State = 0xe0;
  if ((xcr0 & avx512State) != avx512State || (ebx & avx512f) == 0) return processorAvx2;
  return processorAvx2 | processorAvx512;
}

#else

unsigned askProcessor() { return 0; }

#endif
