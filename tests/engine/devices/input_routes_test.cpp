// The input routes the render core builds for the MIDI input thread: which
// tracks get routes on which ports, and what becomes of held notes when the
// routing is rebuilt.

#include <gtest/gtest.h>

#include "tests/engine/devices/render_midi_fixture.h"

namespace tarvik_test {
namespace {

using InputRoutesTest = RenderMidiTest;

TEST_F(InputRoutesTest, TracksGetARoutePerInputSourceOnTheirOutputPort) {
  Track* both = TrackOn(OutputMapping(3, true, true));
  both->SetInputMap(token, InputMapping(true, 15));
  TrackOn(OutputMapping(4));  // no input: no route
  Track* thruOff = TrackOn(OutputMapping(5, true, false));
  core.BuildInputRoutes(token);

  const auto& routes = Input().routes;
  ASSERT_EQ(routes.size(), 3u);
  EXPECT_EQ(routes[0]->track.Get(), both);
  EXPECT_EQ(routes[0]->channelMask, 0x8000) << "channel 16 only";
  EXPECT_TRUE(routes[0]->thru) << "an input mapping passes through unless bypassed";
  EXPECT_EQ(routes[1]->track.Get(), both);
  EXPECT_EQ(routes[1]->channelMask, 0xFFFF);
  EXPECT_TRUE(routes[1]->thru);
  EXPECT_EQ(routes[0]->outputPort, 0);
  EXPECT_EQ(routes[0]->channel, 3);
  EXPECT_EQ(routes[2]->track.Get(), thruOff);
  EXPECT_FALSE(routes[2]->thru);
  EXPECT_TRUE(Input().thru.load());

  both->SetDeviceMap(token, nullptr);
  core.BuildInputRoutes(token);
  ASSERT_EQ(Input().routes.size(), 1u);
  EXPECT_FALSE(Input().thru.load()) << "no route passes through any more";
}

TEST_F(InputRoutesTest, HeldNotesSurviveAnUnchangedRouteAndAreReleasedWhenItGoes) {
  Track* track = TrackOn(OutputMapping(2, true, true));
  core.BuildInputRoutes(token);
  ASSERT_EQ(Input().routes.size(), 1u);
  MidiInputRoute* route = Input().routes[0].get();
  route->SetHeld(60, true);
  route->SetHeld(100, true);
  route->pitchBent = true;

  core.BuildInputRoutes(token);
  ASSERT_EQ(Input().routes.size(), 1u);
  EXPECT_EQ(Input().routes[0].get(), route) << "the held route is taken up again";
  EXPECT_TRUE(route->IsHeld(60));
  EXPECT_TRUE(Sent().empty()) << "the notes keep sounding";

  track->SetTranspose(token, true, 5);
  core.BuildInputRoutes(token);
  ASSERT_EQ(Input().routes.size(), 1u);
  EXPECT_FALSE(Input().routes[0]->HoldsSomething()) << "a changed route starts afresh";
  EXPECT_EQ(Sent(), (MidiBytesList{{0x92, 60, 0}, {0x92, 100, 0}, {0xE2, 0, 64}}))
      << "note-offs with velocity 64 and the pitch re-centred";

  Input().routes[0]->SetHeld(61, true);
  core.ClearInputRoutes(token);
  EXPECT_TRUE(Input().routes.empty());
  EXPECT_EQ(Sent(), (MidiBytesList{{0x92, 61, 0}}));
}

// A hosted device that goes leaves no route pointing at its node, live or
// held: the held notes then have nowhere to be released to.
TEST_F(InputRoutesTest, AForgottenDeviceNodeLeavesEveryRoute) {
  StreamBuffer* gone = reinterpret_cast<StreamBuffer*>(0x1000);
  StreamBuffer* other = reinterpret_cast<StreamBuffer*>(0x2000);
  for (auto* list : {&Input().routes, &Input().heldRoutes})
    for (StreamBuffer* node : {gone, other}) {
      auto route = std::make_unique<MidiInputRoute>();
      route->deviceNode = node;
      list->push_back(std::move(route));
    }
  Input().heldRoutes[0]->SetHeld(60, true);
  core.ForgetDevice(token, gone);
  for (auto* list : {&Input().routes, &Input().heldRoutes}) {
    EXPECT_EQ((*list)[0]->deviceNode, nullptr);
    EXPECT_EQ((*list)[1]->deviceNode, other);
  }
  core.ClearInputRoutes(token);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(InputRoutesTest, PortsAreFoundByExactNameOrByTheAnyPortFlag) {
  auto* exact = OutputMapping(0);
  EXPECT_EQ(core.FindOutputPort(*exact), 0);
  EXPECT_EQ(core.FindInputPort(*exact), -1);
  auto* other = MakeObject<DeviceMap>();
  other->SetMidiOutputPort(token, L"loop b");
  EXPECT_EQ(core.FindOutputPort(*other), -1) << "case counts";
  other->EnableMidiOutput(token);
  other->EnableMidiInput(token);
  EXPECT_EQ(core.FindOutputPort(*other), 0);
  EXPECT_EQ(core.FindInputPort(*other), 0);
}

}  // namespace
}  // namespace tarvik_test

namespace tarvik_test {
namespace {

TEST_F(InputRoutesTest, ABuildChasesPresetsAndAPresetEditIsChasedAgain) {
  Track* track = TrackOn(OutputMapping(4, true, true));
  auto* preset = MakeObject<Preset>();
  preset->SetKind(token, preset_kind::kProgramChange);
  preset->SetProgramNumber(token, 5);
  track->SetPreset(token, preset);
  core.BuildInputRoutes(token);
  EXPECT_EQ(core.PresetWatchCount(), 1u);
  EXPECT_EQ(Sent(), (MidiBytesList{{0xC4, 5}, {0xB4, 121, 0}}));

  core.ApplyPresetChanges(token);
  EXPECT_TRUE(Sent().empty()) << "nothing changed";
  preset->SetProgramNumber(token, 6);
  core.ApplyPresetChanges(token);
  EXPECT_EQ(Sent(), (MidiBytesList{{0xC4, 6}, {0xB4, 121, 0}}));

  core.ClearInputRoutes(token);
  EXPECT_EQ(core.PresetWatchCount(), 0u);
}

}  // namespace
}  // namespace tarvik_test
