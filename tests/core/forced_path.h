// The sample loop on one named path, for the tests that hold each path
// against the reference; it keeps what actually ran, so that a silent
// fallback cannot pass for the path asked for.
#ifndef QUORVANE_TESTS_CORE_FORCED_PATH_H
#define QUORVANE_TESTS_CORE_FORCED_PATH_H

#include <cstdint>
#include <string>

#include "delay_network_paths.h"

// The table of vector paths, as the loop sees it.
const VectorPathTable &pathTable();

// The row the next runForced call asks for (noVectorPath: the general
// path), and what its last call ran.
extern std::int32_t forcedPath;
extern DelayNetworkRun forcedRun;

// runDelayNetwork's parameters, so that runCore can call it in its place.
void runForced(const double *x, std::int32_t N, std::int32_t L,
               const std::int32_t *d, const double *b, std::int32_t Nb,
               const double *a, std::int32_t Na, const double *A, double *Y,
               double *ysum, DelayNetworkAllocate allocate,
               DelayNetworkRelease release);

// A row's name, or "general".
std::string pathName(std::int32_t path);

// The row that runs a network of L lines whose smallest delay is dMin when
// `asked` is forced, worked out from the rows' own fields: the asked row
// when the processor has it and it takes the network (a row without a
// per-sample kernel takes only networks the next row of its kind does not
// take per sample), else the next row of the same kind (native or
// stand-in) that does.
std::int32_t expectedPath(std::int32_t asked, std::int32_t L, std::int32_t dMin);

#endif
