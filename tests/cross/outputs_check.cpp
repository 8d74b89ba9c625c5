// Compares a module's results, as network_outputs wrote them on some
// platform, with the reference loop run here, bit for bit (any NaN matches
// any NaN). Passing on every platform's file shows all modules give the
// reference's numbers, and so each other's. With --continued the results
// are each network's signal rendered a second time, after the first: the
// reference's run from the history its first run handed out.
//
// usage: outputs_check [--continued] OUTPUT_FILE
#include <cstdio>
#include <cstring>

#include "bit_compare.h"
#include "network_cases.h"
#include "outputs_file.h"

namespace {

// The shapes are compared before any element. That tells a 2 x 3 result from a 3 x 2 one of equal
// length, and it keeps the comparison below inside `got`, because the element count is taken from
// `want`.
bool sameMatrix(const char *caseName, const char *what, std::uint64_t rows, std::uint64_t cols,
                const std::vector<double> &got, std::uint64_t wantRows, std::uint64_t wantCols,
                const std::vector<double> &want) {
  if (rows != wantRows || cols != wantCols) {
    std::printf("%s: %s is %llu x %llu, the reference's %llu x %llu\n", caseName, what,
                (unsigned long long)rows, (unsigned long long)cols, (unsigned long long)wantRows,
                (unsigned long long)wantCols);
    return false;
  }
  const long at = firstDifference(got.data(), want.data(), long(want.size()));
  // A negative index means no difference was found. %a prints the doubles in hexadecimal, so
  // values that differ only in the last bit still look different.
  if (at >= 0) {
    std::printf("%s: %s element %ld is %a, the reference's %a\n", caseName, what, at, got[at],
                want[at]);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  const bool continued = argc == 3 && std::strcmp(argv[1], "--continued") == 0;
  if (argc != 2 && !continued) {
    std::fprintf(stderr, "usage: %s [--continued] OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  const char *path = argv[argc - 1];
  std::FILE *file = std::fopen(path, "rb");
  char magic[sizeof outputsFileMagic];
  if (file == nullptr || !readRaw(file, magic, sizeof magic) ||
      std::memcmp(magic, outputsFileMagic, sizeof magic) != 0) {
    std::printf("%s: not a file of module outputs\n", path);
    return 1;
  }

  int mismatches = 0, checked = 0;
  for (const NetworkCase &c : networkCases()) {
    CaseOutputs got;
    if (!readCase(file, &got) || got.name != c.name) {
      std::printf("%s: missing from the file\n", c.name.c_str());
      ++mismatches;
      break;
    }
    ReferenceOutput want = referenceRun(c.net);
    if (continued) {
      ReferenceBlock again;
      again.N = c.net.N;
      again.b = c.net.b;
      again.a = c.net.a;
      again.A = c.net.A;
      want = referenceRunBlocks(c.net, {again}, want.history);
    }
    const std::uint64_t N = std::uint64_t(c.net.N), L = std::uint64_t(c.net.L);
    const bool same =
        sameMatrix(c.name.c_str(), "Y", got.rowsY, got.colsY, got.Y, N, L, want.Y) &&
        sameMatrix(c.name.c_str(), "ysum", got.rowsSum, got.colsSum, got.ysum, N, 1, want.ysum);
    if (!same) ++mismatches;
    ++checked;
  }
  char extra;
  if (mismatches == 0 && std::fread(&extra, 1, 1, file) == 1) {
    std::printf("%s: more records than cases\n", path);
    ++mismatches;
  }
  std::fclose(file);
  std::printf("%d of %d cases match the reference bit for bit\n", checked - mismatches, checked);
  return mismatches == 0 ? 0 : 1;
}
