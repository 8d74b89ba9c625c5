// Run-time checks of what this processor and operating system allow, for
// the table's rows. Asked on every call rather than cached: the module
// keeps no state, and a few cpuid queries and one xgetbv cost far less
// than a call's setup.
#ifndef QUORVANE_CORE_PROCESSOR_SUPPORT_H
#define QUORVANE_CORE_PROCESSOR_SUPPORT_H

// For what every processor of the architecture has (SSE2 on the x86
// builds, NEON on arm64) and for portable lanes.
bool alwaysSupported();

#if defined(__x86_64__) || defined(__i386__)
// AVX2, and the system saves the ymm registers.
bool x86HasAvx2();
// AVX2 and AVX-512F, and the system saves the opmask and all zmm registers.
bool x86HasAvx512();
#endif

#endif
