// Which kernel a network gets on this machine, and why: the one place that
// decides. Compiled at the baseline flags; it reads the target table's
// fields, the network's shape and, only where the answer can change the
// choice, what the processor supports.
#ifndef QUORVANE_CORE_KERNEL_CHOOSER_H
#define QUORVANE_CORE_KERNEL_CHOOSER_H

#include <cstdint>

#include "core/kernels/kernel_choice.h"
#include "core/kernels/network.h"
#include "core/target_table.h"

// The choice for a network of this shape when `asked` is asked for:
// fastestTarget (what every ordinary call asks), a row of the table
// (forced, for tests and the benchmark: that row where the processor has
// it and its kernels take the network, else the next of its kind, native
// or stand-in, that does), or noTarget (the general kernel, whatever the
// shape: the yardstick the benchmark times). askProcessor
// answers with the features the processor has (processor_support.h); it
// is called at most once, and not at all where no row that needs a
// feature is considered.
KernelChoice chooseKernel(const TargetTable &table, std::int32_t asked, const NetworkShape &shape,
                          unsigned (*askProcessor)());

// The thresholds every row shares, each with why; tests build networks on
// either side of them. The measurements behind them are in the commits
// that set them and in bench/RESULTS.md. The mixed kernel's bound is each
// row's own, in its entry (core/targets/NAME.cpp), with its measurement.

// Below this many samples, setting any other kernel up costs more than the
// general kernel saves.
const std::int32_t fewestSamples = 16;

// Below this smallest delay blocks are too short to pay, so networks wider
// than a per-sample kernel's registers still run per sample, through rows.
const std::int32_t sampleRowsBelowDelay = 8;

// The most lines a per-sample kernel holding up to mostLines in registers
// takes from a network whose smallest delay is dMin: the longer the blocks
// that delay allows (at most half of it), the fewer lines per sample wins.
std::int32_t sampleReach(std::int32_t mostLines, std::int32_t dMin);

// The longest block for a network of L lines: long blocks give the
// feedback tiles more samples, but the block's line copy (8*L*B bytes)
// should stay within a 32 kB first-level cache.
std::int32_t longestBlock(std::int32_t L);

// Mixed kernel: lines whose delay is below this run per sample, the rest
// in blocks of at least half of it (8 samples: whole lines of Y). A line
// of a longer delay is no bound: its chain waits once in that many samples.
// Each short line costs a scalar pass through the whole feedback row a
// sample: at 32 lines from delay 0, 32 here (three short lines, blocks of
// 16) ran 101.2 ns a sample against 90.6 (two, blocks of 8) on AVX-512,
// 114.5 against 102.8 on AVX2 (same run).
const std::int32_t mixedShortBelow = 16;

// Mixed kernel: the fewest lines it takes is each row's own
// (Target::mixedFewestLines), measured on that row where it was: its
// blocks' stages against the per-sample kernel's whole network.

// Outputs of at least this many bytes are streamed past the cache: they
// would not stay there for the caller anyway.
const std::int64_t streamingOutputBytes = std::int64_t(8) << 20;

// An ordinary call asks the processor (two cpuid, 3.4 us each on a Zen 5
// class VM, 6.7 us the question) only for networks of at least this many
// products (N*L*(Nb + Na - 1 + L)): below it a wider row cannot win the
// question's cost back, and the baseline row runs. Measured there, each
// call with its outputs made and freed, the AVX2 or AVX-512 row's gain
// over SSE2 with the question left out: 16 lines of odd delays
// 77,824 products 3.0 us, 155,648 products 8.1-8.4 us; 16 lines of
// 501-3001 77,824 products 3.4-4.3 us, 311,296 20-23 us; 32 lines 143,360
// products 4.7-6.0 us, 286,720 13-17 us; 64 lines 137,216 products
// 4.8-6.4 us, 274,432 11-14 us; 8 lines 180,224 products 7.2 us. Up to 4
// lines the wider rows gain nothing at any of these sizes (-1.2 to +0.7
// us up to 114,688 products).
const std::int64_t askingProducts = 150000;

#endif
