// What bounds each render on this machine: floors under the loop's time
// per sample, each the time one kind of its work takes on its own, with
// only the operations an exact kernel cannot do without (bench/README.md
// says which, and what each times).
//   recursion  one vector of lines' filter chain, in the vectors of the
//              target that ran (scalars for the general and line
//              kernels): y = (num - rec) / a0 with
//              rec = (a1*y[i-1] + a2*y[i-2]) + ..., each operation
//              rounded on its own and waiting on the one before, nothing
//              for a0 = 1; the other vectors' chains run beside it, so it
//              holds for any L.
//   memory     x read and Y and ysum written once, in order, at the
//              machine's streaming rate, warm and into fresh outputs.
//   peak       separate multiplies and adds in a row's vectors, as many
//              chains as its measured latencies and issue intervals ask
//              for: the arithmetic floor is a case's multiply-add pairs
//              at that rate.
//   chain      the loop-carried cycle of the line that may be slowest per
//              sample, in scalars: its output through its own feedback
//              sum's ordered adds and x's, d_j (or 1) samples on the
//              numerator's, the subtraction and the division (nothing for
//              a(j, 0) = 1), divided by the samples it spans. Scalar
//              whatever ran: one per case.
//   state      a block's history read and written once, warm: what a
//              block adds to its render at the machine's copy rate.
//   fresh page one write into each fresh page: a cold render's system part.
#ifndef QUORVANE_BENCH_FLOORS_FLOORS_H
#define QUORVANE_BENCH_FLOORS_FLOORS_H

#include <vector>

#include "bench/bench_network.h"
#include "bench/loops.h"

// The arithmetic peak of each row the loops run on.
void registerPeak(const std::vector<Loop> &loops);
// The recursion and memory floors of each of quorvane's loops, and the
// case's chain floor and time per fresh page.
void registerFloors(const BenchCase &c, const std::vector<Loop> &loops);
// The copy of the history a block of c hands on (bench/blocks.h).
void registerStateFloor(const BenchCase &c);

#endif
