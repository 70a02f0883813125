// Shares of a progress record nest: each one keeps the enclosing range and
// gives it back when it ends, so a step deep inside an operation reports
// its own 0..1.
#include <gtest/gtest.h>

#include "actions/samples/progress_share.h"

namespace {

TEST(ProgressShareTest, SharesNestAndGiveTheirRangeBack) {
  ProgressTask task;
  {
    ProgressShare second(&task, 0.5, 1.0);
    {
      ProgressShare lastQuarter(&task, std::size_t{1}, std::size_t{2});
      lastQuarter.Report(0.5);
      EXPECT_DOUBLE_EQ(task.Value(), 0.875);
      EXPECT_EQ(task.Depth(), 2u);
    }
    EXPECT_DOUBLE_EQ(task.Offset(), 0.5);
    EXPECT_DOUBLE_EQ(task.Scale(), 0.5);
    second.Report(1.0);
    EXPECT_DOUBLE_EQ(task.Value(), 1.0);
  }
  EXPECT_EQ(task.Depth(), 0u);
  EXPECT_DOUBLE_EQ(task.Offset(), 0.0);
  EXPECT_DOUBLE_EQ(task.Scale(), 1.0);
}

TEST(ProgressShareTest, WithoutARecordNothingHappens) {
  ProgressShare share(nullptr, 0.0, 0.5);
  share.Report(1.0);
  EXPECT_EQ(share.Task(), nullptr);
}

}  // namespace
