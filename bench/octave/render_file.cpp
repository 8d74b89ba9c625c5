// The C++ side of the Octave comparison: renders a network that Octave
// wrote to a file, through runDelayNetwork, the way a host calls it (fresh
// zeroed outputs for each render, scratch from malloc), and writes back the
// outputs and the fastest render's time, for Octave to compare bits and
// times with its own calls of the same network; and the same renders warm,
// into outputs already in use: the loop's own time.
//
//   quorvane_render_file NETWORK OUTPUTS RENDERS
//
// NETWORK: int32 N, L, Nb, Na, then doubles x (N x L), int32 delays (L),
// doubles b (L x Nb), a (L x Na), A (L x L), all column-major.
// OUTPUTS: doubles Y (N x L), ysum (N), then the fastest render in ns per
// sample with fresh outputs, then the fastest warm (into the outputs of the
// render before, ysum set back to +0 untimed).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "bench/fresh_pages.h"
#include "core/delay_network.h"

namespace {

template <class T>
bool readAll(std::FILE *f, std::vector<T> &v, std::size_t count) {
  v.resize(count);
  return std::fread(v.data(), sizeof(T), count, f) == count;
}

// The loop's allocator must not return without memory.
void *takeScratch(std::size_t bytes) {
  void *block = std::malloc(bytes);
  if (!block) {
    std::fprintf(stderr, "no memory for the scratch\n");
    std::exit(1);
  }
  return block;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s NETWORK OUTPUTS RENDERS\n", argv[0]);
    return 2;
  }
  std::FILE *in = std::fopen(argv[1], "rb");
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<std::int32_t> sizes, d;
  std::vector<double> x, b, a, A;
  bool ok = readAll(in, sizes, 4);
  const std::int32_t N = ok ? sizes[0] : 0, L = ok ? sizes[1] : 0;
  const std::int32_t Nb = ok ? sizes[2] : 0, Na = ok ? sizes[3] : 0;
  ok = ok && readAll(in, x, std::size_t(N) * L) && readAll(in, d, L) &&
       readAll(in, b, std::size_t(L) * Nb) && readAll(in, a, std::size_t(L) * Na) &&
       readAll(in, A, std::size_t(L) * L);
  std::fclose(in);
  if (!ok) {
    std::fprintf(stderr, "%s: not a whole network\n", argv[1]);
    return 1;
  }

  const int renders = std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 1;
  double best = std::numeric_limits<double>::infinity();
  std::vector<double> Y(std::size_t(N) * L), ysum(N);
  for (int r = 0; r < renders; ++r) {
    FreshOutputs out = createFreshOutputs(N, L);
    if (!out.Y) {
      std::fprintf(stderr, "no memory for the outputs\n");
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    runDelayNetwork(x.data(), N, L, d.data(), b.data(), Nb, a.data(), Na, A.data(), out.Y, out.ysum,
                    takeScratch, std::free);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
    std::memcpy(Y.data(), out.Y, 8 * Y.size());
    std::memcpy(ysum.data(), out.ysum, 8 * ysum.size());
    releaseFreshOutputs(out);
  }

  double bestWarm = std::numeric_limits<double>::infinity();
  std::vector<double> warmY(Y.size()), warmSum(ysum.size());
  for (int r = 0; r <= renders; ++r) {  // the first only makes them resident
    std::memset(warmSum.data(), 0, 8 * warmSum.size());
    const auto start = std::chrono::steady_clock::now();
    runDelayNetwork(x.data(), N, L, d.data(), b.data(), Nb, a.data(), Na, A.data(), warmY.data(),
                    warmSum.data(), takeScratch, std::free);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (r > 0 && took.count() < bestWarm) bestWarm = took.count();
  }
  if (std::memcmp(warmY.data(), Y.data(), 8 * Y.size()) != 0 ||
      std::memcmp(warmSum.data(), ysum.data(), 8 * ysum.size()) != 0) {
    std::fprintf(stderr, "warm and fresh renders differ\n");
    return 1;
  }

  std::FILE *outFile = std::fopen(argv[2], "wb");
  if (!outFile) {
    std::perror(argv[2]);
    return 1;
  }
  const double nsPerSample[2] = {1e9 * best / (N > 0 ? N : 1), 1e9 * bestWarm / (N > 0 ? N : 1)};
  ok = std::fwrite(Y.data(), 8, Y.size(), outFile) == Y.size() &&
       std::fwrite(ysum.data(), 8, ysum.size(), outFile) == ysum.size() &&
       std::fwrite(nsPerSample, 8, 2, outFile) == 2;
  ok = std::fclose(outFile) == 0 && ok;
  return ok ? 0 : 1;
}
