#include "app/platform/wait_cursor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/signals/deferred_signal.h"

namespace {

int waitShape, arrowShape;
void* const kWait = &waitShape;
void* const kArrow = &arrowShape;
void* shown = nullptr;
std::vector<void*> setCalls;
std::vector<std::thread::id> setThreads;

const CursorCalls kFakeCursors = {
    []() -> void* { return kWait; },
    [](void* cursor) -> void* {
      setCalls.push_back(cursor);
      setThreads.push_back(std::this_thread::get_id());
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
    setThreads.clear();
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

// A cursor set on a worker is the worker's own, which no window shows:
// the waits of a worker's progress record are counted at once and shown on
// the thread that made the wait cursor, at its idle step.
TEST_F(WaitCursorTest, AWorkersWaitsAreShownOnTheOwnThread) {
  std::thread([&] { cursor.Begin(); }).join();
  EXPECT_EQ(cursor.Count(), 1);
  EXPECT_TRUE(setCalls.empty()) << "no cursor set on the worker";
  DeferredSignal::EmitRaised();  // the idle step
  EXPECT_EQ(shown, kWait);
  cursor.Begin();  // a nested wait of the own thread keeps the first saved cursor
  std::thread([&] { cursor.End(); }).join();
  cursor.End();
  DeferredSignal::EmitRaised();
  EXPECT_EQ(shown, kArrow);
  EXPECT_EQ(cursor.Count(), 0);
  for (const std::thread::id thread : setThreads) EXPECT_EQ(thread, std::this_thread::get_id());
}

}  // namespace
