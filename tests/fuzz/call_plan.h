// One decoded call: the requested outputs and each argument's class, shape
// and held data, before any host array exists.
//
// How much data an argument holds is the harness's choice. An argument the
// module may legitimately read (one of the first five, full double, both
// dimensions below 2^31) holds every element it claims, so a correct module
// never reads past it. Any other argument holds at most a few elements:
// the module must refuse it or leave it alone without reading its data, and
// the short block makes a read show as an overrun. Calls that would need a
// large array held in full are skipped, to keep each run short.
#ifndef QUORVANE_TESTS_FUZZ_CALL_PLAN_H
#define QUORVANE_TESTS_FUZZ_CALL_PLAN_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "call_encoding.h"

namespace fuzzcall {

const std::uint64_t dimensionLimit = std::uint64_t(1) << 31;
const std::uint64_t heldLimit = 1u << 14;   // elements held in full per argument
const std::uint64_t shortHeld = 4;          // elements held by a short argument
const double workLimit = double(1u << 20);  // rough loop steps per call

struct ArgumentPlan {
  int cls = 0;  // StandinClass
  bool sparse = false, complex = false;
  bool madeState = false;  // made by the module, then rows and cols say how
                           // it is changed (call_encoding.h)
  std::uint64_t rows = 0, cols = 0;
  std::uint64_t held = 0;                // elements in each data block
  std::vector<std::uint8_t> real, imag;  // held * element size bytes each
};

struct CallPlan {
  int nlhs = 0, nrhs = 0;
  bool stream = false;  // quorvane_stream's call
  std::vector<ArgumentPlan> args;
  bool tooBig = false;  // skipped: would need a large array or a long loop
};

inline std::size_t elementSize(int cls) {
  static const std::size_t sizes[classCount] = {8, 4, 4, 2, 1};
  return sizes[cls];
}

// rows * cols, saturated at 2^64 - 1.
inline std::uint64_t claimedElements(std::uint64_t rows, std::uint64_t cols) {
  if (rows != 0 && cols > ~std::uint64_t(0) / rows) return ~std::uint64_t(0);
  return rows * cols;
}

// The first five arguments, and a stream call's state.
inline bool mayBeRead(int position, const ArgumentPlan &arg, bool stream = false) {
  return (position < 5 || (stream && position == 5)) && arg.cls == 0 && !arg.sparse &&
         arg.rows < dimensionLimit && arg.cols < dimensionLimit;
}

// Decides how many elements `arg` holds; false when that is too many.
inline bool chooseHeld(int position, ArgumentPlan &arg, bool stream = false) {
  if (arg.madeState) {
    arg.held = 0;
    return true;
  }
  const std::uint64_t claimed = claimedElements(arg.rows, arg.cols);
  if (!mayBeRead(position, arg, stream)) {
    arg.held = claimed < shortHeld ? claimed : shortHeld;
    return true;
  }
  arg.held = claimed;
  // Of m only the first L elements may be read (L its length), so a wide
  // m can stand on those alone.
  if (position == 1 && claimed > heldLimit) arg.held = arg.rows == 1 ? arg.cols : arg.rows;
  return arg.held <= heldLimit;
}

inline void readData(Reader &in, std::size_t bytes, std::vector<std::uint8_t> &out) {
  out.resize(bytes);
  for (std::size_t at = 0; at < bytes; at += 8) {
    const double v = in.value();
    unsigned char raw[8];
    std::memcpy(raw, &v, 8);
    for (std::size_t i = 0; i < 8 && at + i < bytes; ++i) out[at + i] = raw[i];
  }
}

inline CallPlan decodeCall(const std::uint8_t *data, std::size_t size) {
  Reader in(data, size);
  CallPlan call;
  const std::uint8_t first = in.byte();
  call.nlhs = first % 4;
  call.stream = (first & streamCallBit) != 0;
  call.nrhs = in.byte() % 10;
  for (int position = 0; position < call.nrhs; ++position) {
    ArgumentPlan arg;
    const std::uint8_t kind = in.byte();
    arg.cls = (kind & 0x0F) % classCount;
    arg.sparse = (kind & sparseBit) != 0;
    arg.complex = (kind & complexBit) != 0;
    arg.madeState = call.stream && position == 5 && (kind & madeStateBit) != 0;
    if (arg.madeState) arg.cls = 0, arg.sparse = arg.complex = false;
    arg.rows = in.dim();
    arg.cols = in.dim();
    if (!chooseHeld(position, arg, call.stream)) {
      call.tooBig = true;
      return call;
    }
    const std::size_t bytes = std::size_t(arg.held) * elementSize(arg.cls);
    readData(in, bytes, arg.real);
    if (arg.complex) readData(in, bytes, arg.imag);
    call.args.push_back(arg);
  }
  // The loop takes N steps of L * (Nb + Na + L) each, with N steps even
  // for no lines; judged on the shapes alone.
  if (call.nrhs >= 4) {
    const ArgumentPlan &x = call.args[0], &b = call.args[2], &a = call.args[3];
    const double L = double(x.cols);
    const double work = double(x.rows) * (1.0 + L * (double(b.cols) + double(a.cols) + L));
    if (mayBeRead(0, x) && mayBeRead(2, b) && mayBeRead(3, a) && work > workLimit)
      call.tooBig = true;
  }
  return call;
}

}  // namespace fuzzcall

#endif
