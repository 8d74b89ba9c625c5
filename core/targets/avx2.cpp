// AVX2: four lanes, for processors and systems with AVX2 (asked at run
// time), on x86-64 with 16 vector registers and on x86 with 8.
#include "core/targets/entry.h"

#if defined(__x86_64__) || defined(__i386__) || defined(QUORVANE_STAND_IN)

#define QUORVANE_ENTRY avx2
#define QUORVANE_ENTRY_ISA "avx2"
#define QUORVANE_ENTRY_LANES_HEADER "core/targets/lanes_vector4-inl.h"
#define QUORVANE_ENTRY_LANES Vector4Lanes

namespace {
struct Entry {
  static const unsigned needs = processorAvx2;
  static const int lanes = 4;
#if defined(__i386__)
  // x86's 8 vector registers: each number they bound is half the x86-64
  // one, so that accumulators and operands still fit.
  static const int registers = 8, sampleVectors = 2, rowChunk = 2;
  static const int tileVectors = 2, tileLines = 2, recursionVectors = 2;
#else
  static const int registers = 16;
  // Narrow networks run per sample in up to four vectors of lines (16
  // lines): with a smallest delay below 16 samples blocks would be a few
  // samples long, and at 13 to 16 lines cost far more (ns a sample, delays
  // 0-400: 16 lines 318 in blocks against 69 per sample, 14 lines 308
  // against 63, 16 lines third order 344 against 88). Networks wider than
  // the registers but of short delays run per sample through rows, the
  // feedback summed four vectors of lines a pass (17 lines, first order,
  // smallest delay 0: 236 ns a sample against 747 in blocks; 64 lines 672
  // against 2106).
  static const int sampleVectors = 4, rowChunk = 4;
  // The block kernel's feedback tile: two vectors of samples by four
  // lines, eight accumulators, the broadcast gains and the outputs' loads
  // beside them in 16 registers. Up to four vectors of lines run their
  // recursions side by side, so that four chains overlap their latencies.
  static const int tileVectors = 2, tileLines = 4, recursionVectors = 4;
#endif
  // The copies with the filter lengths compiled in, where the build has
  // them (loop_hints.h): per sample for Nb = Na = 2 or 4, whose per-term
  // tests go and whose coefficients stay in registers, and in the block
  // recursion for Na = 2 or 4 (85 instead of 151 instructions a sample in
  // the recursion at 16 lines, third order; 5-10 % faster at 16 and 64
  // lines).
  static const bool sampleFixedOrders = QUORVANE_FIXED_ORDERS;
  static const bool blockFixedOrders = QUORVANE_FIXED_ORDERS;
  // The mixed kernel's long lines run in blocks of 8 to 32 samples, whose
  // stages cost about as much per sample at 12 lines as the per-sample
  // kernel's whole network; from about 24 lines, where the per-sample
  // kernel goes through rows, the blocks' feedback product wins (lines
  // spread from delay 0 to 400: 20 lines 84 ns a sample against 75 per
  // sample, 24 lines 102 against 123, 32 lines 161 against 189).
  static const int mixedFewestLines = 24;
  // The feedback tiles write their own lines' Y as they read them, in
  // place of a pass of its own (outputsInTiles), in blocks of any length:
  // ns a sample, same run, 16 lines 21.2 against 22.9 first order, 23.9
  // against 25.8 third; 64 lines 195 against 204 and 210 against 219; 32
  // lines from delay 0 (long lines in blocks of 8) 113 against 120.
  static const int tilesWriteYUpTo = 1 << 30;
};
}  // namespace

#include "core/targets/target_body-inl.h"

#endif
