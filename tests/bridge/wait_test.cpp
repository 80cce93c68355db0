// The polling waits on a fake clock: intervals, limits, end states and the run's limit.
#include "Brimsel2Quorvane/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bridge/fake_time.h"

namespace brimsel2quorvane {
namespace {

using std::chrono::seconds;

// These tests run wait_for_end_state on a FakeTime, whose reader hands out scripted statuses and
// repeats the last one, so that waits of more than an hour need no real time. While no end state
// is seen, a round checks the limit, sleeps one interval and reads again. The last read of a wait
// that fails therefore comes after its limit. A first status that is already an end needs neither
// sleep nor read.
TEST(WaitTest, StatusAlreadyAtAnEndLeavesAtOnce) {
  for (const char* end : {"FINISHED", "CANCELED", "FAILED"}) {
    SCOPED_TRACE(end);
    FakeTime time;
    EXPECT_EQ(wait_for_end_state(end, import_wait_plan(), time.reader({"RUNNING"}), time, time),
              end);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_TRUE(time.read_at.empty());
  }
}

TEST(WaitTest, ReadsEveryIntervalUntilAnEndState) {
  FakeTime time;
  const seconds start = time.elapsed;
  // Neither a missing status nor an unknown one ends the wait. FAILED is the fourth reading, so
  // there are four sleeps and FINISHED is not reached.
  const auto status = wait_for_end_state(
      "QUEUED", import_wait_plan(),
      time.reader({"RUNNING", std::nullopt, "unknown", "FAILED", "FINISHED"}), time, time);
  EXPECT_EQ(status, "FAILED");
  EXPECT_EQ(time.sleeps, std::vector<seconds>(4, seconds(10)));
  EXPECT_EQ(time.read_at, (std::vector<seconds>{start + seconds(10), start + seconds(20),
                                                start + seconds(30), start + seconds(40)}));
}

TEST(WaitTest, ImportThatNeverEndsFailsAtTheFirstCheckAfter900s) {
  FakeTime time;
  const seconds start = time.elapsed;
  try {
    wait_for_end_state("RUNNING", import_wait_plan(), time.reader({"RUNNING"}), time, time);
    ADD_FAILURE() << "no time-out";
  } catch (const TimeoutError& e) {
    EXPECT_STREQ(e.what(), "Error during geometry import process");
  }
  // Checks at 0, 10, ..., 900 s pass (900 s is not more than 900 s); the one at 910 s fails.
  ASSERT_EQ(time.read_at.size(), 91u);
  EXPECT_EQ(time.read_at.back() - start, seconds(910));
  // The clock still stands at the last read, so the failing check was not followed by another
  // sleep.
  EXPECT_EQ(time.elapsed - start, seconds(910));
}

TEST(WaitTest, RequestTimeCountsTowardsTheLimit) {
  FakeTime time;
  const seconds start = time.elapsed;
  EXPECT_THROW(wait_for_end_state(std::nullopt, import_wait_plan(),
                                  time.reader({std::nullopt}, seconds(5)), time, time),
               TimeoutError);
  // Every round takes 15 s; the check at 900 s passes, the one at 915 s fails.
  ASSERT_EQ(time.read_at.size(), 61u);
  // A read is stamped before its 5 s pass: round 61 starts at 900 s, reads at 910 s and ends at
  // 915 s.
  EXPECT_EQ(time.read_at.back() - start, seconds(910));
}

TEST(WaitTest, RunLimitIsTheEstimatePlusTheMargin) {
  // The margin is 1800 s: 3600 + 1800 = 5400, and an estimate of zero leaves the margin alone.
  EXPECT_EQ(run_time_limit("PT1H"), seconds(5400));
  EXPECT_EQ(run_time_limit("PT1H30M"), seconds(7200));
  EXPECT_EQ(run_time_limit("PT0S"), seconds(1800));
  EXPECT_THROW(run_time_limit("one hour"), std::invalid_argument);
}

TEST(WaitTest, RunThatNeverEndsFailsWithoutTextAfterItsLimit) {
  FakeTime time;
  const seconds start = time.elapsed;
  try {
    wait_for_end_state("RUNNING", run_wait_plan(run_time_limit("PT1H")), time.reader({"QUEUED"}),
                       time, time);
    ADD_FAILURE() << "no time-out";
  } catch (const TimeoutError& e) {
    EXPECT_STREQ(e.what(), "");
  }
  EXPECT_EQ(time.sleeps.front(), seconds(45));
  // Checks at 0, 45, ..., 5400 s pass; the one at 5445 s fails.
  ASSERT_EQ(time.read_at.size(), 121u);
  // 121 reads, 45 s apart, put the last one at 121 * 45 = 5445 s.
  EXPECT_EQ(time.read_at.back() - start, seconds(5445));
}

}  // namespace
}  // namespace brimsel2quorvane
