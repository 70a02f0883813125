#include "app/platform/wait_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int waitShape, arrowShape;
void* const kWait = &waitShape;
void* const kArrow = &arrowShape;
void* shown = nullptr;
std::vector<void*> setCalls;

const CursorCalls kFakeCursors = {
    []() -> void* { return kWait; },
    [](void* cursor) -> void* {
      setCalls.push_back(cursor);
      void* replaced = shown;
      shown = cursor;
      return replaced;
    },
};

class WaitCursorTest : public ::testing::Test {
 protected:
  WaitCursorTest() {
    shown = kArrow;
    setCalls.clear();
  }
  WaitCursor cursor{kFakeCursors};
};

TEST_F(WaitCursorTest, NestedWaitsRestoreTheFirstReplacedCursor) {
  cursor.Begin();
  cursor.Begin();
  EXPECT_EQ(cursor.Count(), 2);
  EXPECT_EQ(shown, kWait);
  cursor.End();
  EXPECT_EQ(shown, kWait) << "one wait still open";
  cursor.End();
  EXPECT_EQ(shown, kArrow) << "not the wait cursor the second begin replaced";
  EXPECT_EQ(cursor.Count(), 0);
}

TEST_F(WaitCursorTest, EndWithoutBeginStaysAtZero) {
  cursor.Begin();
  cursor.End();
  setCalls.clear();
  cursor.End();
  EXPECT_EQ(cursor.Count(), 0);
  EXPECT_EQ(setCalls, std::vector<void*>{kArrow}) << "restores the saved cursor";
  cursor.Begin();
  EXPECT_EQ(cursor.Count(), 1);
  EXPECT_EQ(shown, kWait);
}

}  // namespace
