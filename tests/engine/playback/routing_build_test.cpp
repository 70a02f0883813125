// The routing graph the render core builds for an arrangement: routes per
// track under their group's route, the node set each device shape gives,
// bypass and silencing, mixer levels, bus nodes and the route list.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/streams/stream_buffer.h"
#include "tests/engine/playback/routing_test_rig.h"

using namespace tarvik_test;

namespace {

// Each test edits tracks, calls Rebuild, then checks the route's nodes, the level at the master,
// or both. Feed needs an existing route, so it comes after the first Rebuild; the source then
// stays attached through later rebuilds, until ClearRouting or Close.
class RoutingBuildTest : public RoutingTest {
 protected:
  // A bus mapping that sends to the bus or returns from it.
  DeviceMap* BusMap(std::int32_t bus, bool toBus) {
    auto* map = MakeObject<DeviceMap>();
    map->SetBusIndex(token, bus);
    // Directions are seen from the track: output channels carry its audio to the bus, input
    // channels bring the bus back. Only one side gets a layout, so a map never does both.
    if (toBus) map->SetAudioOutputChannels(token, kLayoutStereo, 0);
    else map->SetAudioInputChannels(token, kLayoutStereo, 0);
    return map;
  }
};

TEST_F(RoutingBuildTest, ATrackReachesTheMasterWithItsGainAndPan) {
  struct Case {
    int gain;
    int pan;
    float left;
    float right;
  };
  const float minus6 = std::pow(10.0f, -0.3f);  // -600 hundredths of a dB: 0.501
  // Pan lowers one side and leaves the other at full level: 50 gives 0.5 left and 1.0 right, -100
  // gives 1.0 left and 0.0 right. The lowest level has to come out as silence, not as a very small
  // gain.
  for (const Case& c : {Case{-600, 0, minus6, minus6}, Case{0, 50, 0.5f, 1.0f}, Case{0, -100, 1.0f, 0.0f},
                        Case{kMinLevel, 0, 0.0f, 0.0f}}) {
    Track* group = AddMasterGroup();
    Track* track = AddAudioTrack(1);
    track->SetFaderControls(token, true, true, c.gain, kMinLevel, c.pan);
    Rebuild();
    ASSERT_NE(RouteOf(track), nullptr);
    EXPECT_EQ(RouteOf(track)->Parent(), RouteOf(group));
    EXPECT_EQ(RouteOf(track)->MixNode(), nullptr);  // no device: players feed the fader
    Feed(track, -1, 1.0f);
    std::vector<float> right;
    std::vector<float> left = Render(2, &right);
    // Blocks have 256 frames, so index 300 is frame 44 of the second block.
    EXPECT_NEAR(left[300], c.left, 1e-6) << c.gain << " " << c.pan;
    EXPECT_NEAR(right[300], c.right, 1e-6) << c.gain << " " << c.pan;
    // The routes hold plain pointers to the sources, so the routing is cleared before the sources
    // are freed. The tracks go too, because the next case adds its own to the same arrangement.
    core.ClearRouting(token);
    sources.clear();
    track->DeleteSelf(token);
    group->DeleteSelf(token);
  }
}

TEST_F(RoutingBuildTest, EachDeviceShapeGetsItsNodes) {
  struct Case {
    const char* what;
    ChannelLayout toDevice;
    ChannelLayout fromDevice;
    bool mix;
    bool send;
    float heard;  // at the master for a constant 1 into the route
  };
  const Case cases[] = {
      {"effect", kLayoutStereo, kLayoutStereo, true, false, 1.0f},
      {"instrument", 0, kLayoutStereo, false, false, 1.0f},  // players feed its fader
      {"send only", kLayoutStereo, 0, true, true, 1.0f},     // the mix goes on past the device
  };
  for (const Case& c : cases) {
    Track* group = AddMasterGroup();
    Track* track = AddAudioTrack(1, PluginMap(L"shape.dll", c.toDevice, c.fromDevice));
    // The device is registered before Rebuild so that the instance finder can hand it over. Its
    // latency of 0 gives a delay line of one sample, which returns each input sample unchanged.
    LatencyTestDevice* device =
        Plug(track, 0, LayoutChannels(c.toDevice), LayoutChannels(c.fromDevice));
    Rebuild();
    TrackRoute* route = RouteOf(track);
    ASSERT_NE(route, nullptr) << c.what;
    EXPECT_EQ(route->MixNode() != nullptr, c.mix) << c.what;
    EXPECT_EQ(route->SendNode() != nullptr, c.send) << c.what;
    ASSERT_NE(route->FaderNode(), nullptr) << c.what;
    EXPECT_EQ(route->InputNode(), c.mix ? route->MixNode() : route->FaderNode()) << c.what;
    EXPECT_EQ(route->Parent(), RouteOf(group)) << c.what;
    // A device that returns nothing is the source of no connection.
    EXPECT_EQ(device->processing, c.fromDevice != 0) << c.what;
    Feed(track, -1, 1.0f);
    std::vector<float> left = Render(3);
    EXPECT_NEAR(left[700], c.heard, 1e-6) << c.what;
    core.ClearRouting(token);
    sources.clear();
    track->DeleteSelf(token);
    group->DeleteSelf(token);
  }
}

TEST_F(RoutingBuildTest, DeviceBypassRoutesTheMixPastTheDevice) {
  AddMasterGroup();
  Track* track = AddAudioTrack(1, PluginMap(L"fx.dll", kLayoutStereo, kLayoutStereo));
  LatencyTestDevice* device = Plug(track, 0);
  Rebuild();
  TrackRoute* route = RouteOf(track);
  // The nodes are remembered because switching bypass must reconnect them, not replace them: the
  // source attached below is never fed again.
  StreamBuffer* mix = route->MixNode();
  StreamBuffer* fader = route->FaderNode();
  Feed(track, -1, 0.25f);
  EXPECT_GT(device->Port()->SourceUseCount(), 0);

  track->SetDeviceMapBypass(token, true);
  Rebuild();
  EXPECT_EQ(RouteOf(track), route);
  EXPECT_EQ(route->MixNode(), mix);
  EXPECT_EQ(route->FaderNode(), fader);
  EXPECT_EQ(device->Port()->SourceUseCount(), 0);
  EXPECT_FALSE(device->processing);  // nothing feeds the device any more
  // The level cannot show which way the audio went, since a device without latency copies its
  // input and 0.25 arrives either way. The count of process calls can: it stands still during
  // bypass and grows again afterwards.
  const int processed = device->processCalls;
  EXPECT_NEAR(Render(2)[300], 0.25f, 1e-6);
  EXPECT_EQ(device->processCalls, processed);

  track->SetDeviceMapBypass(token, false);
  Rebuild();
  EXPECT_GT(device->Port()->SourceUseCount(), 0);
  EXPECT_NEAR(Render(2)[300], 0.25f, 1e-6);
  EXPECT_GT(device->processCalls, processed);
}

TEST_F(RoutingBuildTest, ASilencedTrackKeepsItsNodesButLeavesItsParent) {
  Track* group = AddMasterGroup();
  Track* loud = AddAudioTrack(1);
  Track* muted = AddAudioTrack(1);
  Rebuild();
  Feed(loud, -1, 0.5f);
  Feed(muted, -1, 0.25f);
  EXPECT_NEAR(Render(2)[300], 0.75f, 1e-6);
  // One attachment for each child route; muting takes away the muted child's, and the sum falls
  // from 0.75 to 0.5.
  EXPECT_EQ(RouteOf(group)->AttachmentCount(), 2u);

  muted->SetMute(token, true);
  Rebuild();
  ASSERT_NE(RouteOf(muted), nullptr);
  EXPECT_TRUE(RouteOf(muted)->IsSilenced());
  EXPECT_NE(RouteOf(muted)->FaderNode(), nullptr);
  EXPECT_EQ(RouteOf(group)->AttachmentCount(), 1u);
  EXPECT_NEAR(Render(2)[300], 0.5f, 1e-6);

  muted->SetMute(token, false);
  Rebuild();
  // The muted track's source was not attached again, so the full 0.75 shows that it stayed on the
  // kept nodes all the while.
  EXPECT_NEAR(Render(2)[300], 0.75f, 1e-6);
}

TEST_F(RoutingBuildTest, BounceModeAddsABounceNodeAfterTheFaderOrTheMix) {
  // At the top a track has no fader: the bounce node takes the mix and
  // feeds the device itself. Inside a group it takes the fader and is what
  // the group mixes.
  Track* top = AddMasterGroup();
  Track* inner = AddAudioTrack(1);
  top->SetBounceEnabled(token, true);
  inner->SetBounceEnabled(token, true);
  Rebuild();
  TrackRoute* topRoute = RouteOf(top);
  ASSERT_NE(topRoute->BounceNode(), nullptr);
  EXPECT_EQ(topRoute->FaderNode(), nullptr);
  EXPECT_EQ(topRoute->OutputNode(), nullptr);
  EXPECT_EQ(topRoute->PreDeviceNode(), topRoute->BounceNode());
  TrackRoute* innerRoute = RouteOf(inner);
  ASSERT_NE(innerRoute->BounceNode(), nullptr);
  EXPECT_EQ(innerRoute->OutputNode(), innerRoute->BounceNode());
  Feed(inner, -1, 0.5f);
  EXPECT_NEAR(Render(2)[300], 0.5f, 1e-6);

  // Only the top track leaves bounce mode. The inner track keeps its bounce node, so the same 0.5
  // now runs from there into the top's mix, which feeds the device directly again.
  top->SetBounceEnabled(token, false);
  Rebuild();
  EXPECT_EQ(topRoute->BounceNode(), nullptr);
  EXPECT_EQ(topRoute->PreDeviceNode(), topRoute->MixNode());
  EXPECT_NEAR(Render(2)[300], 0.5f, 1e-6);
}

TEST_F(RoutingBuildTest, BounceRecordingTapsTheFaderAndGivesTheRingBack) {
  AddMasterGroup();
  Track* track = AddAudioTrack(1);
  track->SetBounceRecord(token, true);
  Rebuild();
  TrackRoute* route = RouteOf(track);
  ASSERT_NE(route->TapRing(), nullptr);
  EXPECT_EQ(route->TapSource(), route->FaderNode());
  EXPECT_EQ(route->TapRing()->Layout(), route->FaderNode()->Layout());
  EXPECT_TRUE(core.AudioCapture());
  // Counted while the tap still holds its ring, so the one more found after the next rebuild is
  // that ring, retired for reuse.
  const std::size_t retired = core.RetiredRingCount();

  track->SetBounceRecord(token, false);
  Rebuild();
  EXPECT_EQ(route->TapRing(), nullptr);
  EXPECT_EQ(route->TapSource(), nullptr);
  EXPECT_EQ(core.RetiredRingCount(), retired + 1);
  EXPECT_FALSE(core.AudioCapture());
}

TEST_F(RoutingBuildTest, ParentsComeFromTheNearestLowerLevel) {
  // Levels 0, 2, 1, 3: the level-2 track hangs under the level-0 one, the
  // level-3 track under the later level-1 track.
  Track* top = AddMasterGroup();
  Track* deep = AddAudioTrack(2);
  Track* middle = AddAudioTrack(1);
  middle->SetGroupTrack(token, true);
  Track* deeper = AddAudioTrack(3);
  Rebuild();
  EXPECT_EQ(RouteOf(top)->Parent(), nullptr);
  EXPECT_EQ(RouteOf(deep)->Parent(), RouteOf(top));
  // Looking back from level 1, the level-2 track is passed over because it is not lower, and the
  // level-0 track is found.
  EXPECT_EQ(RouteOf(middle)->Parent(), RouteOf(top));
  EXPECT_EQ(RouteOf(deeper)->Parent(), RouteOf(middle));
}

TEST_F(RoutingBuildTest, RoutesFollowTrackOrderAndGoWithTheirAudioPath) {
  AddMasterGroup();
  Track* first = AddAudioTrack(1);
  Track* second = AddAudioTrack(1);
  Rebuild();
  TrackRoute* firstRoute = RouteOf(first);
  TrackRoute* secondRoute = RouteOf(second);
  EXPECT_EQ(core.Routes().Next(firstRoute), secondRoute);

  // Moving a track changes only the place of its route in the list; both route objects stay the
  // same.
  arrangement->MoveTrack(token, second, first);
  Rebuild();
  EXPECT_EQ(RouteOf(first), firstRoute);
  EXPECT_EQ(RouteOf(second), secondRoute);
  EXPECT_EQ(core.Routes().Next(secondRoute), firstRoute);

  first->SetFaderControls(token, false, false, 0, kMinLevel, 0);  // no audio path left
  Rebuild();
  // The route is gone here, so firstRoute must not be used from this point on.
  EXPECT_EQ(RouteOf(first), nullptr);
  EXPECT_EQ(core.Routes().Last(), secondRoute);

  core.Close(token);  // without an audio engine no route survives
  Rebuild();
  EXPECT_EQ(RouteOf(second), nullptr);
  EXPECT_TRUE(core.Routes().IsEmpty());
}

TEST_F(RoutingBuildTest, ABusCarriesASendToAnotherTrack) {
  struct Case {
    int send;
    float heard;  // the direct 1.0 plus the bus return
  };
  // The sender is heard directly at 1.0, and the receiver adds the bus at the send level: -600
  // gives 1 + 0.501 = 1.501, 0 gives 2.0, and the lowest level leaves 1.0.
  for (const Case& c : {Case{-600, 1.0f + std::pow(10.0f, -0.3f)}, Case{0, 2.0f}, Case{kMinLevel, 1.0f}}) {
    Track* group = AddMasterGroup();
    Track* sender = AddAudioTrack(1, BusMap(3, true));
    Track* receiver = AddAudioTrack(1, BusMap(3, false));
    sender->SetSend(token, c.send);
    Rebuild();
    ASSERT_NE(core.BusNode(3), nullptr);
    // The legs are named from the device's side: what the track sends out enters the bus as
    // deviceInput, and what the receiver takes in is deviceOutput.
    EXPECT_EQ(RouteOf(sender)->Legs().deviceInput.node, core.BusNode(3));
    EXPECT_EQ(RouteOf(receiver)->Legs().deviceOutput.node, core.BusNode(3));
    ASSERT_NE(RouteOf(sender)->SendNode(), nullptr);
    // Only the sender gets a source, so whatever the master has beyond 1.0 came over the bus.
    Feed(sender, -1, 1.0f);
    EXPECT_NEAR(Render(3)[700], c.heard, 1e-6) << c.send;

    sender->SetSend(token, 0);  // a levels command, no rebuild
    // Carries the new send level to the nodes already built, so all three cases end at 1.0 + 1.0 =
    // 2.0.
    core.ApplyMixerLevels();
    EXPECT_NEAR(Render(2)[300], 2.0f, 1e-6) << c.send;
    core.ClearRouting(token);
    EXPECT_EQ(core.BusNode(3), nullptr);
    sources.clear();
    receiver->DeleteSelf(token);
    sender->DeleteSelf(token);
    group->DeleteSelf(token);
  }
}

TEST_F(RoutingBuildTest, ABusIndexOutOfRangeGivesARouteWithoutDeviceLegs) {
  AddMasterGroup();
  std::vector<Track*> tracks;
  for (std::int32_t bus : {99, 100000}) tracks.push_back(AddAudioTrack(1, BusMap(bus, true)));
  Rebuild();
  for (Track* track : tracks) {
    // The fader controls alone give the track an audio path, so it keeps a route although its bus
    // does not exist.
    ASSERT_NE(RouteOf(track), nullptr);
    EXPECT_EQ(RouteOf(track)->Legs().deviceInput.node, nullptr);
  }
  // Checks every valid slot, so an index that was wrapped or clamped onto a real bus would show up
  // here.
  for (std::size_t i = 0; i < RoutingCore::kBusNodes; ++i) EXPECT_EQ(core.BusNode(i), nullptr);
}

}  // namespace
