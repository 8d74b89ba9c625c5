// Which vector width this processor and operating system allow. Asked on
// every call rather than cached: the module keeps no state, and the two
// cpuid queries and one xgetbv cost far less than a call's setup.
#include "delay_network_paths.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace {

// XCR0 through xgetbv, spelt as bytes so no assembler or -mxsave is needed.
unsigned long long extendedControlRegister0() {
  unsigned eax, edx;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<unsigned long long>(edx) << 32) | eax;
}

bool avx2Usable() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid(1, eax, ebx, ecx, edx);
  const unsigned osxsave = 1u << 27, avx = 1u << 28;
  if ((ecx & osxsave) == 0 || (ecx & avx) == 0) return false;
  // The system must save and restore the SSE and AVX register state.
  if ((extendedControlRegister0() & 0x6) != 0x6) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  const unsigned avx2 = 1u << 5;
  return (ebx & avx2) != 0;
}

}  // namespace

DelayNetworkPath fastestSupportedPath() {
  return avx2Usable() ? delayNetworkAvx2 : delayNetworkSse2;
}

#else

DelayNetworkPath fastestSupportedPath() { return delayNetworkGeneral; }

#endif
