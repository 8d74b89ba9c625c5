// SSE2: two lanes on x86. SSE2 is part of every processor this module is
// built for, so the row needs nothing asked; x86-64 has 16 vector
// registers, x86 8.
#include "core/targets/entry.h"

#if defined(__x86_64__) || defined(__i386__)

#define QUORVANE_ENTRY sse2
#define QUORVANE_ENTRY_LANES_HEADER "core/targets/lanes_vector2-inl.h"
#define QUORVANE_ENTRY_LANES Vector2Lanes

namespace {
// AVX2's numbers but for the lanes: the same register file bounds them.
// Measured here: up to four vectors (8 lines) per sample are as fast as
// blocks or faster at any delay (7 lines, first order, smallest delay 32:
// 31.9 ns a sample against 41.8 in blocks; from 64 within 5 % either way),
// and so are rows (12 lines: 113 ns a sample against 282 in blocks; 32
// lines 367 against 853). mixedFewestLines is AVX2's, not measured here.
struct Entry {
  static const unsigned needs = 0;
  static const int lanes = 2;
#if defined(__i386__)
  static const int registers = 8, sampleVectors = 2, rowChunk = 2, tileVectors = 2, tileLines = 2,
                   recursionVectors = 2;
#else
  static const int registers = 16, sampleVectors = 4, rowChunk = 4, tileVectors = 2, tileLines = 4,
                   recursionVectors = 4;
#endif
  static const bool sampleFixedOrders = QUORVANE_FIXED_ORDERS,
                    blockFixedOrders = QUORVANE_FIXED_ORDERS;
  static const int mixedFewestLines = 24;
  // The feedback tiles write Y, as on AVX2 (ns a sample, same run, first
  // order: 16 lines 40.6 against 43.5, 64 lines 416 against 430).
  static const int tilesWriteYUpTo = 1 << 30;
};
}  // namespace

#include "core/targets/target_body-inl.h"

#endif
