#include "app/platform/wake_heartbeat.h"

#include <gtest/gtest.h>

namespace {

// A queue whose waiting message the test takes out by hand.
class FakeWakeQueue : public WakeMessageQueue {
 public:
  bool Post(void* window) override {
    ++posted;
    lastWindow = window;
    waiting = accepts;
    return accepts;
  }
  bool IsWaiting(void*) override { return waiting; }

  int posted = 0;
  void* lastWindow = nullptr;
  bool waiting = false;
  bool accepts = true;
};

int windowObject;
void* const kWindow = &windowObject;

// Ticks n times; the number of messages posted meanwhile.
int TickTimes(WakeHeartbeat& heartbeat, FakeWakeQueue& queue, int n) {
  const int before = queue.posted;
  for (int i = 0; i < n; ++i) heartbeat.Tick();
  return queue.posted - before;
}

TEST(WakeHeartbeat, NothingWithoutAMainWindow) {
  FakeWakeQueue queue;
  WakeHeartbeat heartbeat(queue);
  EXPECT_EQ(TickTimes(heartbeat, queue, 100), 0);
  heartbeat.SetMainWindow(kWindow);
  EXPECT_EQ(TickTimes(heartbeat, queue, 1), 1);
  EXPECT_EQ(queue.lastWindow, kWindow);
  EXPECT_EQ(heartbeat.Countdown(), WakeHeartbeat::kTicksPerSecond);
}

TEST(WakeHeartbeat, OneMessageWhileItWaits) {
  FakeWakeQueue queue;
  WakeHeartbeat heartbeat(queue);
  heartbeat.SetMainWindow(kWindow);
  EXPECT_EQ(TickTimes(heartbeat, queue, 1 + 3 * WakeHeartbeat::kTicksPerSecond), 1) << "three seconds blocked";
  EXPECT_GT(heartbeat.Countdown(), 0);
  heartbeat.Answered();
  EXPECT_EQ(TickTimes(heartbeat, queue, 1), 1) << "after the answer the next tick posts";
}

TEST(WakeHeartbeat, PostsAgainASecondAfterAMessageWentUnanswered) {
  const struct {
    const char* name;
    bool accepts;  // false: the system refused the post
  } cases[] = {{"taken from the queue but never answered", true}, {"refused by the system", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWakeQueue queue;
    queue.accepts = c.accepts;
    WakeHeartbeat heartbeat(queue);
    heartbeat.SetMainWindow(kWindow);
    EXPECT_EQ(TickTimes(heartbeat, queue, 1), 1);
    queue.waiting = false;
    EXPECT_EQ(TickTimes(heartbeat, queue, WakeHeartbeat::kTicksPerSecond), 0) << "the second runs out";
    EXPECT_EQ(heartbeat.Countdown(), 0);
    EXPECT_EQ(TickTimes(heartbeat, queue, 1), 1) << "the 41st tick posts again";
  }
}

}  // namespace
