// Bounce requests: a track without a bounce track above it asks for
// nothing; a qualifying track gets its bounce event and sound as one undo
// step, the engine its offline render, and the run ends with an error when
// the engine thread is not there to render.

#include <gtest/gtest.h>

#include "engine/streams/channel_layout.h"
#include "engine/transport/transport_controller.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "tests/engine/transport/transport_test_host.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// The bounce's sound takes samples: the cache outlives the project.
struct BounceRequestCache {
  SampleBlockCache cache;
};

class BounceRequestTest : protected BounceRequestCache, public ArrangementTest {
 protected:
  BounceRequestTest() {
    arrangement->SetEndPosition(token, 8 * 65536);
    track = Add(0);
    auto* map = MakeObject<DeviceMap>();
    map->SetBusIndex(token, 0);
    map->SetAudioOutputChannels(token, kLayoutStereo, 0);
    track->SetDeviceMap(token, map);
  }
  const SoundEvent* BounceEvent() const {
    for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
      if (e->IsSound() && e->GetTrack() == track) return static_cast<const SoundEvent*>(e);
    return nullptr;
  }

  TransportTestHost host;
  TransportController controller{host};
  Track* track = nullptr;
};

TEST_F(BounceRequestTest, ATrackWithoutBounceFlagAsksForNothing) {
  controller.RequestBounce(token, arrangement, track, false);
  EXPECT_FALSE(controller.BouncePending());
  controller.RequestBounce(token, arrangement, nullptr, false);
  EXPECT_FALSE(controller.BouncePending());
}

TEST_F(BounceRequestTest, ABounceTrackGetsItsEventAndTheEngineItsRender) {
  track->SetBounceEnabled(token, true);
  controller.RequestBounce(token, arrangement, track, true);
  EXPECT_TRUE(controller.BouncePending());
  host.rig.engine.DispatchCommands();
  controller.ProcessRequests();
  EXPECT_FALSE(controller.BouncePending());
  const SoundEvent* event = BounceEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->position, 0);
  EXPECT_EQ(event->length, arrangement->GetEndPosition());
  EXPECT_FALSE(event->IsSelected());
  ASSERT_NE(arrangement->History().Last(), nullptr);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Create new bounce event");
  // The render was asked for; with no engine thread the run gives up.
  EXPECT_EQ(host.rig.engine.Queue().QueuedCount(), 1u);
  EXPECT_EQ(host.errors.size(), 1u);
  // A second request makes no second event.
  controller.RequestBounce(token, arrangement, track, false);
  host.rig.engine.DispatchCommands();
  controller.ProcessRequests();
  int events = 0;
  for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) events += e->IsSound();
  EXPECT_EQ(events, 1);
}

}  // namespace
