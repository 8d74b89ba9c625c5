// One network at a time is kept (the 64-line ones take a quarter of a
// gigabyte), with what every benchmark of it shares: the straightforward
// loop's outputs, which every render is checked against bit for bit, and
// what each loop ran, which the floors run as. Benchmarks of another case
// replace it, so any filter or order of benchmarks works.
#ifndef QUORVANE_BENCH_CURRENT_CASE_H
#define QUORVANE_BENCH_CURRENT_CASE_H

#include <vector>

#include "bench/bench_network.h"
#include "bench/loops.h"

const BenchNetwork &networkOf(const BenchCase &c);

// Whether Y (N x L) and ysum (N) have the straightforward loop's bits for
// c (any NaN matches any NaN).
bool sameAsStraightforward(const BenchCase &c, const double *Y, const double *ysum);

// What loop ran on c, as its last render reported; one render into
// outputs of its own when none of c has run yet.
void recordChoice(const BenchCase &c, const Loop &loop, const KernelChoice &choice);
KernelChoice choiceOf(const BenchCase &c, const Loop &loop);

#endif
