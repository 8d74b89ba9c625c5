// The benchmark's two Markdown tables: speed (both kinds of outputs, the
// targets) and what bounds each row (the floors, the memory).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "fresh_pages.h"
#include "results.h"
#include "targets.h"

namespace {

// Takes the first "model name" line of /proc/cpuinfo and skips the colon and the space after it.
// Where the file cannot be opened or has no such line, the loop ends without a match and the
// fallback is returned.
std::string processorName() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line))
    if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
  return "unknown processor";
}

// Turns one number into a table cell. The pattern must consume exactly one double, and a result
// longer than 63 characters is cut short.
std::string format(const char *pattern, double v) {
  // Only NaN differs from itself. The tables pass NAN for whatever was not measured, and
  // arithmetic on it stays NaN, so a ratio or difference with a missing operand also prints as
  // n/a.
  if (v != v) return "n/a";
  char text[64];
  std::snprintf(text, sizeof text, pattern, v);
  return text;
}

// Takes the time of one whole render of benchSamples samples, not the total of a repetition.
double nsPerSample(double seconds) { return seconds * 1e9 / benchSamples; }

std::string megabytes(double bytes) { return format("%.1f MB", bytes / 1e6); }

// Sums up the bit comparisons of a row. The order of the tests matters: a reference that disagrees
// with itself is reported before anything about the row, because it makes the row's own cold
// comparison meaningless.
std::string sameBits(const RowResult &row, const CaseResult &c) {
  // The straightforward loop's cold renders against its warm ones: a check
  // on the cold outputs themselves.
  if (c.referenceCold.compared && !c.referenceCold.identical) return "NO (reference cold)";
  if (!row.warm.compared && !row.cold.compared) return "not compared";
  // A mismatch counts only for a kind that was compared, and one mismatch is enough for NO,
  // whatever the other kind shows.
  if ((row.warm.compared && !row.warm.identical) || (row.cold.compared && !row.cold.identical))
    return "NO";
  // At least one kind was compared and matched by now; a plain yes needs both.
  return row.warm.compared && row.cold.compared ? "yes" : "yes (one kind compared)";
}

// Names the code that ran, or leaves the cell empty when that is unknown. The kernel name recorded
// with the floors wins over the one recorded with the run when floors were measured; if it equals
// the path's name, it is printed once as "... path" rather than twice.
std::string loopRuns(const RowResult &row) {
  if (!row.ranKnown) return "";
  const std::string kernel = row.limitsMeasured ? row.limits.kernel : row.ran.kernel;
  return kernel == row.ran.path ? kernel + " path" : row.ran.path + ", " + kernel;
}

// An empty path is the marker for a row in which the module picked for itself; printBoundsTable
// uses the same test to decide which rows show memory.
std::string pathSetting(const RowResult &row) {
  return row.path.empty() ? "module's choice" : row.path + " forced";
}

// The largest floor and the share of the loop's warm time it accounts for.
std::string boundBy(const RowResult &row) {
  if (!row.limitsMeasured) return "not measured";
  const double largest = largestLimitNs(row.limits);
  // No usable floor came out of the measurement, so there is no share to give.
  if (largest != largest) return "n/a";
  char text[64];
  // A largest floor of 30 ns against a warm time of 40 ns prints as 75 %. The division relies on
  // the callers' having skipped rows without a warm time.
  std::snprintf(text, sizeof text, "%s (%.0f %%)", largestLimit(row.limits),
                100.0 * largest / nsPerSample(row.warm.seconds));
  return text;
}

// The fresh-pages floor of a cold render that touched `pages` fresh pages,
// in ns per sample.
double freshFloorNs(const CaseResult &cr, const Timing &cold) {
  // Without a page time or a page count the floor is unknown rather than zero, and NAN makes the
  // cell read n/a.
  if (cr.freshPageSeconds <= 0 || cold.pagesTouched <= 0) return NAN;
  return cold.pagesTouched * cr.freshPageSeconds * 1e9 / benchSamples;
}

// Prints one line per measured row. A row carries only the index of its case, which must select
// the same case in both benchCases() and results.cases; several rows may share a case and so its
// reference times.
void printSpeedTable(const BenchResults &results) {
  std::printf("| L | Nb = Na | delays | path | reference warm ns/sample | quorvane warm ns/sample "
              "| speed-up warm | target (warm) | reference cold ns/sample "
              "| quorvane cold ns/sample | speed-up cold | fresh pages touched, reference / quorvane "
              "| fresh-pages floor, quorvane ns/sample | quorvane cold - warm ns/sample "
              "| same bits | loop runs |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const RowResult &row : results.rows) {
    const BenchCase &c = benchCases()[row.caseIndex];
    const CaseResult &cr = results.cases[row.caseIndex];
    // Both warm times are needed, as each is a divisor or dividend of the speed-up and the target
    // is judged on them.
    if (row.warm.seconds <= 0 || cr.referenceWarm.seconds <= 0) continue;
    const double refWarm = nsPerSample(cr.referenceWarm.seconds), warm = nsPerSample(row.warm.seconds);
    // The reference's cold time and the pages touched need both loops' cold renders, while coldNs
    // below needs only this row's. So a row may show its own cold time and cold - warm difference
    // with n/a for the cold speed-up.
    const bool cold = row.cold.seconds > 0 && cr.referenceCold.seconds > 0;
    const double refCold = cold ? nsPerSample(cr.referenceCold.seconds) : NAN;
    const double coldNs = row.cold.seconds > 0 ? nsPerSample(row.cold.seconds) : NAN;
    const double page = static_cast<double>(pageBytes());
    const std::string touched =
        cold ? megabytes(cr.referenceCold.pagesTouched * page) + " / " +
                   megabytes(row.cold.pagesTouched * page)
             : "n/a";
    // The sixteen cells must stay in step with the header and its rule line above. The strings
    // behind the c_str() calls are temporaries that live until printf returns, so the pointers
    // hold. Without measured floors, judged gets null and leaves floor targets unjudged.
    std::printf("| %d | %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                c.L, c.order, delaysText(c).c_str(), pathSetting(row).c_str(),
                format("%.1f", refWarm).c_str(), format("%.1f", warm).c_str(),
                format("%.1fx", refWarm / warm).c_str(),
                judged(targetFor(c), refWarm, warm, row.limitsMeasured ? &row.limits : nullptr).c_str(),
                format("%.1f", refCold).c_str(), format("%.1f", coldNs).c_str(),
                format("%.1fx", refCold / coldNs).c_str(), touched.c_str(),
                format("%.1f", freshFloorNs(cr, row.cold)).c_str(),
                format("%.1f", coldNs - warm).c_str(), sameBits(row, cr).c_str(), loopRuns(row).c_str());
  }
}

// Prints the second table from the same rows. It asks only for a warm time of the row itself, so a
// row left out of the speed table for want of a reference can still appear here.
void printBoundsTable(const BenchResults &results) {
  std::printf("| L | Nb = Na | delays | path | real-time factor | multiply-adds/s "
              "| recursion floor ns/sample | arithmetic floor ns/sample | memory floor ns/sample "
              "| what bounds it (warm) | peak RSS | inputs + outputs + 10%% "
              "| reference peak RSS |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const RowResult &row : results.rows) {
    const BenchCase &c = benchCases()[row.caseIndex];
    const CaseResult &cr = results.cases[row.caseIndex];
    if (row.warm.seconds <= 0) continue;
    // The allowance for peak memory: 100 MB of inputs and outputs together give a bound of 110 MB,
    // and a peak of exactly that still counts as within.
    const double bound = 1.1 * (inputBytes(c) + outputBytes(c));
    // Peak memory is measured for the module's own choice only.
    const bool memory = row.path.empty() && cr.memory.ok;
    const bool referenceMemory = row.path.empty() && cr.referenceMemory.ok;
    const std::string rss =
        memory ? megabytes(cr.memory.peakBytes) + (cr.memory.peakBytes <= bound ? " (within)" : " (over)")
               : "n/a";
    // The real-time factor is signal length over render time: 10 s of signal rendered in 0.05 s
    // prints 200. Thirteen cells, matching the header.
    std::printf("| %d | %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", c.L,
                c.order, delaysText(c).c_str(), pathSetting(row).c_str(),
                format("%.0f", benchSeconds / row.warm.seconds).c_str(),
                format("%.2f G", benchSamples * multiplyAddsPerSample(c) / row.warm.seconds / 1e9).c_str(),
                format("%.1f", row.limitsMeasured ? row.limits.recursionNs : NAN).c_str(),
                format("%.1f", row.limitsMeasured ? row.limits.arithmeticNs : NAN).c_str(),
                format("%.1f", row.limitsMeasured ? row.limits.memoryNs : NAN).c_str(),
                boundBy(row).c_str(), rss.c_str(), megabytes(bound).c_str(),
                referenceMemory ? megabytes(cr.referenceMemory.peakBytes).c_str() : "n/a");
  }
}

// The time per fresh page of the first case that measured it (they differ
// only by the machine's noise).
double firstPageSeconds(const BenchResults &results) {
  // Zero or less marks a case that did not measure it. If none did, the NAN survives the scaling
  // to microseconds and prints as n/a.
  for (const CaseResult &c : results.cases)
    if (c.freshPageSeconds > 0) return c.freshPageSeconds;
  return NAN;
}

}  // namespace

// Writes the whole report to standard output: the machine, then each table with the text that
// explains its columns.
void printSummary(const BenchResults &results) {
  std::printf("\nMachine: %s\n\nSpeed, the fastest of %d repetitions of each loop's "
              "renders (each repetition the mean of at least %g s of them, or one render), "
              "both loops alike:\n\n",
              processorName().c_str(), repetitions, minSeconds);
  printSpeedTable(results);
  std::printf("\nWarm: one Y and ysum reused for every render, already zero and resident, "
              "and the same two scratch blocks. Cold: Y, ysum and both scratch blocks created "
              "for each render as a host creates memory for a call, zeroed pages never touched "
              "before; creating the outputs is timed and releasing them is not, the scratch is "
              "created and released within the call. Fresh pages touched counts the pages of "
              "outputs and scratch one cold render wrote or read. The fresh-pages floor is "
              "those pages at the system's measured time per fresh page (%s a page: writing one "
              "double into every page of fresh memory the size of the outputs, the best of %d "
              "runs); no loop can avoid it, and it bounds the cold column's excess over the "
              "warm one. Targets are judged on warm outputs.\n\n",
              format("%.2f us", firstPageSeconds(results) * 1e6).c_str(), limitRuns);
  std::printf("What bounds each row:\n\n");
  printBoundsTable(results);
  // The baseline quoted is the first case's alone; with no cases, or when its memory run failed,
  // the text says n/a.
  const CaseResult *first = results.cases.empty() ? nullptr : &results.cases[0];
  std::printf("\nPeak RSS is one render in a fresh child process (program, inputs, zeroed "
              "outputs and scratch included; a child's baseline before building anything "
              "was %s). The target is the 64-line renders' peak within inputs + outputs + 10%%; "
              "the other rows show theirs against the same measure.\n",
              first && first->memory.ok ? megabytes(first->memory.baselineBytes).c_str() : "n/a");
  // The closing paragraph quotes the measured peak rate and its path, so without them it is
  // dropped; it comes last so that nothing else is lost with it.
  if (!results.peakMeasured) return;
  std::printf("\nFloors, each the best of %d short runs on this machine: recursion is one "
              "vector of lines' filter recursion alone (per output a multiply, Na-1 adds, a "
              "subtraction and a division, each waiting on the one before; where every "
              "divisor a(j, 0) of the vector is a power of two the module multiplies by the exact "
              "reciprocals instead, and so does this floor; the lines' chains "
              "run side by side, so it holds for any L); arithmetic is the "
              "L*(Nb + Na - 1 + L) multiply-add pairs per sample at the measured peak of "
              "separate %s multiplies and adds, %.1f G pairs/s (the best of %d runs); memory is reading x and "
              "writing Y once, a block of samples of each line at a time. Recursion and memory "
              "run in the vectors and with the stores of the path that ran (last column of the "
              "first table). What bounds it names the largest floor and its share of the loop's "
              "warm time.\n",
              limitRuns, results.peak.path.c_str(), results.peak.pairsPerSecond / 1e9, peakRuns);
}
