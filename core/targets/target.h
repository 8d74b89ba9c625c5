// One row of the target table (core/target_table.cpp): an instruction set,
// or portable lanes standing in for one, the kernels compiled for it, and
// what its kernel configuration can run, all from its entry
// (core/targets/NAME.cpp). The chooser reads these fields; the row's run
// function only carries out what it chose.
#ifndef QUORVANE_CORE_TARGETS_TARGET_H
#define QUORVANE_CORE_TARGETS_TARGET_H

#include <cstdint>

#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"

struct Target {
  const char *name;
  std::int32_t lanes;      // doubles per vector
  std::int32_t registers;  // the vector registers its kernels are sized to
  // The processor features it needs beyond the architecture's baseline
  // (processor_support.h), or 0: a row that needs none is taken without
  // asking the processor anything.
  unsigned needs;
  // The fewest lines its mixed kernel takes (kernel_chooser.h). Here, where
  // the row has room, so that the table's rows keep their size.
  std::int32_t mixedFewestLines;
  // Runs the network on the two blocks the loop took (s and y, 8*L*T bytes
  // each, contents undefined) as choice says: its per-sample or block
  // kernel, in the configuration chosen.
  void (*run)(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
              double *s, double *y);
  // The most lines its per-sample kernel holds in registers, or 0 when it
  // has none (a narrow network would leave most of each vector idle).
  std::int32_t sampleMostLines;
  // Whether it has the copies with the filter lengths compiled in: the
  // per-sample kernel's (Nb = Na = 2 or 4) and the block recursion's
  // (Na = 2 or 4).
  bool sampleFixedOrders, blockFixedOrders;
  // Portable lanes with the width and register budget of a native row, so
  // that its kernel configuration runs on any machine. Reached only by
  // forcing; never chosen.
  bool standIn;
};

#endif
