// Following an offline render from the GUI thread: it never waits without
// handling messages or without a bound, and gives up with an error when
// the engine thread is not running.

#include <gtest/gtest.h>

#include "engine/transport/transport_controller.h"
#include "tests/engine/transport/transport_test_host.h"

using namespace tarvik_test;

namespace {

class BounceProgressTest : public ::testing::Test {
 protected:
  BounceProgressTest() { gClockMs = 1000; }
  ~BounceProgressTest() override { host.rig.engine.Stop(); }
  PlaybackEngine& engine() { return host.rig.engine; }
  void StartEngine() { ASSERT_TRUE(host.StartEngineForRender()); }

  TransportTestHost host;
  TransportController controller{host};
};

TEST_F(BounceProgressTest, WithoutARunningEngineThreadItGivesUpAtOnce) {
  engine().PostOfflineRender(nullptr, false);
  EXPECT_FALSE(controller.RunBounceProgress());
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_LE(host.pumps, 1);
}

TEST_F(BounceProgressTest, ItHandlesMessagesUntilTheRenderEnds) {
  StartEngine();
  host.pump = [this](int pump) {
    engine().SetOfflineProgress(pump < 3 ? 0.0f : (pump < 6 ? 0.5f : 1.0f));
    return false;
  };
  EXPECT_TRUE(controller.RunBounceProgress());
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.pumps, 6);
  EXPECT_DOUBLE_EQ(host.task.Value(), 1.0);
  EXPECT_FALSE(engine().OfflineCancelled());
}

TEST_F(BounceProgressTest, ACancelStopsTheRenderAndWaitsForItsEnd) {
  StartEngine();
  host.pump = [this](int pump) {
    if (engine().OfflineCancelled()) engine().SetOfflineProgress(1.0f);
    else engine().SetOfflineProgress(0.25f);
    return pump == 2;
  };
  EXPECT_FALSE(controller.RunBounceProgress());
  EXPECT_TRUE(engine().OfflineCancelled());
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.pumps, 3);
}

TEST_F(BounceProgressTest, ARenderThatNeverStartsIsGivenUpWithAnError) {
  StartEngine();
  EXPECT_FALSE(controller.RunBounceProgress());
  EXPECT_EQ(host.errors.size(), 1u);
  EXPECT_TRUE(engine().OfflineCancelled());
  EXPECT_GT(gClockMs, 1000 + 30000);
}

}  // namespace
