// What the native Octave functions (quorvane.cpp, quorvane_stream.cpp)
// share: the network's five arguments, described to the shared checks
// (mex/arguments.h) and checked, and the loop's scratch blocks.
//
// Messages are reported as "<function>: <message>", the form Octave gives
// a MEX function's errors; error() does not return. Everything taken here
// is owned by Octave arrays or smart pointers, so a failure anywhere,
// Octave's own out-of-memory error among them, leaks nothing.
#ifndef QUORVANE_MEX_OCTAVE_NETWORK_ARGUMENTS_H
#define QUORVANE_MEX_OCTAVE_NETWORK_ARGUMENTS_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include <octave/oct.h>

#include "core/delay_network.h"
#include "core/history_use.h"
#include "mex/arguments.h"

namespace octave_network {

// The view the shared checks take, and the array that keeps the viewed
// data alive. Only full double arrays are read; a complex x is read
// through a copy of its real part, as the MEX layer does.
inline ArgumentView viewOf(const octave_value &value, NDArray &holder) {
  ArgumentView v;
  const dim_vector dims = value.dims();
  v.rows = static_cast<std::uint64_t>(dims(0));
  v.cols = 1;
  for (int k = 1; k < dims.ndims(); ++k) v.cols *= static_cast<std::uint64_t>(dims(k));
  v.isComplex = value.iscomplex();
  v.isFullDouble = value.is_double_type() && !value.issparse();
  v.real = nullptr;
  if (v.isFullDouble) {
    // A real matrix shares its storage with the argument (no copy); the
    // data pointer is taken through a const array, which never unshares.
    holder = value.array_value(true);
    v.real = static_cast<const NDArray &>(holder).data();
  }
  return v;
}

// x, m, b, a and A of a call that passed the shared checks, with what
// keeps their data alive.
struct CheckedNetwork {
  NDArray data[5];
  std::unique_ptr<std::int32_t[]> delays;
  CheckedCall call = {};
};

// Runs the shared checks on args(0) to args(4); a failure ends the call
// with that check's message.
inline void checkNetwork(const char *function, const octave_value_list &args,
                         CheckedNetwork &net) {
  ArgumentView views[5];
  for (int k = 0; k < 5; ++k) views[k] = viewOf(args(k), net.data[k]);
  std::unique_ptr<std::int32_t[]> &delays = net.delays;
  const char *problem = checkArguments(
      views[0], views[1], views[2], views[3], views[4],
      [&delays](std::size_t bytes) {
        delays.reset(new std::int32_t[bytes / sizeof(std::int32_t)]);
        return delays.get();
      },
      net.call);
  if (problem) error("%s: %s", function, problem);
}

// The allocator an Array<double> frees its elements with: std::allocator,
// or std::pmr::polymorphic_allocator where Octave was built with it.
template <typename>
struct AllocatorOf;
template <typename T, typename Alloc>
struct AllocatorOf<Array<T, Alloc>> {
  typedef Alloc type;
};
typedef AllocatorOf<Array<double>>::type ElementAllocator;
typedef std::allocator_traits<ElementAllocator> ElementTraits;

// A rows x cols matrix whose elements are left as the allocator gives
// them. Array (T *ptr, const dim_vector&, const Alloc&) takes ownership of
// a block from the array's own allocator, which its destructor frees it
// with: liboctave's Array.h has it in Octave 7 (checked on 7.3.0), the
// oldest the package builds on. Its other constructors value-initialise
// every element, that is, write zeros.
inline NDArray unfilledMatrix(octave_idx_type rows, octave_idx_type cols) {
  const dim_vector dims(rows, cols);
  const std::size_t count = static_cast<std::size_t>(dims.safe_numel());
  ElementAllocator allocator;
  struct Release {
    ElementAllocator allocator;
    std::size_t count;
    void operator()(double *block) { ElementTraits::deallocate(allocator, block, count); }
  };
  // Owned here until the array holds it, in case making the array throws.
  std::unique_ptr<double, Release> block(ElementTraits::allocate(allocator, count),
                                         Release{allocator, count});
  const Array<double> array(block.get(), dims, allocator);
  block.release();
  return NDArray(array);
}

// The loop's two scratch blocks (the input and the output histories),
// taken before the loop runs, so that it never unwinds through the loop.
// They are left uninitialised and sized as the loop uses them
// (history_use.h): a call that keeps its delays as given (one carrying a
// history) needs them whole, any other takes each delay as at most N, so a
// delay far past the signal costs its scratch nothing.
struct Scratch {
  std::unique_ptr<double[]> s, y;
  Scratch(const CheckedCall &call, bool keepDelays) {
    const HistoryUse use = historyUse(call.N, call.L, call.d, call.Nb, call.Na, keepDelays);
    s.reset(new double[use.sBytes / sizeof(double)]);
    y.reset(new double[use.yBytes / sizeof(double)]);
  }
};

}  // namespace octave_network

#endif
