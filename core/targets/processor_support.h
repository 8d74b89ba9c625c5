// What this processor and operating system allow beyond the architecture's
// baseline (SSE2 on the x86 builds, NEON on arm64), for the target table's
// rows. The kernel chooser asks at most once a call, and only when a row
// that needs more than the baseline could change its choice: nothing is
// cached, since the module keeps no state, and in a virtual machine each
// cpuid traps to the hypervisor (1 to 3.5 us): it asks two at most.
#ifndef QUORVANE_CORE_TARGETS_PROCESSOR_SUPPORT_H
#define QUORVANE_CORE_TARGETS_PROCESSOR_SUPPORT_H

// Feature bits, as Target::needs names them.
const unsigned processorAvx2 = 1u;    // AVX2, and the system saves the ymm registers
const unsigned processorAvx512 = 2u;  // AVX-512F, and the system saves the opmask and zmm registers

// The features this machine has: 0 on any architecture but x86.
unsigned askProcessor();

#endif
