// The instruction sets, one entry each (core/targets/NAME.cpp, whose row
// function is NAMETarget), widest first for each architecture: the order
// the chooser tries them in, the first the processor has taking the
// network. Every consumer reads this list: the table (target_table.cpp),
// the stand-ins and the benchmark's floors.
#ifndef QUORVANE_CORE_TARGETS_TARGET_LIST_H
#define QUORVANE_CORE_TARGETS_TARGET_LIST_H

#if defined(__x86_64__) || defined(__i386__)
#define QUORVANE_TARGETS(ENTRY) ENTRY(avx512) ENTRY(avx2) ENTRY(sse2)
#elif defined(__aarch64__)
#define QUORVANE_TARGETS(ENTRY) ENTRY(neon)
#else
#define QUORVANE_TARGETS(ENTRY)
#endif

// The entries whose numbers also run on portable lanes, for the tests on
// every architecture (core/targets/stand_ins/, row function NAMEStandIn),
// widest first: those that need a feature a processor may lack.
#define QUORVANE_STAND_INS(ENTRY) ENTRY(avx512) ENTRY(avx2)

#endif
