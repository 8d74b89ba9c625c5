// Adding an instruction set is a new file in core/targets/ (the build picks
// it up) whose row function is declared below and placed in the table at
// its width.
#include "core/target_table.h"

Target avx512Target();
Target avx2Target();
Target sse2Target();
Target neonTarget();

TargetTable targetTable() {
  TargetTable table;
  Target *row = table.rows;
#if defined(__x86_64__) || defined(__i386__)
  *row++ = avx512Target();
  *row++ = avx2Target();
  *row++ = sse2Target();
#endif
#if defined(__aarch64__)
  *row++ = neonTarget();
#endif
  table.count = static_cast<std::int32_t>(row - table.rows);
  return table;
}

std::int32_t findTarget(const TargetTable &table, const char *name) {
  for (std::int32_t r = 0; r < table.count; ++r) {
    const char *p = table.rows[r].name, *q = name;
    while (*p != 0 && *p == *q) ++p, ++q;
    if (*p == *q) return r;
  }
  return noTarget;
}
