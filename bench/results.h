// What the benchmark gathers for its tables. A row is one case on one
// path setting: the module's own choice of path, or a path forced.
#ifndef QUORVANE_BENCH_RESULTS_H
#define QUORVANE_BENCH_RESULTS_H

#include <string>
#include <vector>

#include "bench_network.h"
#include "limits.h"
#include "loop_paths.h"
#include "peak_memory.h"

// Repetitions of each loop's timing; the tables take the fastest of each.
// Each repetition renders for at least minSeconds (one render when a render
// takes longer), which keeps the whole run within a few minutes with two
// rows a case on processors that have AVX-512.
const int repetitions = 3;
const double minSeconds = 0.3;

// One loop's renders of one case of one kind: warm (the same outputs and
// scratch for every render, already resident) or cold (outputs and scratch
// on fresh zeroed pages for every render).
struct Timing {
  double seconds = 0;       // the fastest repetition's time per render; 0: not run
  bool compared = false;    // against the straightforward loop's warm outputs
  bool identical = false;
  double pagesTouched = 0;  // cold: fresh pages of outputs and scratch one render touched
};

struct CaseResult {
  Timing referenceWarm, referenceCold;
  PeakMemory memory = {0, 0, false}, referenceMemory = {0, 0, false};
  double freshPageSeconds = 0;  // the system's time per fresh page; 0: not measured
};

struct RowResult {
  int caseIndex = 0;
  std::string path;        // "" for the module's own choice
  Timing warm, cold;
  LoopRun ran;             // what the warm renders ran on
  bool ranKnown = false;
  bool limitsMeasured = false;
  CaseLimits limits;
};

struct BenchResults {
  std::vector<CaseResult> cases;  // as benchCases()
  std::vector<RowResult> rows;    // each case's module choice, then forced paths
  bool peakMeasured = false;
  ArithmeticPeak peak;
};

// Both tables and their notes, in Markdown, on standard output.
void printSummary(const BenchResults &results);

#endif
