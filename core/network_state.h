// The state a caller keeps between blocks: a network's history
// (kernels/network_history.h) with a header that says whose it is: a real
// double column vector the caller may save, load or send elsewhere. Every
// integer in it is stored exactly, so it means the same on every platform.
//
//   element       holds
//   1             stateTag, this module's mark
//   2             the format's version, stateVersion (1)
//   3             H, the header's length: 8 + L in version 1. A later
//                 version may add header fields; the history starts after
//                 element H in every version.
//   4             L, the number of lines
//   5             Nb, the numerator's length
//   6             Na, the denominator's length
//   7             S, the state's whole length
//   8             the check value (below)
//   9 .. 8 + L    the delays d(j), as the loop uses them (whole samples)
//   H+1 .. S      the history
//
// So S = 8 + L + sum(hs(j)) + L*(Na - 1), about L x (max(d) + max(Nb, Na)).
//
// The check value is an integer below 2^53 mixed with 64-bit integer
// arithmetic from the bit pattern of every other element, each in its
// place: the same on every platform and after any exact copy, and almost
// surely different for a state that was damaged, cut short, lengthened or
// made by hand. Every NaN counts as one pattern, since NaN payloads are
// no part of the results (and some save formats do not keep them).
#ifndef QUORVANE_CORE_NETWORK_STATE_H
#define QUORVANE_CORE_NETWORK_STATE_H

#include <cstddef>
#include <cstdint>

const double stateTag = 1364611924.0;  // "QVST" read as a 32-bit integer
const double stateVersion = 1.0;
const std::int32_t stateFixedFields = 8;

// S for the network, in 64 bits (it may exceed what a host array holds).
std::uint64_t networkStateLength(std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                                 std::int32_t Na);

// Where the history starts in a state of this version.
inline std::size_t stateHeaderLength(std::int32_t L) {
  return static_cast<std::size_t>(stateFixedFields) + static_cast<std::size_t>(L);
}

enum StateVerdict {
  stateFits,            // a state of this network: its history may be read
  stateNotAnArray,      // not a column of doubles (rows x cols as given)
  stateDamaged,         // damaged, cut short, lengthened, another version,
                        // or not made by this module
  stateOfOtherNetwork,  // intact, but of other delays, filter lengths or lines
};

// Judges a candidate state of rows x cols doubles (column-major) against a
// network, reading nothing past rows * cols: the fixed fields first, then
// its length against S, then the check value over the whole array, then
// the network. An empty state is silence, the caller's to decide; any other
// must hold its rows * cols elements, of which none is read when cols is
// not 1 or rows is outside 8 .. 2^31 - 1.
StateVerdict checkNetworkState(const double *state, std::uint64_t rows, std::uint64_t cols,
                               std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                               std::int32_t Na);

// The check value of a state of `count` doubles (count >= 8): over every
// element but the eighth, the check value's own place. An integer below
// 2^53, handed over as one (a double result would pass through x87
// registers on 32-bit x86); stateCheckDouble is its double, exactly.
std::uint64_t stateCheckValue(const double *state, std::uint64_t count);

// Two parts of 27 and 26 bits through 32-bit integers (64-bit ones convert
// with x87 instructions there too), then an exact product and an exact sum.
inline double stateCheckDouble(std::uint64_t value) {
  const double high = static_cast<double>(static_cast<std::int32_t>(value >> 26));
  const double low = static_cast<double>(static_cast<std::int32_t>(value & 0x3FFFFFFu));
  return high * 67108864.0 + low;
}

// Writes the header and the check value around a history already in place
// at state + stateHeaderLength(L): state holds networkStateLength doubles,
// at most 2^31 - 1.
void writeNetworkState(double *state, std::int32_t L, const std::int32_t *d, std::int32_t Nb,
                       std::int32_t Na);

#endif
