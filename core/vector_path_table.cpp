// The table of vector paths: every instruction set the loop has kernels
// for, widest first, each row made by the path's own source file. The path
// choice, the forced-path tests and the benchmark all read this table and
// nothing else. Adding an instruction set is a new vector_path_*.cpp
// (the build picks it up) whose row function is declared below and placed
// in the table at its width.
#include "delay_network_paths.h"

VectorPath avx512VectorPath();
VectorPath avx2VectorPath();
VectorPath sse2VectorPath();
VectorPath neonVectorPath();
VectorPath portable8VectorPath();
VectorPath portable4VectorPath();

VectorPathTable vectorPathTable() {
  VectorPathTable table;
  table.count = 0;
  VectorPath *row = table.rows;
#if defined(__x86_64__) || defined(__i386__)
  *row++ = avx512VectorPath();
#endif
  *row++ = portable8VectorPath();
#if defined(__x86_64__) || defined(__i386__)
  *row++ = avx2VectorPath();
#endif
  *row++ = portable4VectorPath();
#if defined(__x86_64__) || defined(__i386__)
  *row++ = sse2VectorPath();
#endif
#if defined(__aarch64__)
  *row++ = neonVectorPath();
#endif
  table.count = static_cast<std::int32_t>(row - table.rows);
  return table;
}

std::int32_t findVectorPath(const VectorPathTable &table, const char *name) {
  for (std::int32_t r = 0; r < table.count; ++r) {
    const char *p = table.rows[r].name, *q = name;
    while (*p != 0 && *p == *q) ++p, ++q;
    if (*p == *q) return r;
  }
  return noVectorPath;
}

std::int32_t pathFor(const VectorPathTable &table, std::int32_t wanted, std::int32_t L,
                     std::int32_t dMin) {
  bool standIn = false;
  if (wanted == fastestVectorPath) wanted = 0;
  else if (wanted < 0 || wanted >= table.count) return noVectorPath;
  else standIn = table.rows[wanted].standIn;
  for (std::int32_t r = wanted; r < table.count; ++r) {
    const VectorPath &row = table.rows[r];
    if (row.standIn != standIn || !row.supported()) continue;
    if (row.sampleMostLines == 0) {
      // Only networks the next row of its kind does not take per sample.
      std::int32_t next = r + 1;
      while (next < table.count && table.rows[next].standIn != standIn) ++next;
      if (next < table.count && runsPerSample(table.rows[next].sampleMostLines, L, dMin))
        continue;
    }
    return r;
  }
  return noVectorPath;
}
