// How a byte string becomes one call of the module, and back.
//
// The string is read front to back; one that ends early reads on as zero
// bytes, so every byte string is a call and a hand-made seed stays short.
//
//   byte      nlhs = byte % 4                   (0 .. 3 requested outputs);
//             0x80 set: the call is quorvane_stream's, else quorvane's
//   byte      nrhs = byte % 10                  (0 .. 9 arguments)
//   then per argument:
//     byte    kind: (low nibble % 5) picks the class, 0x10 sparse, 0x20 complex;
//             0x40 on a stream call's sixth argument: a made state (below)
//     dim     rows
//     dim     cols
//     values  one per held element of the real part, then of the imaginary
//             part when complex
//
// A made state is the state quorvane_stream returns for the call's first
// five arguments, asked of the module just before the call; rows > 0 then
// flips bit (cols % 64) of its element (rows - 1) % S. It holds no values
// in the string.
//
//   dim   0x00-0xBF  byte % 16
//         0xC0-0xDF  next 2 bytes, little-endian
//         0xE0-0xE7  2^32 * (1 + byte % 8) + next byte: 2^32 or more, but
//                    with small low 32 bits, the values a careless
//                    truncation takes for small sizes
//         0xE8-0xEF  hugeDims[byte % 8]
//         0xF0-0xFF  next 8 bytes, little-endian, as they stand
//   value 0x00-0x7F  the byte as a signed 7-bit integer, divided by 4
//         0x80-0xEF  specialValues[(byte - 0x80) % count]
//         0xF0-0xFF  next 8 bytes, little-endian, as an IEEE double
//
// How many elements an argument holds is decided by the harness (see
// backing.h), not by the bytes, so a mutation of a dimension keeps the rest
// of the string meaningful.
#ifndef QUORVANE_TESTS_FUZZ_CALL_ENCODING_H
#define QUORVANE_TESTS_FUZZ_CALL_ENCODING_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace fuzzcall {

const int classCount = 5;  // the stand-in's classes, 0 = double
const std::uint8_t sparseBit = 0x10;
const std::uint8_t complexBit = 0x20;
const std::uint8_t madeStateBit = 0x40;
const std::uint8_t streamCallBit = 0x80;

const std::uint64_t hugeDims[8] = {
    (std::uint64_t(1) << 31) - 1,
    std::uint64_t(1) << 31,
    (std::uint64_t(1) << 31) + 1,
    (std::uint64_t(1) << 32) - 1,
    std::uint64_t(1) << 32,
    std::uint64_t(1) << 63,
    ~std::uint64_t(0),
    (std::uint64_t(1) << 40) + 3,
};

// Values that sit on an edge of the delay conversion, of IEEE arithmetic or
// of the loop's sizes.
inline const std::vector<double> &specialValues() {
  static const std::vector<double> values = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.5,
      -0.5,
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      std::numeric_limits<double>::epsilon(),
      2.9,
      -0.9,
      -0.999999,
      -1.5,
      1e-300,
      1e300,
      100.0,
      1000.0,
      4096.0,
      65536.0,
      1048576.0,
      16777216.0,
      1073741824.0,        // 2^30
      2147483647.0,        // 2^31 - 1
      2147483647.5,        // truncates to 2^31 - 1
      2147483648.0,        // 2^31
      4294967296.0,        // 2^32
      4294967299.0,        // 2^32 + 3: low 32 bits 3
      9007199254740992.0,  // 2^53
      -2147483648.0,
      -2147483649.0,
  };
  return values;
}

// Sequential reader; past the end it reads zeros.
class Reader {
 public:
  Reader(const std::uint8_t *data, std::size_t size) : p_(data), left_(size) {}

  std::uint8_t byte() {
    if (left_ == 0) return 0;
    --left_;
    return *p_++;
  }
  std::uint64_t little(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(byte()) << (8 * i);
    return v;
  }
  std::uint64_t dim() {
    const std::uint8_t t = byte();
    if (t < 0xC0) return t % 16;
    if (t < 0xE0) return little(2);
    if (t < 0xE8) return (std::uint64_t(1) << 32) * (1 + t % 8) + byte();
    if (t < 0xF0) return hugeDims[t % 8];
    return little(8);
  }
  double value() {
    const std::uint8_t t = byte();
    if (t < 0x80) return double(t < 0x40 ? int(t) : int(t) - 0x80) / 4.0;
    if (t < 0xF0) {
      const std::vector<double> &s = specialValues();
      return s[(t - 0x80) % s.size()];
    }
    const std::uint64_t bits = little(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const std::uint8_t *p_;
  std::size_t left_;
};

// The inverse, for the seed generator: appends the shortest encoding.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  void byte(std::uint8_t b) { bytes.push_back(b); }
  void little(std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) byte(std::uint8_t(v >> (8 * i)));
  }
  void dim(std::uint64_t v) {
    if (v < 16) return byte(std::uint8_t(v));
    if (v < 65536) return byte(0xC0), little(v, 2);
    for (int i = 0; i < 8; ++i)
      if (hugeDims[i] == v) return byte(std::uint8_t(0xE8 + i));
    const std::uint64_t high = v >> 32, low = v & 0xFFFFFFFFu;
    if (high >= 1 && high <= 8 && low < 256)
      return byte(std::uint8_t(0xE0 + (high - 1))), byte(std::uint8_t(low));
    byte(0xF0), little(v, 8);
  }
  void value(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const double q = v * 4.0;
    if (q >= -64.0 && q < 64.0 && q == std::floor(q) && !(v == 0.0 && std::signbit(v))) {
      const int i = int(q);
      return byte(std::uint8_t(i >= 0 ? i : i + 0x80));
    }
    const std::vector<double> &s = specialValues();
    for (std::size_t i = 0; i < s.size(); ++i) {
      std::uint64_t sb;
      std::memcpy(&sb, &s[i], sizeof sb);
      if (sb == bits) return byte(std::uint8_t(0x80 + i));
    }
    byte(0xF0), little(bits, 8);
  }
};

}  // namespace fuzzcall

#endif
