#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "devices/hosting/instances/instance_library.h"
#include "model/devices/device_map.h"
#include "tests/devices/rewire/rewire_test_engine.h"
#include "tests/engine/playback/routing_test_rig.h"

namespace {

// Made before the render core and gone after it, so the routes let go of
// the device first.
struct ReWireRenderParts {
  ReWireTestEngine engine;
  // Opened by the rig's engine when it opens.
  std::unique_ptr<ReWireHost> host = ReWireTestEngine::MakeHost();
  InstanceLibrary library;
};

class ReWireRenderTest : public ReWireRenderParts, public tarvik_test::RoutingTest {
 protected:
  static int Crossings(const std::vector<float>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return crossings;
  }
};

}  // namespace

TEST_F(ReWireRenderTest, ADevicesToneReachesTheMaster) {
  ASSERT_TRUE(host->IsOpen());
  EXPECT_EQ(engine.State().audioInfo.sampleRate, kRate);
  EXPECT_EQ(engine.State().audioInfo.blockSize, kBlock);
  AddMasterGroup();
  auto* map = MakeObject<DeviceMap>();
  map->SetReWireDevice(token, L"Tone B");
  map->SetAudioInputChannels(token, kLayoutStereo, 0);
  Track* track = AddAudioTrack(1, map);
  HostedDevice* device = library.AcquireReWire(L"Tone B");
  ASSERT_NE(device, nullptr);
  instances.byTrack[track] = device;
  Rebuild();
  std::vector<float> right;
  const std::vector<float> left = Render(16, &right);
  EXPECT_GT(engine.State().calls[kTestCallDriveAudio], 0);
  float peak = 0.0f;
  for (float s : left) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f);
  // 16 blocks of 256 frames at 44100 Hz: 882 Hz on the left, 1764 Hz on the
  // right, two crossings a period.
  const double seconds = 16.0 * kBlock / kRate;
  EXPECT_NEAR(Crossings(left), 2 * 882 * seconds, 4);
  EXPECT_NEAR(Crossings(right), 2 * 1764 * seconds, 4);
}

TEST_F(ReWireRenderTest, TheCycleDrivesUnreadDevicesAndPassesTheirRequestsOn) {
  ASSERT_TRUE(host->OpenDevice(0));  // open, but no track reads it
  ReWireEvent play = {};
  play.type = kReWirePlayRequest;
  engine.State().returnEvents[0][0] = play;
  engine.State().returnEventCount[0] = 1;
  Render(2);
  EXPECT_EQ(engine.State().lastTransport[0].frames, kBlock);
  EXPECT_EQ(engine.State().lastRequested[0][0], 0u);
  EXPECT_EQ(library.TakeTransportRequest().bits, transport_request::kPlay);
}
