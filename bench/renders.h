// The timed calls. A render case's 10 s render by each loop, twice over:
//   warm  one Y and ysum reused for every render, already zero and
//         resident, and the same two scratch blocks (scratch.h): the loop's
//         own work;
//   cold  Y, ysum and scratch created for each render as a host creates
//         memory for a call: zeroed pages never touched before, so the
//         render's first write to each pays for the system handing it over.
// And the small calls, many short ones timed per call, as a host calls on
// short buffers: outputs zeroed by calloc and scratch from malloc for each.
#ifndef QUORVANE_BENCH_RENDERS_H
#define QUORVANE_BENCH_RENDERS_H

#include <vector>

#include "bench/bench_network.h"
#include "bench/loops.h"

// render/CASE/LOOP/warm and /cold for each loop.
void registerRenders(const BenchCase &c, const std::vector<Loop> &loops);
// small/CASE/LOOP for each loop.
void registerSmallCalls(const BenchCase &c, const std::vector<Loop> &loops);

#endif
