// Compiles what stands between QUORVANE_TARGET_BEGIN("isa") and
// QUORVANE_TARGET_END for that instruction set, whatever the file's own
// flags: a target's kernels are built with the baseline flags of every
// build and run only where the processor has the instruction set.
//
// Only the named sets are enabled, never "fma": and since AVX-512F has
// fused multiply-add forms of its own, what keeps them out is contraction
// being off for the whole build (-ffp-contract=off). A target file must
// never be compiled with contraction on.
#ifndef QUORVANE_CORE_TARGETS_TARGET_PRAGMAS_H
#define QUORVANE_CORE_TARGETS_TARGET_PRAGMAS_H

#define QUORVANE_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define QUORVANE_TARGET_BEGIN(isa) \
  QUORVANE_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define QUORVANE_TARGET_END QUORVANE_PRAGMA(clang attribute pop)
#else
#define QUORVANE_TARGET_BEGIN(isa) \
  QUORVANE_PRAGMA(GCC push_options) QUORVANE_PRAGMA(GCC target(isa))
#define QUORVANE_TARGET_END QUORVANE_PRAGMA(GCC pop_options)
#endif

#endif
