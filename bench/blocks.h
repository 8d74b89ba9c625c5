// A long render in blocks, as a plug-in or a render of a long file makes
// it: quorvane_stream's core entry called block after block on 10 s of
// signal, each block from the history the one before handed out, into
// input and output buffers the caller keeps and reuses (warm, as a
// plug-in's are). Each block's ysum is cleared before its call, as the
// call's contract asks; each block's input is already laid out as its own
// array, as a host hands it. What ran is what the calls reported.
#ifndef QUORVANE_BENCH_BLOCKS_H
#define QUORVANE_BENCH_BLOCKS_H

#include <vector>

#include "bench/bench_network.h"
#include "bench/loops.h"

// The networks and block lengths of the block table: 16 lines and 4, first
// order, delays 501-3001.
bool rendersInBlocks(const BenchCase &c);

// blocks/CASE/block:B for each block length (and one block of the whole
// signal), on quorvane's own choice of target.
void registerBlocks(const BenchCase &c, const std::vector<Loop> &loops);

#endif
