// Portable stand-ins for the wider targets: plain arrays of eight and four
// doubles with the register budgets of AVX-512 and AVX2 on this
// architecture, so that the eight- and four-lane kernel configurations
// (the eight-lane feedback tiles, their tails and ring mirror included)
// run on any machine, checked bit for bit against the reference
// by the forced-target tests and reached by the fuzz harness. Compiled with
// the baseline flags only, and only into the test programs.
#include "core/targets/standin_targets.h"
#include "core/targets/target_row.h"

#include "core/targets/lanes_portable-inl.h"
#include "core/kernels/target_kernels-inl.h"

namespace {

// The budgets of the instruction sets stood in for (see
// lanes_vector8-inl.h and lanes_vector4-inl.h): x86 has 8 vector
// registers, x86-64 16, and 32 with AVX-512; elsewhere the x86-64 ones.
// No copies for fixed filter orders in the per-sample kernel: they are the
// runtime-order kernel with two constants, the native rows' tests run
// them, and here they would double the slowest file's compile.
#if defined(__i386__)
typedef KernelConfiguration<PortableLanes<8, 8>, false> Portable8Kernels;
typedef KernelConfiguration<PortableLanes<4, 8>, false> Portable4Kernels;
#else
typedef KernelConfiguration<PortableLanes<8, 32>, false> Portable8Kernels;
typedef KernelConfiguration<PortableLanes<4, 16>, false> Portable4Kernels;
#endif

void runPortable8(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                  double *s, double *y) {
  Portable8Kernels::run(call, shape, choice, s, y);
}

void runPortable4(const NetworkCall &call, const NetworkShape &shape, const KernelChoice &choice,
                  double *s, double *y) {
  Portable4Kernels::run(call, shape, choice, s, y);
}

}  // namespace

TargetTable withStandIns(const TargetTable &natives) {
  const Target standIns[] = {targetRow<Portable8Kernels>("portable8", 0, runPortable8, true),
                             targetRow<Portable4Kernels>("portable4", 0, runPortable4, true)};
  const std::int32_t count = sizeof standIns / sizeof standIns[0];
  TargetTable table;
  table.count = 0;
  std::int32_t next = 0;
  for (std::int32_t r = 0; r < natives.count; ++r) {
    while (next < count && standIns[next].lanes > natives.rows[r].lanes)
      table.rows[table.count++] = standIns[next++];
    table.rows[table.count++] = natives.rows[r];
    while (next < count && standIns[next].lanes == natives.rows[r].lanes)
      table.rows[table.count++] = standIns[next++];
  }
  while (next < count) table.rows[table.count++] = standIns[next++];
  return table;
}
