// The portable stand-ins (stand_ins/): each an entry's numbers on plain
// arrays of its width, so that the wider kernel configurations (the
// eight-lane feedback tiles, their tails and ring mirror included) run on
// any machine, checked bit for bit against the reference by the
// forced-target tests and reached by the fuzz harness. Compiled with the
// baseline flags only, and only into the test programs.
#include "core/targets/standin_targets.h"
#include "core/targets/target_list.h"

#define QUORVANE_DECLARE_STAND_IN(entry) Target entry##StandIn();
QUORVANE_STAND_INS(QUORVANE_DECLARE_STAND_IN)

TargetTable withStandIns(const TargetTable &natives) {
#define QUORVANE_STAND_IN_ROW(entry) entry##StandIn(),
  const Target standIns[] = {QUORVANE_STAND_INS(QUORVANE_STAND_IN_ROW)};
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
