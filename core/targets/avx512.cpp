// AVX-512F: eight lanes, for wide networks on processors and systems with
// AVX-512F (asked at run time), on x86-64 with 32 vector registers and on
// x86 with 8.
#include "core/targets/entry.h"

#if defined(__x86_64__) || defined(__i386__) || defined(QUORVANE_STAND_IN)

#define QUORVANE_ENTRY avx512
#define QUORVANE_ENTRY_ISA "avx512f"
#define QUORVANE_ENTRY_LANES_HEADER "core/targets/lanes_vector8-inl.h"
#define QUORVANE_ENTRY_LANES Vector8Lanes

namespace {
struct Entry {
  static const unsigned needs = processorAvx2 | processorAvx512;
  static const int lanes = 8;
  // No per-sample kernel: a narrow network would leave most of each
  // vector idle, and zmm division is slower than ymm division on several
  // processors. The chooser hands the networks AVX2 runs per sample to it.
  static const int sampleVectors = 0;
  static const int rowChunk = 0;
#if defined(__i386__)
  static const int registers = 8;
  // The feedback tile is one vector of samples by four lines: the gains
  // are broadcast straight from memory into each multiply.
  static const int tileVectors = 1, tileLines = 4, recursionVectors = 2;
  // One-vector tiles write Y, as on AVX2, only in blocks of 8 samples, one
  // cache line of each line (measured on x86-64 with tiles of one vector
  // by eight lines: 32 lines from delay 0, long lines in blocks of 8, 93.7
  // against 106.8 ns a sample, same run). In longer blocks Y keeps its
  // pass of its own: the tiles were slower there (16 lines, blocks of 64,
  // 19.7 against 18.3 first order, 22.3 against 20.5 third; 64 lines,
  // blocks of 32, 147 against 144).
  static const int tilesWriteYUpTo = 8;
#else
  static const int registers = 32;
  // The feedback tile is two vectors of samples by eight lines: 16 sums in
  // registers, each broadcast gain serving two multiplies. One vector by
  // eight lines spends a load on every multiply, and in the first-level
  // cache alone reached 51.8 G multiply-adds a second against 66.3 for
  // this tile (64 terms a sum, this Zen 5; its peak is about 69). Same
  // run, ns a sample, warm, first order, against one vector by eight
  // lines: 16 lines 17.3 against 18.6 (third order 19.3 against 20.9), 24
  // lines 28.8 against 31.2, 32 lines 43.4 against 45.1, 48 lines 85.5
  // against 85.0, 64 lines 140.5 against 141.4 (blocks of 64, and of 32
  // at 64 lines). The tiles write Y, as on AVX2: the outputs' streaming
  // stores then run among the arithmetic (with one-vector tiles that was
  // slower; see x86 above).
  static const int tileVectors = 2, tileLines = 8;
  static const int tilesWriteYUpTo = 1 << 30;
  // Four vectors of lines' recursions side by side, as on AVX2.
  static const int recursionVectors = 4;
#endif
  static const bool sampleFixedOrders = false;
  // The block recursion's copies for Na = 2 or 4, as on AVX2.
  static const bool blockFixedOrders = QUORVANE_FIXED_ORDERS;
  // AVX2's number. The mixed kernel's blocks here stand against AVX2's
  // per-sample kernel, as they do there: at 32 lines from delay 0 its
  // blocks of 8 took 87.7 ns a sample, AVX2's per-sample kernel through
  // rows 145.0 (same run).
  static const int mixedFewestLines = 24;
};
}  // namespace

// A lagged block's tiles run after the next block's recursion, not between
// its steps: with 32 registers they would fit, but on a Zen 5 running them
// between the steps was 20-35 % slower at 16 and 64 lines, first and third
// order (16 lines third order 41.5 against 34.4 ns a sample; 64 lines 269
// against 220), with true divisions too. Tried again on today's kernel,
// four k-steps of a tile after each recursion step, 16 lines ran 20.1
// against 17.9 (first order) and 22.9 against 20.7 (third), and the
// recursion in segments of 8 to 32 samples with the tiles of as many
// samples between them 1.08-1.18x slower (first order).

#include "core/targets/target_body-inl.h"

#endif
