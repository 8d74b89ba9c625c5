// The stand-in host's own checks must be able to fail: entry points that
// misuse the host in one way each, and what the stand-in reports for them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "standin_arrays.h"

namespace {

// Runs small entry points through standinCall and compares the returned counts, message and output
// slots with what each should cause. A table test covers single misuses, injected failures and one
// well-behaved call; the other tests cover the scratch fill, arrays that claim more than they
// hold, and calls on several threads. The table's entry points share this flag, which shows
// whether code after an error ran, so it is reset before each case.
bool reachedAfterError = false;

// The block is still on the call's scratch list at return, so settling frees it and counts one
// leak.
void leaksABlock(int, mxArray *[], int, const mxArray *[]) { mxMalloc(16); }

void freesAForeignPointer(int, mxArray *[], int, const mxArray *[]) {
  // A valid, non-null address that is not on the scratch list: mxFree reports it and leaves it
  // alone, and the call still ends with ok 1.
  static int notABlock;
  mxFree(&notABlock);
}

void freesTwice(int, mxArray *[], int, const mxArray *[]) {
  void *block = mxMalloc(8);
  mxFree(block);
  // The first mxFree took the block off the list, so this one finds no match and counts as one bad
  // free and one problem.
  mxFree(block);
}

void createsThenFails(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix_700(2, 2, mxREAL);
  mxMalloc(32);
  // Jumps back into standinCall, which then reclaims one block and destroys one array. The output
  // went into the call's copy of the slots, so the caller's plhs stays null.
  mexErrMsgTxt("broken on purpose");
  reachedAfterError = true;
}

void writesPastTheSlots(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
  // With nlhs 1 there is one real slot, so this lands in the first guard slot. It is reported
  // twice over: as a problem, and as a stray array because guard slots are not outputs.
  plhs[1] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
}

void createsAndDropsAnArray(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
  mxCreateDoubleMatrix_700(3, 1, mxREAL);
}

// Run with nlhs 2, so slot 1 stays empty. That raises outputsMissing but is not counted as a
// problem.
void fillsOnlyTheFirstSlot(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
}

void returnsItsArgument(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  // The argument is not on the call's created list, so it is noted as a problem and not passed on;
  // the test still owns it.
  plhs[0] = const_cast<mxArray *>(prhs[0]);
}

void takesThreeBlocks(int, mxArray *[], int, const mxArray *[]) {
  // With failMallocAt 2 the request for `q` ends the call, leaving only `p` to reclaim.
  void *p = mxMalloc(8), *q = mxMalloc(8), *r = mxMalloc(8);
  reachedAfterError = true;
  mxFree(p);
  mxFree(q);
  mxFree(r);
}

void asksTooMuch(int, mxArray *[], int, const mxArray *[]) {
  // 1048576 bytes against a limit of 1000: the charge fails before anything is allocated, so there
  // is nothing to reclaim.
  mxFree(mxMalloc(std::size_t(1) << 20));
}

void createsTwo(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix_700(2, 1, mxREAL);
  // Refused by failCreateAt 2, so the array in slot 0 is the one destroyed.
  plhs[1] = mxCreateDoubleMatrix_700(1, 2, mxCOMPLEX);
}

// Both zero-size cases are legitimate: the empty block is tracked and freed like any other, and a
// 0 x 3 matrix has no data but still fills its slot.
void behaves(int, mxArray *plhs[], int, const mxArray *[]) {
  mxFree(mxMalloc(0));
  plhs[0] = mxCreateDoubleMatrix_700(0, 3, mxREAL);
}

// The table's rows fill these fields by position, so reordering them silently changes what each
// number means.
struct Expected {
  int ok;
  const char *message;
  long scratchLeaked, scratchReclaimed, arraysDestroyed, arraysStray, badFrees, outputsMissing,
      problems;
};

struct Case {
  const char *what;
  StandinEntry entry;
  int nlhs;
  StandinCallOptions options;
  Expected expected;
};

// Options are given as failMallocAt, failCreateAt, memoryLimit; {} leaves all three zero, meaning
// no forced failure and the default limit.
TEST(StandinHost, ReportsWhatACallDid) {
  const Case cases[] = {
      {"well behaved", behaves, 1, {}, {1, "", 0, 0, 0, 0, 0, 0, 0}},
      {"leaks a block", leaksABlock, 0, {}, {1, "", 1, 0, 0, 0, 0, 0, 0}},
      {"frees a foreign pointer", freesAForeignPointer, 0, {}, {1, "", 0, 0, 0, 0, 1, 0, 1}},
      {"frees twice", freesTwice, 0, {}, {1, "", 0, 0, 0, 0, 1, 0, 1}},
      {"creates, then fails",
       createsThenFails,
       1,
       {},
       {0, "broken on purpose", 0, 1, 1, 0, 0, 0, 0}},
      {"writes past the slots", writesPastTheSlots, 1, {}, {1, "", 0, 0, 0, 1, 0, 0, 1}},
      {"creates and drops an array", createsAndDropsAnArray, 1, {}, {1, "", 0, 0, 0, 1, 0, 0, 0}},
      {"fills one of two slots", fillsOnlyTheFirstSlot, 2, {}, {1, "", 0, 0, 0, 0, 0, 1, 0}},
      {"returns its argument", returnsItsArgument, 1, {}, {1, "", 0, 0, 0, 0, 0, 0, 1}},
      {"second block refused",
       takesThreeBlocks,
       0,
       {2, 0, 0},
       {0, "Out of memory.", 0, 1, 0, 0, 0, 0, 0}},
      {"beyond the memory limit",
       asksTooMuch,
       0,
       {0, 0, 1000},
       {0, "Out of memory.", 0, 0, 0, 0, 0, 0, 0}},
      {"second creation refused",
       createsTwo,
       2,
       {0, 2, 0},
       {0, "Out of memory.", 0, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    HostArray argument = realMatrix(1, 1, {5});
    const mxArray *args[] = {argument.get()};
    // standinCall clears only max(nlhs, 1) slots, so the second must start null for the checks
    // below to hold when nlhs is 0 or 1.
    mxArray *plhs[2] = {nullptr, nullptr};
    reachedAfterError = false;
    const StandinCallResult r = standinCall(c.entry, c.nlhs, plhs, 1, args, &c.options);
    const Expected &e = c.expected;
    EXPECT_EQ(r.ok, e.ok);
    EXPECT_STREQ(r.message, e.message);
    // Works because every host error in the table carries this message, while the module's own
    // error has another. A row with a different host message would need its own field.
    EXPECT_EQ(r.hostError, std::strcmp(e.message, "Out of memory.") == 0);
    EXPECT_EQ(r.scratchLeaked, e.scratchLeaked);
    EXPECT_EQ(r.scratchReclaimed, e.scratchReclaimed);
    EXPECT_EQ(r.arraysDestroyed, e.arraysDestroyed);
    EXPECT_EQ(r.arraysStray, e.arraysStray);
    EXPECT_EQ(r.badFrees, e.badFrees);
    EXPECT_EQ(r.outputsMissing, e.outputsMissing);
    EXPECT_EQ(r.problems, e.problems) << r.problem;
    if (!r.ok) {
      EXPECT_FALSE(reachedAfterError);
      EXPECT_EQ(plhs[0], nullptr);
      EXPECT_EQ(plhs[1], nullptr);
    }
    // Outputs of a successful call are the caller's; only arrays the call
    // created are handed over.
    if (r.ok && c.entry != returnsItsArgument) {
      // Cases with no output leave null here, which the destroy call ignores.
      standinDestroyArray(plhs[0]);
      if (c.nlhs == 2) standinDestroyArray(plhs[1]);
    }
    if (c.entry == returnsItsArgument) {
      EXPECT_EQ(plhs[0], nullptr);
    }
  }
}

void readsItsScratch(int, mxArray *plhs[], int, const mxArray *[]) {
  double *block = static_cast<double *>(mxMalloc(2 * sizeof(double)));
  plhs[0] = mxCreateDoubleMatrix_700(1, 2, mxREAL);
  // Copies the unset scratch into an output, since the block itself does not outlive the call.
  std::memcpy(mxGetPr(plhs[0]), block, 2 * sizeof(double));
  mxFree(block);
}

TEST(StandinHost, ScratchShowsWhenUsedUnset) {
  // standinCall reads the same variable, and without the fill the values checked below would be
  // arbitrary.
  const char *mode = std::getenv("QUORVANE_STANDIN_SCRATCH");
  if (mode != nullptr && std::strcmp(mode, "uninit") == 0)
    GTEST_SKIP() << "scratch left unfilled for valgrind";
  mxArray *plhs[1];
  const StandinCallResult r = standinCall(readsItsScratch, 1, plhs, 0, nullptr, nullptr);
  ASSERT_TRUE(r.ok);
  const double *seen = mxGetPr(plhs[0]);
  EXPECT_TRUE(std::isnan(seen[0]));
  EXPECT_TRUE(std::isnan(seen[1]));
  // Reinterprets the leading four bytes of the first double, to check that the fill also stands
  // out as a 32-bit integer.
  std::int32_t asInteger;
  std::memcpy(&asInteger, seen, sizeof asInteger);
  EXPECT_GT(asInteger, 2000000000);
  standinDestroyArray(plhs[0]);
}

TEST(StandinHost, ArraysClaimMoreThanTheyHold) {
  // Too many rows for a signed 32-bit integer either way, yet only two elements are held: 8 bytes
  // for each of the real and imaginary blocks.
  const mwSize huge = sizeof(mwSize) > 4 ? mwSize(1) << 33 : mwSize(1) << 31;
  HostArray claiming = claimingArray(StandinInt32, huge, 3, 2, true);
  EXPECT_EQ(mxGetM(claiming.get()), huge);
  EXPECT_EQ(mxGetN(claiming.get()), mwSize(3));
  EXPECT_EQ(standinElementCount(claiming.get()), mwSize(2));
  EXPECT_TRUE(mxIsComplex(claiming.get()));
  EXPECT_FALSE(mxIsDouble(claiming.get()));
  EXPECT_NE(standinImagData(claiming.get()), nullptr);

  HostArray empty = claimingArray(StandinDouble, 4, 4, 0);
  EXPECT_EQ(mxGetPr(empty.get()), nullptr);
  HostArray sparse = classArray(StandinDouble, 2, 2, false, true);
  EXPECT_TRUE(mxIsSparse(sparse.get()));
  EXPECT_TRUE(mxIsDouble(sparse.get()));
  HostArray full = realMatrix(2, 1, {1.5, -0.0});
  EXPECT_FALSE(mxIsSparse(full.get()));
  // -0.0 compares equal to 0.0, so only the sign bit can show that the value was copied intact.
  EXPECT_TRUE(std::signbit(mxGetPr(full.get())[1]));
}

// Takes blocks and creates an output in steps, yielding between them, so
// that calls on other threads interleave with it.
void interleaves(int, mxArray *plhs[], int, const mxArray *[]) {
  void *blocks[8];
  for (void *&block : blocks) {
    block = mxMalloc(24);
    std::this_thread::yield();
  }
  plhs[0] = mxCreateDoubleMatrix_700(1, 1, mxREAL);
  // Blocks are freed oldest first while new ones join at the head of the list, so each mxFree
  // walks to the tail.
  for (void *block : blocks) {
    mxFree(block);
    std::this_thread::yield();
  }
}

// Each thread has a call state of its own: calls running at once neither
// see nor free each other's blocks.
TEST(StandinHost, CallsOnSeveralThreadsAtOnce) {
  const int threads = 4, callsEach = 200;
  // Each thread counts in its own element, so no lock is needed; the totals are read only after
  // the joins.
  std::vector<long> unclean(threads, 0);
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    // `t` is captured by value because the loop variable moves on while the thread runs.
    running.emplace_back([t, &unclean] {
      for (int i = 0; i < callsEach; ++i) {
        mxArray *plhs[1];
        const StandinCallResult r = standinCall(interleaves, 1, plhs, 0, nullptr, nullptr);
        // These are the exact counts of one undisturbed call, so a block seen or freed by another
        // thread's call would show up here.
        if (!r.ok || r.mallocCalls != 8 || r.freeCalls != 8 || r.badFrees != 0 ||
            r.scratchLeaked != 0 || r.createCalls != 1 || r.problems != 0)
          ++unclean[t];
        standinDestroyArray(plhs[0]);
      }
    });
  }
  for (std::thread &thread : running) thread.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(unclean[t], 0) << "thread " << t;
}

}  // namespace
