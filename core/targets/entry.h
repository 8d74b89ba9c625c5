// What an entry (core/targets/NAME.cpp) is written with. An entry states,
// then includes target_body-inl.h:
//   QUORVANE_ENTRY               its name, a bare word: the row's name and
//                                its functions' prefix (target_list.h)
//   QUORVANE_ENTRY_ISA           the instruction set its code is compiled
//                                for; undefined for the architecture's
//                                baseline, which needs no target pragma
//   QUORVANE_ENTRY_LANES_HEADER  the header of its lane type,
//   QUORVANE_ENTRY_LANES         and the type
//   struct Entry                 its numbers, each with the measurement
//                                behind it (target.h says what the row
//                                makes of them)
// The body is the kernels and the row, unless a build names another in
// QUORVANE_TARGET_BODY: the benchmark compiles every entry again with its
// floors (bench/floors/floor_body-inl.h). A header named by a macro is
// named in a #define of a NAME_HEADER, which the archives follow as they
// follow an #include (build-support/archive_staging.cmake).
#ifndef QUORVANE_CORE_TARGETS_ENTRY_H
#define QUORVANE_CORE_TARGETS_ENTRY_H

#include "core/kernels/loop_hints.h"
#include "core/targets/processor_support.h"

#define QUORVANE_PASTE_NAMES(a, b) a##b
#define QUORVANE_ENTRY_FUNCTION(entry, suffix) QUORVANE_PASTE_NAMES(entry, suffix)
#define QUORVANE_SPELL_NAME(a) #a
#define QUORVANE_ENTRY_NAME(entry) QUORVANE_SPELL_NAME(entry)

#endif
