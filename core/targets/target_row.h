// A target's row from its kernel configuration's constants. Included before
// QUORVANE_TARGET_BEGIN: the row is made by code compiled for the
// baseline, which may run on any processor.
#ifndef QUORVANE_CORE_TARGETS_TARGET_ROW_H
#define QUORVANE_CORE_TARGETS_TARGET_ROW_H

#include "core/targets/target.h"

template <class K>
Target targetRow(const char *name, unsigned needs, decltype(Target::run) run, bool standIn) {
  Target row;
  row.name = name;
  row.lanes = K::lanes;
  row.registers = K::registers;
  row.needs = needs;
  row.run = run;
  row.sampleMostLines = K::sampleMostLines;
  row.sampleFixedOrders = K::sampleFixedOrders;
  row.blockFixedOrders = K::blockFixedOrders;
  row.standIn = standIn;
  return row;
}

#endif
