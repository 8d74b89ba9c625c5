// SSE2: two lanes on x86. SSE2 is part of every processor this module is
// built for, so the row needs nothing asked; x86-64 has 16 vector
// registers, x86 8.
#include "core/targets/entry.h"

#if defined(__x86_64__) || defined(__i386__)

#define QUORVANE_ENTRY sse2
#define QUORVANE_ENTRY_LANES_HEADER "core/targets/lanes_vector2-inl.h"
#define QUORVANE_ENTRY_LANES Vector2Lanes

namespace {
struct Entry {
  static const unsigned needs = 0;
  static const int lanes = 2;
#if defined(__i386__)
  // Halved for 8 registers, as AVX2's.
  static const int registers = 8;
  static const int sampleVectors = 2, tileVectors = 2, tileLines = 2, recursionVectors = 2;
  static const int rowChunk = 2;
#else
  static const int registers = 16;
  // Up to four vectors (8 lines) per sample: as fast as blocks or faster
  // at any delay (7 lines, first order, smallest delay 32: 31.9 ns a
  // sample against 41.8 in blocks; from 64 within 5 % either way).
  static const int sampleVectors = 4;
  // AVX2's tile, recursion groups and rows' chunk, which fit the same 16
  // registers (through rows, 12 lines: 113 ns a sample against 282 in
  // blocks; 32 lines 367 against 853).
  static const int tileVectors = 2, tileLines = 4, recursionVectors = 4;
  static const int rowChunk = 4;
#endif
  static const bool sampleFixedOrders = QUORVANE_FIXED_ORDERS;
  static const bool blockFixedOrders = QUORVANE_FIXED_ORDERS;
  // Not measured on this row: AVX2's number.
  static const int mixedFewestLines = 24;
};
}  // namespace

#include QUORVANE_TARGET_BODY

#endif
