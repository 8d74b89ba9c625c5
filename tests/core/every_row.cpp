/*
 * Runs the reference loop once, then the core once per target, handing the target over in the
 * shared forcedTarget and reading forcedChoice only after that run.
 */
#include "every_row.h"

#include <sstream>

#include <gtest/gtest.h>

#include "core_run.h"
#include "forced_target.h"

void forEachRow(std::int32_t first, const std::function<void(std::int32_t asked)> &body) {
  for (std::int32_t asked = first; asked < targets().count; ++asked) {
    SCOPED_TRACE("asked " + targetName(asked));
    forcedTarget = asked;
    body(asked);
    // A fatal assertion returns only from the function it stands in, so without this check the
    // remaining targets would still run.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

void forceEveryRow(const ReferenceNetwork &net, std::int32_t first, const RowCheck &check) {
  const ReferenceOutput want = referenceRun(net);
  forEachRow(first, [&](std::int32_t asked) {
    const CoreOutput got = runCore(net, true, 0, runForced);
    SCOPED_TRACE(describeChoice(forcedChoice));
    if (check) {
      check(asked, forcedChoice);
      // Leaves only this lambda; forEachRow's own check then ends the sweep.
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(sameOutputs(net, want, got, true));
    ASSERT_TRUE(keptScratchContract(net));
  });
}

std::string describeChoice(const KernelChoice &ran) {
  std::ostringstream out;
  out << "ran " << targetName(ran.target) << ", kernel " << ran.kernel << ", " << ran.lineVectors
      << " vectors in registers";
  return out.str();
}
