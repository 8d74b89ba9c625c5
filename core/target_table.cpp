// The rows are the entries of core/targets/target_list.h, in its order.
#include "core/target_table.h"

#include "core/targets/target_list.h"

#define QUORVANE_DECLARE_TARGET(entry) Target entry##Target();
QUORVANE_TARGETS(QUORVANE_DECLARE_TARGET)

TargetTable targetTable() {
  TargetTable table;
  // The list may expand to at most mostTargets (8) entries, as row advances once per entry with no
  // bound of its own.
  Target *row = table.rows;
#define QUORVANE_TARGET_ROW(entry) *row++ = entry##Target();
  QUORVANE_TARGETS(QUORVANE_TARGET_ROW)
  table.count = static_cast<std::int32_t>(row - table.rows);
  return table;
}

std::int32_t findTarget(const TargetTable &table, const char *name) {
  for (std::int32_t r = 0; r < table.count; ++r) {
    const char *p = table.rows[r].name, *q = name;
    while (*p != 0 && *p == *q) ++p, ++q;
    // Equal here only when both names ended together: "avx" against "avx2" stops at 0 and '2', so
    // a prefix is no match.
    if (*p == *q) return r;
  }
  return noTarget;
}
