/*
 * Lists the loops to time, runs one render on a listed loop, and turns the choice that render
 * reports into words and a lane count. A loop carries only a row index or one of the special
 * values, and forced loops, option names and reports all index the one table held here.
 * loopsToTime must see the command line first, because it takes its own options out of it.
 */
#include "bench/loops.h"

#include <algorithm>
#include <cstdio>

#include "core/targets/processor_support.h"

namespace {

// Built on the first call and kept for the whole run, so the row pointers widestTarget hands out
// stay valid.
const TargetTable &table() {
  static const TargetTable rows = targetTable();
  return rows;
}

// Whether the processor has what the row needs.
bool runsHere(const Target &row) { return (row.needs & ~askProcessor()) == 0; }

Loop forced(std::int32_t row) {
  return {std::string("quorvane-") + table().rows[row].name, false, row};
}

}  // namespace

const Target *widestTarget() {
  // The first native row that runs is taken without comparing lanes, so wider rows must come
  // earlier in the table.
  for (std::int32_t r = 0; r < table().count; ++r)
    if (!table().rows[r].standIn && runsHere(table().rows[r])) return &table().rows[r];
  return nullptr;
}

bool loopsToTime(int *argc, char **argv, std::vector<Loop> *loops) {
  *loops = {{"straightforward", true, noTarget}, {"quorvane", false, fastestTarget}};
  const Target *widest = widestTarget();
  if (widest && widest->lanes > 4)
    for (std::int32_t r = 0; r < table().count; ++r)
      if (!table().rows[r].standIn && runsHere(table().rows[r]) && table().rows[r].lanes == 4)
        loops->push_back(forced(r));
  const std::string option = "--also-target=";
  // Kept arguments slide down in place: of three with the option in the middle, the last moves to
  // index 1 and argc becomes 2.
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = argv[i];
    if (arg.compare(0, option.size(), option) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string name = arg.substr(option.size());
    const std::int32_t row = findTarget(table(), name.c_str());
    // The noTarget test must come first, as it keeps a failed lookup from indexing the table.
    if (row == noTarget || !runsHere(table().rows[row])) {
      std::fprintf(stderr, "quorvane_bench: %s is no target this processor runs\n", name.c_str());
      return false;
    }
    const Loop loop = forced(row);
    // A target named twice, or already added above, is listed once.
    if (std::none_of(loops->begin(), loops->end(),
                     [&](const Loop &l) { return l.name == loop.name; }))
      loops->push_back(loop);
  }
  *argc = kept;
  return true;
}

KernelChoice render(const Loop &loop, const BenchNetwork &net, double *Y, double *ysum,
                    DelayNetworkAllocate allocate, DelayNetworkRelease release) {
  // The straightforward loop asks for no target: core's general kernel,
  // the recursion exactly as written, whatever the shape.
  return runDelayNetworkOn(loop.asked, net.x.data(), net.N, net.L, net.d.data(), net.b.data(),
                           net.Nb, net.a.data(), net.Na, net.A.data(), Y, ysum, allocate, release);
}

std::string describe(const KernelChoice &c) {
  const std::string order =
      c.fixedOrder ? "fixed order " + std::to_string(c.fixedOrder) : std::string("any order");
  // This kernel and the next return before c.target is used as a row.
  if (c.kernel == generalKernel) return "general";
  if (c.kernel == lineKernel) return "line; " + order;
  const Target &row = table().rows[c.target];
  std::string text = std::string(row.name) + ": ";
  if (c.kernel == sampleKernel) {
    text += "per sample, ";
    if (c.lineVectors == 0) text += "lines through rows";
    else
      text += std::to_string(c.lineVectors) + (c.lineVectors > 1 ? " vectors" : " vector") +
              " of lines in registers";
    if (c.inGroupDelays) text += ", short delays";
  } else {
    if (c.kernel == mixedKernel)
      text += "per sample for delays below " + std::to_string(c.shortBelow) + ", the rest in ";
    text += "blocks of " + std::to_string(c.blockLength);
    if (c.lagged) text += ", lagged";
    if (c.streamOutputs) text += ", Y streamed";
    else if (c.wholeCacheLines) text += ", Y in whole lines";
  }
  text += "; " + std::to_string(row.lanes) + " lanes x " + std::to_string(row.registers) +
          " registers; ";
  return text + order;
}

std::int32_t lanesOf(const KernelChoice &c) {
  return c.target == noTarget ? 1 : table().rows[c.target].lanes;
}
