// The speed each case should reach, warm outputs, against the
// straightforward loop in the same run. Three kinds: a speed-up; a speed-up
// or a time within a factor of the case's largest floor, whichever is the
// smaller speed-up; or a time within a factor of the recursion floor, for
// networks so narrow that one chain of filter outputs is all there is.
#ifndef QUORVANE_BENCH_TARGETS_H
#define QUORVANE_BENCH_TARGETS_H

#include <string>

#include "bench_network.h"
#include "limits.h"

enum class TargetKind { speedUp, speedUpOrLargestFloor, recursionFloor };

struct Target {
  TargetKind kind;
  double speedUp;      // speedUp, speedUpOrLargestFloor
  double floorFactor;  // speedUpOrLargestFloor, recursionFloor
  // A speed-up also asked of a recursion-floor case (the third-order one),
  // judged beside it with the most its recursion floor allows; 0: none.
  double alsoSpeedUp;
};

Target targetFor(const BenchCase &c);

// "met" or "missed" and the target in words, from the warm times in ns per
// sample; floors may be null (not measured), which leaves a floor target
// unjudged.
std::string judged(const Target &target, double referenceNs, double loopNs,
                   const CaseLimits *floors);

#endif
