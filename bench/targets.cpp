#include "targets.h"

#include <cmath>
#include <cstdio>

// Third order (Nb = Na = 4) and above: every such case is also asked 10x.
const double thirdOrderSpeedUp = 10;

Target targetFor(const BenchCase &c) {
  if (c.L == 1) return {TargetKind::speedUp, 1.5, 0, 0};
  if (c.delays != DelayPattern::spread) return {TargetKind::speedUp, 8, 0, 0};
  if (c.L <= 4) return {TargetKind::recursionFloor, 0, 1.3, c.order >= 4 ? thirdOrderSpeedUp : 0};
  if (c.order <= 2) return {TargetKind::speedUpOrLargestFloor, 20, 2, 0};
  return {TargetKind::speedUp, thirdOrderSpeedUp, 0, 0};
}

std::string judged(const Target &target, double referenceNs, double loopNs,
                   const CaseLimits *floors) {
  char text[128];
  const double speedUp = referenceNs / loopNs;
  switch (target.kind) {
    case TargetKind::speedUp:
      std::snprintf(text, sizeof text, "%s: %.1fx or more", speedUp >= target.speedUp ? "met" : "missed",
                    target.speedUp);
      return text;
    case TargetKind::speedUpOrLargestFloor: {
      const double floor = floors ? largestLimitNs(*floors) : NAN;
      if (floor != floor) return "not judged: no floor measured";
      // The speed-up that brings the loop within the factor of the floor,
      // when that is the smaller one.
      const double withinFloor = referenceNs / (target.floorFactor * floor);
      const bool byFloor = withinFloor < target.speedUp;
      const double needed = byFloor ? withinFloor : target.speedUp;
      if (byFloor)
        std::snprintf(text, sizeof text, "%s: %.1fx or more (within %gx of the largest floor)",
                      speedUp >= needed ? "met" : "missed", needed, target.floorFactor);
      else
        std::snprintf(text, sizeof text, "%s: %.1fx or more", speedUp >= needed ? "met" : "missed",
                      needed);
      return text;
    }
    case TargetKind::recursionFloor: {
      const double floor = floors ? floors->recursionNs : NAN;
      if (floor != floor) return "not judged: no recursion floor measured";
      std::snprintf(text, sizeof text, "%s: %.2fx the recursion floor, %.1fx or less",
                    loopNs <= target.floorFactor * floor ? "met" : "missed", loopNs / floor,
                    target.floorFactor);
      std::string both = text;
      if (target.alsoSpeedUp > 0) {
        // No loop runs faster than the chain, so the straightforward loop's
        // time over the floor is the most any speed-up can be.
        std::snprintf(text, sizeof text, "; %s: %.1fx or more (the recursion floor allows %.1fx)",
                      speedUp >= target.alsoSpeedUp ? "met" : "missed", target.alsoSpeedUp,
                      referenceNs / floor);
        both += text;
      }
      return both;
    }
  }
  return "";
}
