// NEON: two lanes on arm64. NEON is part of every arm64 processor, so the
// row needs nothing asked. The same kernels as on x86 over the same
// two-lane type: the same sums in the same order, and so the same bits.
#include "core/targets/entry.h"

#if defined(__aarch64__)

#define QUORVANE_ENTRY neon
#define QUORVANE_ENTRY_LANES_HEADER "core/targets/lanes_vector2-inl.h"
#define QUORVANE_ENTRY_LANES Vector2Lanes

namespace {
// SSE2's x86-64 numbers, though arm64 has 32 vector registers: there is
// no arm64 machine here to time larger tiles or groups on (emulation says
// nothing about speed), and those fit with room to spare.
struct Entry {
  static const unsigned needs = 0;
  static const int lanes = 2;
  static const int registers = 32;
  static const int sampleVectors = 4, tileVectors = 2, tileLines = 4, recursionVectors = 4;
  static const int rowChunk = 4;
  static const bool sampleFixedOrders = QUORVANE_FIXED_ORDERS;
  static const bool blockFixedOrders = QUORVANE_FIXED_ORDERS;
  static const int mixedFewestLines = 24;
  // SSE2's, as above.
  static const int tilesWriteYUpTo = 1 << 30;
};
}  // namespace

#include "core/targets/target_body-inl.h"

#endif
